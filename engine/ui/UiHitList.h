// The pointer's reach, built from the widget model after its layout pass: every shown canvas in
// sorting order, each object's graphics that take hits (raycastTarget) and its controls, in
// hierarchy order, cut by the scroll viewports they sit in, and open dropdown lists on top. The
// window builds it once a frame for a person's mouse and draws the open lists from it; the drive
// script builds it for its clicks, so a scripted click reaches only what a mouse would.
#pragma once
#include <optional>
#include <vector>

#include "engine/input/Vector2f.h"
#include "engine/ui/UiHit.h"

namespace engine {

class Canvas;
class Dropdown;
class GameObject;
class RectTransform;
class Slider;
class World;

class UiHitList {
public:
    // A rectangle in pixels (y down) and the pixels per unit of its own space.
    struct Box {
        Vector2f min, max;
        float units = 1;
        Vector2f Size() const { return {max.x - min.x, max.y - min.y}; }
        Vector2f Centre() const { return {(min.x + max.x) / 2, (min.y + max.y) / 2}; }
        bool Empty() const { return max.x <= min.x || max.y <= min.y; }
        // The part of this box inside `clip`.
        Box Cut(const Box& clip) const;
    };
    // An open dropdown's list, below its control (above it when it fits only there). A list
    // longer than the screen holds shows as many rows as fit on the roomier side, from the
    // dropdown's first shown option; the wheel moves it.
    struct OpenList {
        Dropdown* dropdown = nullptr;
        Box control;    // the dropdown itself
        Box list;       // the rows' area
        float top = 0;  // the first shown row's top
        float rowHeight = 0;
        int first = 0;  // the first option shown
        int rows = 0;   // how many are shown
    };

    // `rect`'s rectangle on a screen `screenHeight` pixels tall, for a canvas of `scale` pixels
    // per unit.
    static Box PixelBox(const RectTransform& rect, float scale, float screenHeight);
    // A slider's track in `box`: between the handle's extreme centres, `from` at the minimum.
    static void SliderTrack(const Slider& slider, const Box& box, Vector2f& from, Vector2f& to);

    // Records what the pointer reaches on a `screen` of this many pixels. With `watch`, also
    // where that object shows (WatchedArea).
    void Build(const World& world, Vector2f screen, const GameObject* watch = nullptr);
    void Clear();

    const std::vector<UiHit>& Hits() const { return hits_; }
    const std::vector<OpenList>& OpenLists() const { return openLists_; }
    // The topmost hit at `p` (pixels), or nullptr.
    const UiHit* TopAt(Vector2f p) const;
    // The watched object's rectangle cut by the viewports above it (empty when it lies outside
    // them); nothing when the build did not reach it (hidden, or on no shown canvas).
    std::optional<Box> WatchedArea() const { return watched_; }

private:
    struct Context {
        float scale = 1;  // pixels per canvas unit
        Box clip;
        Selectable* control = nullptr;
        ScrollView* scroll = nullptr;
    };
    void Visit(const GameObject& object, Context ctx, bool isRoot);
    void Add(const Box& box, const Context& ctx, Selectable* target, const GameObject& source);
    void AddOpenLists();

    std::vector<UiHit> hits_;
    std::vector<OpenList> openLists_;
    std::vector<Canvas*> canvases_;  // reused, so a steady frame allocates nothing
    Vector2f screen_;
    const GameObject* watch_ = nullptr;
    std::optional<Box> watched_;
};

}  // namespace engine
