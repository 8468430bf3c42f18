// Building the pointer's reach: the same walk, rectangles and viewport cuts the screen is drawn
// with.
#include "engine/ui/UiHitList.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiWalk.h"

namespace engine {

UiHitList::Box UiHitList::Box::Cut(const Box& clip) const {
    return {{std::max(min.x, clip.min.x), std::max(min.y, clip.min.y)},
            {std::min(max.x, clip.max.x), std::min(max.y, clip.max.y)},
            units};
}

UiHitList::Box UiHitList::PixelBox(const RectTransform& rect, float scale, float screenHeight) {
    UiRect r = rect.CanvasRect();
    Vector2f s = rect.CanvasScale();
    // Canvas y runs up and pixel y runs down, so the rectangle's top edge becomes min.y: with
    // scale 2 on a 1280 pixel screen, y 100 and height 50 give 980..1080. A zero y scale counts as
    // 1, which keeps the units from dropping to 0 with it.
    return {{r.x * scale, screenHeight - (r.y + r.height) * scale},
            {(r.x + r.width) * scale, screenHeight - r.y * scale},
            scale * std::fabs(s.y != 0 ? s.y : 1)};
}

void UiHitList::SliderTrack(const Slider& slider, const Box& box, Vector2f& from, Vector2f& to) {
    Vector2f size = box.Size();
    bool horizontal = slider.direction == Slider::Direction::LeftToRight ||
                      slider.direction == Slider::Direction::RightToLeft;
    bool reversed = slider.direction == Slider::Direction::RightToLeft ||
                    slider.direction == Slider::Direction::TopToBottom;
    float across = horizontal ? size.y : size.x;
    // The handle's centre stops this far from each end: a horizontal bar of 200 by 20 has a radius
    // of 9, so its track runs from 9 to 191.
    float radius = slider.showHandle ? across * 0.45f : 0;
    Vector2f c = box.Centre();
    // A vertical track starts at max.y, the bottom edge in pixels; the swap below turns both
    // reversed directions round.
    from = horizontal ? Vector2f{box.min.x + radius, c.y} : Vector2f{c.x, box.max.y - radius};
    to = horizontal ? Vector2f{box.max.x - radius, c.y} : Vector2f{c.x, box.min.y + radius};
    if (reversed) std::swap(from, to);
}

void UiHitList::Clear() {
    hits_.clear();
    openLists_.clear();
    watched_.reset();
}

void UiHitList::Build(const World& world, Vector2f screen, const GameObject* watch) {
    Clear();
    screen_ = screen;
    watch_ = watch;
    world.FindObjectsOfType(canvases_);
    // Insertion sort: stable, in place, and the canvases are few.
    for (size_t i = 1; i < canvases_.size(); ++i)
        for (size_t j = i; j > 0 && canvases_[j]->sortingOrder < canvases_[j - 1]->sortingOrder;
             --j)
            std::swap(canvases_[j], canvases_[j - 1]);
    for (const Canvas* canvas : canvases_) {
        if (!canvas->IsActiveAndEnabled()) continue;
        Context ctx;
        ctx.scale = canvas->ScaleFactor();
        ctx.clip = {{0, 0}, screen, 1};
        Visit(canvas->GetGameObject(), ctx, true);
    }
    // Open lists are added after the last canvas, so their hits lie above the widgets whatever the
    // sorting order.
    AddOpenLists();
    // The watched object is needed only during the walk, so no pointer to it is kept between
    // builds; watched_ holds the result.
    watch_ = nullptr;
}

const UiHit* UiHitList::TopAt(Vector2f p) const {
    // Hits are stored bottom to top, so the first match from the back is the topmost.
    for (auto it = hits_.rbegin(); it != hits_.rend(); ++it)
        if (it->Contains(p)) return &*it;
    return nullptr;
}

void UiHitList::Add(const Box& box, const Context& ctx, Selectable* target,
                    const GameObject& source) {
    Box r = box.Cut(ctx.clip);
    if (r.Empty()) return;
    UiHit hit;
    hit.min = r.min;
    hit.max = r.max;
    hit.target = Handle<Selectable>(target);
    hit.scroll = Handle<ScrollView>(ctx.scroll);
    hit.source = Handle<GameObject>(const_cast<GameObject*>(&source));
    // min and max hold the visible part, but these keep the whole rectangle, so positions inside a
    // half-scrolled control are still measured from its real edges.
    hit.controlMin = box.min;
    hit.controlMax = box.max;
    hit.unitsPerPixel = ctx.scale > 0 ? 1.0f / ctx.scale : 1.0f;
    hit.pixelsPerUnit = box.units;
    hits_.push_back(std::move(hit));
}

// The context is passed by value: a control, scroll view or clip set here reaches this object's
// children but not its siblings.
void UiHitList::Visit(const GameObject& object, Context ctx, bool isRoot) {
    if (!uiwalk::Enters(object, isRoot)) return;
    // The object's first enabled control: its graphics and its children's lead the pointer there.
    if (Selectable* s = uiwalk::FirstEnabledControl(object)) ctx.control = s;
    ScrollView* view = uiwalk::EnabledScrollView(object);
    if (view) ctx.scroll = view;

    const RectTransform* rect = RectTransform::Of(object);
    Box box{};
    if (rect) {
        box = PixelBox(*rect, ctx.scale, screen_.y);
        // This is recorded even when the cut is empty, so a watched object scrolled out of view
        // differs from one the walk did not reach.
        if (&object == watch_) watched_ = box.Cut(ctx.clip);
        // A scroll view's own area takes drags and the wheel between its rows.
        if (view) Add(box, ctx, nullptr, object);
        const auto& components = object.Components();
        // Three passes fix the order within one object: graphics other than text, then controls,
        // then text. Later hits win, so a label lies over its control but still leads to it
        // through ctx.control.
        for (const auto& c : components) {
            auto* g = dynamic_cast<const Graphic*>(c.get());
            if (g && c->IsAlive() && g->IsShown() && g->raycastTarget &&
                !dynamic_cast<const Text*>(g))
                Add(box, ctx, ctx.control, object);
        }
        for (const auto& c : components) {
            if (!c->IsAlive() || !c->IsActiveAndEnabled()) continue;
            auto* s = dynamic_cast<Selectable*>(c.get());
            if (!s || !uiwalk::DrawnAsWidget(*s)) continue;
            // Add stores nothing for a control cut away entirely; without this count the track
            // would overwrite the hit of some other object.
            size_t before = hits_.size();
            Add(box, ctx, s, object);
            if (auto* slider = dynamic_cast<Slider*>(s); slider && hits_.size() > before)
                SliderTrack(*slider, box, hits_.back().controlMin, hits_.back().controlMax);
            auto* dropdown = dynamic_cast<Dropdown*>(s);
            if (dropdown && dropdown->IsExpanded()) openLists_.push_back({dropdown, box, {}, 0, 0});
        }
        for (const auto& c : components) {
            auto* t = dynamic_cast<const Text*>(c.get());
            if (t && c->IsAlive() && t->IsShown() && t->raycastTarget)
                Add(box, ctx, ctx.control, object);
        }
    }

    // Children of a scroll view's viewport are cut to it.
    if (uiwalk::ClipsChildren(rect, ctx.scroll, view)) ctx.clip = ctx.clip.Cut(box);
    for (const GameObject* child : object.Children()) Visit(*child, ctx, false);
}

void UiHitList::AddOpenLists() {
    for (OpenList& open : openLists_) {
        Dropdown& dropdown = *open.dropdown;
        const float u = open.control.units;
        UiHit blocker;
        blocker.kind = UiHit::Kind::DropdownBlocker;
        blocker.min = {0, 0};
        blocker.max = screen_;
        blocker.target = Handle<Selectable>(&dropdown);
        blocker.source = Handle<GameObject>(&dropdown.GetGameObject());
        // The blocker goes in before the rows, so a row wins over it where both contain the
        // pointer.
        hits_.push_back(blocker);

        const Box& at = open.control;
        const int count = int(dropdown.Options().size());
        open.rowHeight = std::max(at.Size().y, 30 * u);
        float height = open.rowHeight * float(count);
        float below = screen_.y - at.max.y, above = at.min.y;
        // The list opens downwards when it fits there, or when it fits on neither side and below
        // has at least as much room. With 360 pixels below and 600 above, rows of 40 go up both
        // for 12 options (480) and for 20 (800, of which 15 rows show).
        bool down = height <= below || (height > above && below >= above);
        // The dropdown is told of at least one row even when there is no room or no option; the
        // min below brings an empty list back to 0 rows. The first option is read after the count
        // is set.
        open.rows = std::clamp(int((down ? below : above) / open.rowHeight), 1, std::max(1, count));
        dropdown.SetShownOptionCount(open.rows);
        open.rows = std::min(open.rows, count);
        open.first = dropdown.FirstShownOption();
        float shown = open.rowHeight * float(open.rows);
        open.top = down ? at.max.y : at.min.y - shown;
        open.list = {{at.min.x, open.top}, {at.max.x, open.top + shown}, u};
        for (int i = 0; i < open.rows; ++i) {
            float rowTop = open.top + open.rowHeight * float(i);
            UiHit row;
            row.kind = UiHit::Kind::DropdownOption;
            row.min = {at.min.x, rowTop};
            row.max = {at.max.x, rowTop + open.rowHeight};
            row.target = Handle<Selectable>(&dropdown);
            row.source = blocker.source;
            // The option is an index into the whole list, not a place on screen: row 2 of a list
            // scrolled to option 5 is option 7.
            row.option = open.first + i;
            hits_.push_back(row);
        }
    }
}

}  // namespace engine
