// Draws the world's widget model with the draw lists: every shown canvas in sorting order, each
// object's graphics (panels, images, labels with markup) and controls (buttons, inputs, toggles,
// dropdowns, sliders, scroll views) in hierarchy order, open dropdown lists on top, where the
// pointer's reach (UiHitList) puts them.
#pragma once
#include <imgui.h>

#include <vector>

#include "engine/render/PixelRect.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiHitList.h"

namespace engine {

class Dropdown;
class FontSet;
class GameObject;
class Graphic;
class Image;
class InputField;
class ScrollView;
class Selectable;
class Slider;
class Text;
class TextureCache;
class Toggle;
class UiSolidPass;
class World;

class UiRenderer {
public:
    // With `solid`, large opaque fills are drawn unblended and their pixels recorded (Covered).
    UiRenderer(const FontSet& fonts, TextureCache& textures, UiSolidPass* solid = nullptr)
        : fonts_(fonts), textures_(textures), solid_(solid) {}

    // Lays the UI out again and finds its backdrop; once a frame, before Draw.
    void Prepare(const World& world, ImVec2 screen);
    // An opaque panel over the whole screen that a shown canvas starts with (a screen's
    // background), or nullptr. The window clears to its colour; Draw does not fill it again.
    const Graphic* Backdrop() const { return backdrop_; }
    // Draws the UI prepared: `back` holds the screens, `front` the open lists of `hits` (built
    // for this frame). `screen` is the drawable size in pixels, `pointer` the mouse position
    // (list row hover), `realTime` wall seconds (the caret's blink).
    void Draw(const World& world, const UiHitList& hits, ImDrawList& back, ImDrawList& front,
              ImVec2 screen, ImVec2 pointer, double realTime);
    // The sky behind the UI when no 3D world is drawn.
    static void DrawSky(ImDrawList& list, ImVec2 screen);

    // The pixels the last Draw fills with an opaque colour (the backdrop aside): whatever is
    // drawn under the UI does not show there.
    const std::vector<PixelRect>& Covered() const { return covered_; }

private:
    struct Context {
        float scale = 1;  // pixels per canvas unit
        ImVec4 clip;      // pixels: x0, y0, x1, y1
        Selectable* control = nullptr;
        ScrollView* scroll = nullptr;
    };
    struct Box {
        ImVec2 min, max;  // pixels, y down
        float units = 1;  // pixels per unit of this rectangle's own space
        ImVec2 Size() const { return {max.x - min.x, max.y - min.y}; }
    };
    void DrawObject(const GameObject& object, Context ctx, bool isRoot);
    Box ToBox(const RectTransform& rect, const Context& ctx) const;
    Box ToBox(const RectTransform& rect, UiRect local, const Context& ctx) const;

    void DrawGraphic(const Graphic& graphic, const Box& box, const Context& ctx);
    // A filled rectangle, rounded by `rounding` pixels; a large opaque one in the solid pass.
    void FillRect(ImVec2 min, ImVec2 max, ImU32 color, float rounding, const Context& ctx);
    void DrawText(const Text& text, const Box& box, const Context& ctx);
    void DrawInput(const InputField& input, const Box& box, Context ctx);
    void DrawToggle(const Toggle& toggle, const Box& box, const Context& ctx);
    void DrawDropdown(Dropdown& dropdown, const Box& box, const Context& ctx);
    void DrawSlider(const Slider& slider, const Box& box, const Context& ctx);
    void DrawDefaultButton(const Selectable& control, const Box& box);
    void DrawScrollbar(const ScrollView& view, const Context& ctx);
    void DrawOpenLists(const UiHitList& hits, ImVec2 pointer);

    // The tint a control gives this graphic (white when none targets it).
    Color TintFor(const Graphic& graphic) const;
    float TextAlpha(const Context& ctx) const;
    void PushClip(const ImVec4& clip);
    void PopClip();

    const FontSet& fonts_;
    TextureCache& textures_;
    UiSolidPass* solid_;
    ImDrawList* list_ = nullptr;
    ImVec2 screen_;
    double time_ = 0;
    const Graphic* backdrop_ = nullptr;
    std::vector<std::pair<const Graphic*, const Selectable*>> tintTargets_;
    // Reused every frame, so a steady frame allocates nothing for them.
    std::vector<Canvas*> canvases_;
    std::vector<Selectable*> selectables_;
    std::vector<PixelRect> covered_;
    TextLayout layout_;
    TextLayout caretLayout_;
};

}  // namespace engine
