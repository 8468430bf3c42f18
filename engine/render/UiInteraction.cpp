// Pointer routing: the topmost reachable rectangle gets a press; a release over the same control
// clicks it; a press that moves far enough inside a scroll view drags the view instead.
#include "engine/render/UiInteraction.h"

#include <algorithm>
#include <cmath>

#include "engine/render/TextLayout.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/FormNavigation.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/Utf8.h"

namespace engine {
namespace {

// The slider's fraction under the pointer, along its track (controlMin → controlMax).
float TrackFraction(ImVec2 p, const UiHit& hit) {
    // Projects the pointer onto the line from controlMin to controlMax, so the distance across the
    // track does not matter. With ends at x 10 and 110, a pointer at x 35 gives 0.25; past either
    // end the clamp holds it at 0 or 1.
    ImVec2 a = hit.controlMin, b = hit.controlMax;
    float dx = b.x - a.x, dy = b.y - a.y;
    float len2 = dx * dx + dy * dy;
    if (len2 <= 0) return 0;
    return std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2, 0.0f, 1.0f);
}

// The caret position nearest to `x` in the input's shown single line.
int CaretIndexAt(const InputField& input, const UiHit& hit, float x) {
    if (!hit.font || input.GetText().empty()) return 0;
    std::string shown = input.DisplayText();
    float at = hit.textX;
    int index = 0;
    // Walks whole code points, since the caret index counts those and not bytes. The middle of
    // each glyph divides two positions: with text at x 100 and glyphs 10 wide, x 104 gives 0, 106
    // gives 1 and 118 gives 2.
    for (size_t pos = 0; pos < shown.size(); ++index) {
        size_t n = Utf8::Length(shown, pos);
        float w =
            TextLayout::Advance(*hit.font, hit.fontPixels, std::string_view(shown).substr(pos, n));
        if (x < at + w * 0.5f) return index;
        at += w;
        pos += n;
    }
    return index;
}

}  // namespace

const UiHit* UiInteraction::TopHit(ImVec2 p, const std::vector<UiHit>& hits) {
    // The renderer adds hits in paint order, so the last one that contains the point is the one on
    // top.
    for (auto it = hits.rbegin(); it != hits.rend(); ++it)
        if (it->Contains(p)) return &*it;
    return nullptr;
}

InputField* UiInteraction::EditedInput() {
    auto* input = dynamic_cast<InputField*>(Selectable::Focused());
    return input && input->IsEditing() ? input : nullptr;
}

void UiInteraction::SetHover(Selectable* over) {
    Selectable* old = hovered_.Get();
    // The control left behind loses its pressed look too. The new one regains it only if the press
    // began there, so sliding off a held button and back shows it held again.
    if (old && old != over) old->SetPointerState(false, false);
    hovered_ = Handle<Selectable>(over);
    if (over) over->SetPointerState(true, over == pressed_.Get());
}

void UiInteraction::PointerDown(ImVec2 p, const std::vector<UiHit>& hits) {
    down_ = true;
    dragging_ = false;
    pressAt_ = last_ = p;
    pressedOption_ = -1;
    pressed_.Reset();
    dragScroll_.Reset();
    const UiHit* hit = TopHit(p, hits);
    if (!hit) {
        Selectable::ClearFocus();
        return;
    }
    // A copy, because later moves still need this hit's track and scale while each call brings its
    // own list of hits.
    pressedHit_ = *hit;
    if (hit->kind == UiHit::Kind::DropdownBlocker) {
        // A press beside an open list closes it and goes no further.
        if (auto* dropdown = dynamic_cast<Dropdown*>(hit->target.Get())) dropdown->Hide();
        return;
    }
    if (hit->kind == UiHit::Kind::DropdownOption) {
        pressed_ = hit->target;
        pressedOption_ = hit->option;
        return;
    }
    // Set before the interactable check, so a press on a disabled control can still drag the list
    // that holds it.
    dragScroll_ = hit->scroll;
    Selectable* target = hit->target.Get();
    if (!target) {
        Selectable::ClearFocus();
        return;
    }
    if (!target->IsInteractable()) return;
    pressed_ = Handle<Selectable>(target);
    target->SetPointerState(true, true);
    if (auto* slider = dynamic_cast<Slider*>(target)) {
        // A slider inside a scroll view keeps the drag for itself; otherwise the same movement
        // would scroll the list.
        dragScroll_.Reset();
        slider->Select();
        slider->DragTo(TrackFraction(p, *hit));
    } else if (auto* input = dynamic_cast<InputField*>(target)) {
        // The first press only focuses the input and starts editing. Once it is being edited, a
        // press places the caret.
        if (input->IsEditing() && input->IsFocused()) {
            input->SetCaretPosition(CaretIndexAt(*input, *hit, p.x));
        } else {
            input->Select();
            input->Activate();
        }
    }
}

void UiInteraction::PointerMove(ImVec2 p, const std::vector<UiHit>& hits) {
    const UiHit* hit = TopHit(p, hits);
    SetHover(hit && hit->kind == UiHit::Kind::Widget ? hit->target.Get() : nullptr);
    if (down_) {
        // Uses the hit stored at the press, so the slider keeps following a pointer that has left
        // it.
        if (auto* slider = dynamic_cast<Slider*>(pressed_.Get())) {
            slider->DragTo(TrackFraction(p, pressedHit_));
        } else if (ScrollView* view = dragScroll_.Get()) {
            float moved = std::hypot(p.x - pressAt_.x, p.y - pressAt_.y);
            // Strictly more than the threshold: a move of 6 by 8 pixels is exactly 10 and still
            // counts as a click.
            if (!dragging_ && moved > kDragThreshold) {
                // The press becomes a drag of the list: the control under it is not clicked.
                dragging_ = true;
                if (Selectable* s = pressed_.Get()) s->SetPointerState(s == hovered_.Get(), false);
                pressed_.Reset();
            }
            if (dragging_) {
                // Pixels become canvas units, and y is negated because window y runs down. At a
                // canvas scale of 2, a move of 8 pixels down is dragged as -4 units.
                float k = pressedHit_.unitsPerPixel;
                view->Drag({(p.x - last_.x) * k, -(p.y - last_.y) * k});
            }
        }
    }
    // Updated on moves below the threshold too, so the first Drag carries only the latest step and
    // the view does not jump.
    last_ = p;
}

void UiInteraction::PointerUp(ImVec2 p, const std::vector<UiHit>& hits) {
    down_ = false;
    dragScroll_.Reset();
    if (dragging_) {
        dragging_ = false;
        return;
    }
    // The press is taken out and cleared before any click below runs, so that code finds no press
    // pending.
    Selectable* pressed = pressed_.Get();
    pressed_.Reset();
    int option = std::exchange(pressedOption_, -1);
    if (!pressed) return;
    const UiHit* hit = TopHit(p, hits);
    bool over = hit && hit->target.Get() == pressed;
    pressed->SetPointerState(over && hit->kind == UiHit::Kind::Widget, false);
    if (!over) return;  // released elsewhere: no click
    if (option >= 0) {
        // Both the row and the dropdown must match: pressing row 1 and releasing on row 2 chooses
        // nothing and leaves the list open.
        if (hit->kind == UiHit::Kind::DropdownOption && hit->option == option)
            if (auto* dropdown = dynamic_cast<Dropdown*>(pressed)) dropdown->Choose(option);
        return;
    }
    // An open list's blocker has the dropdown itself as target, so a matching target alone does
    // not prove the release was on the control.
    if (hit->kind != UiHit::Kind::Widget) return;
    if (auto* button = dynamic_cast<Button*>(pressed))
        button->Click();
    else if (auto* toggle = dynamic_cast<Toggle*>(pressed))
        toggle->Click();
    else if (auto* dropdown = dynamic_cast<Dropdown*>(pressed)) {
        if (dropdown->IsExpanded())
            dropdown->Hide();
        else
            dropdown->Show();
    }
}

void UiInteraction::Wheel(ImVec2 p, ImVec2 steps, const std::vector<UiHit>& hits) {
    const UiHit* hit = TopHit(p, hits);
    if (!hit || hit->kind != UiHit::Kind::Widget) return;
    if (ScrollView* view = hit->scroll.Get()) view->Scroll({steps.x, steps.y});
}

bool UiInteraction::EditKeyPressed(EditKey key, bool shift) {
    InputField* input = EditedInput();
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
    FormNavigation* form = FormNavigation::Current();
    return form && form->MoveFocus(shift);
}

bool UiInteraction::ReturnPressed(bool shift) {
    InputField* input = EditedInput();
    if (input && input->multiLine) return EditKeyPressed(EditKey::Return, shift);
    // Focus and form are read before Submit, so what Submit does cannot change which form is
    // chosen below.
    Selectable* focused = Selectable::Focused();
    FormNavigation* form = FormNavigation::Current();
    if (input) input->Submit();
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
    if (!input || input->IsMasked() || !input->HasSelection()) return {};
    const std::string& text = input->GetText();
    // The anchor may lie on either side of the caret. Both count code points and are turned into
    // byte offsets: in "añb", positions 1 and 3 become bytes 1 and 4, because ñ takes two.
    int a = std::min(input->SelectionAnchor(), input->CaretPosition());
    int b = std::max(input->SelectionAnchor(), input->CaretPosition());
    size_t from = Utf8::Offset(text, size_t(a)), to = Utf8::Offset(text, size_t(b));
    return text.substr(from, to - from);
}

void UiInteraction::Reset() {
    SetHover(nullptr);
    // The pressed control need not be the hovered one, so it is cleared separately.
    if (Selectable* s = pressed_.Get()) s->SetPointerState(false, false);
    pressed_.Reset();
    dragScroll_.Reset();
    down_ = dragging_ = false;
    pressedOption_ = -1;
}

}  // namespace engine
