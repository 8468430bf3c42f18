// Pointer routing: the topmost reachable rectangle gets a press; a release over the same control
// clicks it; a press that moves far enough inside a scroll view drags the view instead.
#include "engine/ui/UiInteraction.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/FormNavigation.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextMeasurer.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/Utf8.h"

namespace engine {
namespace {

// The slider's fraction under the pointer, along its track (controlMin → controlMax).
float TrackFraction(Vector2f p, const UiHit& hit) {
    Vector2f a = hit.controlMin, b = hit.controlMax;
    float dx = b.x - a.x, dy = b.y - a.y;
    float len2 = dx * dx + dy * dy;
    if (len2 <= 0) return 0;
    // The pointer is projected onto the track, so its distance to the side does not matter: on a
    // track from x 9 to 191, x 100 gives 0.5. Because controlMin is the minimum's end, reversed
    // and vertical sliders need no case of their own.
    return std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2, 0.0f, 1.0f);
}

// How wide `text` comes out in the input's face, in pixels.
float Width(const InputField& input, const UiHit& hit, std::string_view text) {
    return TextMeasurer::Current().Measure(text, input.ShownFontSize(), false, 1, 0).x *
           hit.pixelsPerUnit;
}

// The caret position nearest to `x` in the input's shown single line, laid out as it is drawn:
// inside the padding, placed by the alignment, scrolled left when longer than the field so that
// the caret stays in view.
int CaretIndexAt(const InputField& input, const UiHit& hit, float x) {
    if (input.GetText().empty()) return 0;
    std::string shown = input.DisplayText();
    float pad = InputField::kTextPadding * hit.pixelsPerUnit;
    float innerMin = hit.controlMin.x + pad, inner = hit.controlMax.x - pad - innerMin;
    float line = input.multiLine ? 0 : Width(input, hit, shown);
    Alignment alignment = input.alignment;
    float offset = 0;
    if (!input.multiLine && line > inner) {
        alignment = Alignment(int(alignment) / 3 * 3);  // the row's left edge
        float caretX = Width(
            input, hit,
            std::string_view(shown).substr(0, Utf8::Offset(shown, size_t(input.CaretPosition()))));
        // The line shifts left just enough to leave 2 units after the caret: a caret at 150 in a
        // field 100 wide gives 52 at one pixel per unit. A caret that already fits gives 0.
        offset = std::max(0.0f, caretX - inner + 2 * hit.pixelsPerUnit);
    }
    float at = innerMin + (inner - line) * HorizontalFraction(alignment) - offset;
    int index = 0;
    // index counts characters while pos counts bytes, so a character of several bytes moves the
    // caret by one.
    for (size_t pos = 0; pos < shown.size(); ++index) {
        size_t n = Utf8::Length(shown, pos);
        float w = Width(input, hit, std::string_view(shown).substr(pos, n));
        // The middle of a character decides the side: in one 10 pixels wide, x 4 puts the caret
        // before it and x 6 after it. An x past the last middle returns the end of the text.
        if (x < at + w * 0.5f) return index;
        at += w;
        pos += n;
    }
    return index;
}

}  // namespace

const UiHit* UiInteraction::TopHit(Vector2f p, const std::vector<UiHit>& hits) {
    for (auto it = hits.rbegin(); it != hits.rend(); ++it)
        if (it->Contains(p)) return &*it;
    return nullptr;
}

Selectable* UiInteraction::Focused() const {
    return world_ ? Selectable::Focused(*world_) : nullptr;
}

void UiInteraction::ClearFocus() {
    if (world_) Selectable::ClearFocus(*world_);
}

InputField* UiInteraction::EditedInput() const {
    auto* input = dynamic_cast<InputField*>(Focused());
    return input && input->IsEditing() ? input : nullptr;
}

void UiInteraction::SetHover(Selectable* over) {
    Selectable* old = hovered_.Get();
    // The old control loses its look before the new one gets its own. A pressed control that the
    // pointer left and came back to is shown pressed again.
    if (old && old != over) old->SetPointerState(false, false);
    hovered_ = Handle<Selectable>(over);
    if (over) over->SetPointerState(true, over == pressed_.Get());
}

Selectable* UiInteraction::PointerDown(Vector2f p, const std::vector<UiHit>& hits) {
    // What an earlier press left behind is dropped first, so the early returns below leave no
    // control that a release could click.
    down_ = true;
    dragging_ = false;
    pressAt_ = last_ = p;
    pressedOption_ = -1;
    pressed_.Reset();
    dragScroll_.Reset();
    const UiHit* hit = TopHit(p, hits);
    if (!hit) {
        ClearFocus();
        return nullptr;
    }
    // A copy is kept because moves come with their own hit list; a drag goes on using the track
    // and unit scale of the moment of the press.
    pressedHit_ = *hit;
    if (hit->kind == UiHit::Kind::DropdownBlocker) {
        // A press beside an open list closes it and goes no further.
        if (auto* dropdown = dynamic_cast<Dropdown*>(hit->target.Get())) dropdown->Hide();
        // pressed_ stays empty, so letting go over the dropdown itself does not click it and open
        // the list again.
        return nullptr;
    }
    if (hit->kind == UiHit::Kind::DropdownOption) {
        // A row is only remembered here; the choice is made in PointerUp, if the release is on the
        // same option.
        pressed_ = hit->target;
        pressedOption_ = hit->option;
        return pressed_.Get();
    }
    // This is set before the target is checked, so a press on a view's bare area or on a control
    // that is not interactable can still drag the view.
    dragScroll_ = hit->scroll;
    Selectable* target = hit->target.Get();
    if (!target) {
        ClearFocus();
        return nullptr;
    }
    if (!target->IsInteractable()) return nullptr;
    pressed_ = Handle<Selectable>(target);
    target->SetPointerState(true, true);
    if (auto* slider = dynamic_cast<Slider*>(target)) {
        // A slider keeps the drag for itself, so the scroll view around it is let go. The value
        // jumps to the pointer at once, without waiting for a move.
        dragScroll_.Reset();
        slider->Select();
        slider->DragTo(TrackFraction(p, *hit));
    } else if (auto* input = dynamic_cast<InputField*>(target)) {
        // The first press on an input focuses it and starts editing; only a press while it is
        // being edited places the caret.
        if (input->IsEditing() && input->IsFocused()) {
            input->SetCaretPosition(CaretIndexAt(*input, *hit, p.x));
        } else {
            input->Select();
            input->Activate();
        }
    }
    return target;
}

void UiInteraction::PointerMove(Vector2f p, const std::vector<UiHit>& hits) {
    const UiHit* hit = TopHit(p, hits);
    // Rows and the blocker of an open list hover nothing, so controls beneath the list do not
    // light up.
    SetHover(hit && hit->kind == UiHit::Kind::Widget ? hit->target.Get() : nullptr);
    if (down_) {
        if (auto* slider = dynamic_cast<Slider*>(pressed_.Get())) {
            // The pressed hit is used rather than the one under the pointer, so the slider follows
            // even when the pointer leaves its bar.
            slider->DragTo(TrackFraction(p, pressedHit_));
        } else if (ScrollView* view = dragScroll_.Get()) {
            // The distance is taken from the press point, not the last move, so many small moves
            // add up to a drag. Once begun, the drag goes on even if the pointer returns to where
            // it started.
            float moved = std::hypot(p.x - pressAt_.x, p.y - pressAt_.y);
            if (!dragging_ && moved > kDragThreshold) {
                // The press becomes a drag of the list: the control under it is not clicked.
                dragging_ = true;
                if (Selectable* s = pressed_.Get()) s->SetPointerState(s == hovered_.Get(), false);
                pressed_.Reset();
            }
            if (dragging_) {
                float k = pressedHit_.unitsPerPixel;
                // Pixels become canvas units and y is flipped: at 0.5 units per pixel, a move 10
                // pixels down passes -5.
                view->Drag({(p.x - last_.x) * k, -(p.y - last_.y) * k});
            }
        }
    }
    last_ = p;
}

bool UiInteraction::PointerUp(Vector2f p, const std::vector<UiHit>& hits) {
    down_ = false;
    dragScroll_.Reset();
    // The release that ends a drag is used up here and clicks nothing.
    if (dragging_) {
        dragging_ = false;
        return false;
    }
    Selectable* pressed = pressed_.Get();
    // The press is forgotten before any click runs, so code called by the click finds no press
    // still in progress.
    pressed_.Reset();
    int option = std::exchange(pressedOption_, -1);
    if (!pressed) return false;
    const UiHit* hit = TopHit(p, hits);
    // Controls are compared, not rectangles: a press on a button's background and a release on its
    // label still click it.
    bool over = hit && hit->target.Get() == pressed;
    pressed->SetPointerState(over && hit->kind == UiHit::Kind::Widget, false);
    if (!over) return false;  // released elsewhere: no click
    if (option >= 0) {
        auto* dropdown = dynamic_cast<Dropdown*>(pressed);
        // The release must be on the option that was pressed. Options are compared by index, so a
        // list scrolled in between chooses nothing if another option is now under the pointer.
        if (!dropdown || hit->kind != UiHit::Kind::DropdownOption || hit->option != option)
            return false;
        dropdown->Choose(option);
        return true;
    }
    // The target can match while the hit is a list's blocker or row, as when a dropdown opened
    // during the press; that is no click on the control.
    if (hit->kind != UiHit::Kind::Widget) return false;
    if (auto* button = dynamic_cast<Button*>(pressed)) return button->Click();
    if (auto* toggle = dynamic_cast<Toggle*>(pressed)) return toggle->Click();
    if (auto* dropdown = dynamic_cast<Dropdown*>(pressed)) {
        if (!dropdown->IsExpanded()) return dropdown->Show();
        dropdown->Hide();
        return true;
    }
    return dynamic_cast<InputField*>(pressed) != nullptr;  // a press on an input focuses it
}

void UiInteraction::Wheel(Vector2f p, Vector2f steps, const std::vector<UiHit>& hits) {
    const UiHit* hit = TopHit(p, hits);
    if (hit && hit->kind == UiHit::Kind::DropdownOption) {
        // Over an open list: a row a step, away from the user towards the first option.
        int rows = int(std::lround(-steps.y));
        // A part step still moves one row: 0.3 rounds to 0 and becomes -1, while 2 gives -2.
        if (rows == 0 && steps.y != 0) rows = steps.y > 0 ? -1 : 1;
        if (auto* dropdown = dynamic_cast<Dropdown*>(hit->target.Get()))
            dropdown->ScrollOptions(rows);
        return;
    }
    // The blocker around an open list swallows the wheel, so the views behind it stay where they
    // are.
    if (!hit || hit->kind != UiHit::Kind::Widget) return;
    if (ScrollView* view = hit->scroll.Get()) view->Scroll({steps.x, steps.y});
}

bool UiInteraction::EditKeyPressed(EditKey key, bool shift) {
    InputField* input = EditedInput();
    // False tells the caller that no input is being edited and the key was not used.
    if (!input) return false;
    switch (key) {
        case EditKey::Backspace:
            input->Backspace();
            break;
        case EditKey::Delete:
            input->DeleteForward();
            break;
        case EditKey::Left:
            input->MoveCaret(-1, shift);
            break;
        case EditKey::Right:
            input->MoveCaret(1, shift);
            break;
        case EditKey::Home:
            // Moving by the whole length reaches the start from any caret position; it relies on
            // MoveCaret stopping at the ends of the text. End does the same the other way.
            input->MoveCaret(-input->Length(), shift);
            break;
        case EditKey::End:
            input->MoveCaret(input->Length(), shift);
            break;
        case EditKey::Return:
            input->Submit();
            break;
        case EditKey::Escape:
            input->Cancel();
            break;
        case EditKey::SelectAll:
            input->SelectAll();
            break;
    }
    return true;
}

bool UiInteraction::TabPressed(bool shift) {
    FormNavigation* form = world_ ? FormNavigation::Current(*world_) : nullptr;
    return form && form->MoveFocus(shift);
}

bool UiInteraction::ReturnPressed(bool shift) {
    InputField* input = EditedInput();
    // A multi-line input gets the key alone, so Return there does not press the form's main
    // button.
    if (input && input->multiLine) return EditKeyPressed(EditKey::Return, shift);
    // The focus is read before Submit, so the choice below goes by what was focused when the key
    // was pressed, even if submitting changes it.
    Selectable* focused = Focused();
    FormNavigation* form = world_ ? FormNavigation::Current(*world_) : nullptr;
    if (input) input->Submit();
    // The form answers when nothing is focused or the focused control is its own; a focused button
    // outside it is clicked instead. A submitted input counts as handled even if the main button
    // does nothing.
    if (form && (!focused || form->Holds(focused))) return form->PressMainButton() || input;
    if (auto* button = dynamic_cast<Button*>(focused); button && !input) return button->Click();
    return input != nullptr;
}

bool UiInteraction::TypeText(std::string_view utf8) {
    InputField* input = EditedInput();
    if (!input) return false;
    input->TypeText(utf8);
    return true;
}

std::string UiInteraction::SelectedText() const {
    InputField* input = EditedInput();
    // A masked input gives an empty string, so its hidden text cannot be copied out.
    if (!input || input->IsMasked() || !input->HasSelection()) return {};
    const std::string& text = input->GetText();
    int a = std::min(input->SelectionAnchor(), input->CaretPosition());
    int b = std::max(input->SelectionAnchor(), input->CaretPosition());
    // The anchor may lie on either side of the caret, hence the min and max. Both count characters
    // and must become byte offsets: characters 1 to 3 of "héllo" are bytes 1 to 4, since é takes
    // two.
    size_t from = Utf8::Offset(text, size_t(a)), to = Utf8::Offset(text, size_t(b));
    return text.substr(from, to - from);
}

void UiInteraction::Reset() {
    SetHover(nullptr);
    // The pressed control need not be the hovered one, so clearing the hover alone could leave it
    // looking pressed. The focus is not touched.
    if (Selectable* s = pressed_.Get()) s->SetPointerState(false, false);
    pressed_.Reset();
    dragScroll_.Reset();
    down_ = dragging_ = false;
    pressedOption_ = -1;
}

}  // namespace engine
