// Widget drawing: canvas units to pixels, each widget's look, and the pointer's reach.
#include "engine/render/UiRenderer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/render/ColorConvert.h"
#include "engine/render/FontSet.h"
#include "engine/render/TextureCache.h"
#include "engine/render/Theme.h"
#include "engine/render/UiSolidPass.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/UiWalk.h"
#include "engine/ui/Utf8.h"

namespace engine {
namespace {

// When the two rectangles do not meet, the result comes out inverted, not empty: {0, 0, 100, 100}
// cut to (120, 10)-(200, 50) gives x from 120 to 100. Further cuts keep it inverted, and PushClip
// turns it into an empty clip.
ImVec4 Intersect(const ImVec4& a, ImVec2 min, ImVec2 max) {
    return {std::max(a.x, min.x), std::max(a.y, min.y), std::min(a.z, max.x), std::min(a.w, max.y)};
}

// The radius is capped at half the shorter side, so the corners cannot overlap: 12 wanted on a 100
// by 16 box gives 8. A negative size ends at 0.
float Rounding(float wanted, ImVec2 size) {
    return std::max(0.0f, std::min(wanted, std::min(size.x, size.y) * 0.5f));
}

// The first `count` code points of `text`.
std::string_view Prefix(std::string_view text, int count) {
    // Caret and selection positions count code points while substr counts bytes, so the count is
    // converted first. A negative count gives an empty prefix.
    return text.substr(0, Utf8::Offset(text, size_t(std::max(0, count))));
}

void DrawCheckMark(ImDrawList& list, ImVec2 min, float side, ImU32 color) {
    // The corners are fractions of the square, with y growing downwards, so the middle point at
    // 0.72 is the lowest. The stroke is 12% of the side but at least 2 pixels: 2.88 for a side of
    // 24, 2 for a side of 16.
    ImVec2 points[3] = {{min.x + side * 0.22f, min.y + side * 0.52f},
                        {min.x + side * 0.42f, min.y + side * 0.72f},
                        {min.x + side * 0.78f, min.y + side * 0.30f}};
    list.AddPolyline(points, 3, color, ImDrawFlags_None, std::max(2.0f, side * 0.12f));
}

}  // namespace

// Relies on the raw pointers Prepare left in tintTargets_ and backdrop_, so widgets must not be
// destroyed between the two calls. The drawing helpers write to list_, which is set just for the
// length of this call.
void UiRenderer::Draw(const World& world, const UiHitList& hits, ImDrawList& back,
                      ImDrawList& front, ImVec2 screen, ImVec2 pointer, double realTime) {
    covered_.clear();
    screen_ = screen;
    time_ = realTime;
    list_ = &back;

    // Lower sortingOrder is drawn first and so ends up underneath. The strict comparison in the
    // sort leaves canvases of equal order as they were found.
    world.FindObjectsOfType(canvases_);
    // Insertion sort: stable, in place, and the canvases are few.
    for (size_t i = 1; i < canvases_.size(); ++i)
        for (size_t j = i; j > 0 && canvases_[j]->sortingOrder < canvases_[j - 1]->sortingOrder;
             --j)
            std::swap(canvases_[j], canvases_[j - 1]);
    for (const Canvas* canvas : canvases_) {
        if (!canvas->IsActiveAndEnabled()) continue;
        Context ctx;
        // A canvas starts with its own scale, the whole screen as clip, and no control or scroll
        // view inherited from the canvas before it.
        ctx.scale = canvas->ScaleFactor();
        ctx.clip = {0, 0, screen.x, screen.y};
        DrawObject(canvas->GetGameObject(), ctx, true);
    }
    // Open lists go to a separate draw list, so a clip pushed for a scroll view in the first one
    // cannot cut them.
    list_ = &front;
    DrawOpenLists(hits, pointer);
    list_ = nullptr;
}

void UiRenderer::DrawSky(ImDrawList& list, ImVec2 screen) {
    list.AddRectFilledMultiColor({0, 0}, screen, ToImU32(theme::kSkyTop), ToImU32(theme::kSkyTop),
                                 ToImU32(theme::kSkyBottom), ToImU32(theme::kSkyBottom));
    // The same stars every frame: a fixed sequence of a small congruential generator.
    uint32_t seed = 0x2545F491u;
    // Returns a value from 0 up to but not including 1. The top 24 bits of the seed are used
    // because a float holds them exactly and the low bits of such a generator vary least. Unsigned
    // wraparound serves as the modulus.
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return float(seed >> 8) / float(1u << 24);
    };
    // Star sizes follow the shorter side of the screen: at 1920 by 1080 a unit is 1.5 pixels.
    float unit = std::min(screen.x, screen.y) / 720.0f;
    for (int i = 0; i < 140; ++i) {
        ImVec2 p(next() * screen.x, next() * screen.y);
        // Radius runs from 0.6 to 1.9 units and, below, opacity from 0.25 to 0.9. A star takes
        // four draws from the sequence, so adding or removing one moves the stars after it.
        float r = (0.6f + next() * 1.3f) * unit;
        float a = 0.25f + next() * 0.65f;
        list.AddCircleFilled(p, r, ToImU32(theme::kStar, a), 8);
    }
}

// The order of steps matters: the layout must be current before rectangles are measured, and the
// tint pairs must be filled before the backdrop test calls TintFor.
void UiRenderer::Prepare(const World& world, ImVec2 screen) {
    LayoutRebuilder::RebuildAll(world);
    tintTargets_.clear();
    world.FindObjectsOfType(selectables_);
    for (const Selectable* s : selectables_)
        if (const Graphic* g = s->targetGraphic.Get()) tintTargets_.push_back({g, s});
    // Cleared first, so a panel that stopped qualifying, or no longer exists, is not carried over
    // from the last frame.
    backdrop_ = nullptr;
    world.FindObjectsOfType(canvases_);
    for (const Canvas* canvas : canvases_) {
        if (!canvas->IsActiveAndEnabled()) continue;
        float s = canvas->ScaleFactor();
        for (const GameObject* child : canvas->GetGameObject().Children()) {
            if (!child->ActiveSelf()) continue;
            const auto* panel = child->GetComponent<Panel>();
            const RectTransform* rect = RectTransform::Of(*child);
            // The first active child decides for its canvas: if it is no shown panel or lets
            // anything through (alpha below 1), the search does not go on to its siblings.
            if (!panel || !panel->IsShown() || !rect || panel->DrawColor().a < 1) break;
            UiRect r = rect->CanvasRect();
            // Half a pixel of slack at each edge absorbs rounding from the canvas scale: on a 1920
            // pixel screen a right edge at 1919.7 still counts. A tinted panel is refused because
            // its drawn colour would differ from its own DrawColor.
            if (r.x * s <= 0.5f && r.y * s <= 0.5f && (r.x + r.width) * s >= screen.x - 0.5f &&
                (r.y + r.height) * s >= screen.y - 0.5f && TintFor(*panel) == Color::White())
                backdrop_ = panel;
            break;  // only a canvas's first shown child is its background
        }
        if (backdrop_) return;
    }
}

// A widget's whole rectangle goes through the hit list's own conversion, so drawing does not keep
// a second formula that could drift from it.
UiRenderer::Box UiRenderer::ToBox(const RectTransform& rect, const Context& ctx) const {
    UiHitList::Box b = UiHitList::PixelBox(rect, ctx.scale, screen_.y);
    return {{b.min.x, b.min.y}, {b.max.x, b.max.y}, b.units};
}

// Converts a part of a widget given in its local units. Two opposite corners are mapped and then
// sorted, since a negative scale swaps them. Canvas y grows upwards and pixel y downwards: with
// scale 2 on a 720 pixel high screen, canvas y 100 to 200 becomes pixel y 320 to 520.
UiRenderer::Box UiRenderer::ToBox(const RectTransform& rect, UiRect local,
                                  const Context& ctx) const {
    Vector2f a = rect.ToCanvas({local.x, local.y});
    Vector2f b = rect.ToCanvas({local.x + local.width, local.y + local.height});
    float s1 = ctx.scale;
    Vector2f lo{std::min(a.x, b.x), std::min(a.y, b.y)}, hi{std::max(a.x, b.x), std::max(a.y, b.y)};
    // The vertical scale sets the units that text, padding and borders use. Its sign is dropped so
    // a mirrored widget keeps positive sizes, and a zero scale counts as 1.
    Vector2f s = rect.CanvasScale();
    return {{lo.x * s1, screen_.y - hi.y * s1},
            {hi.x * s1, screen_.y - lo.y * s1},
            s1 * std::fabs(s.y != 0 ? s.y : 1)};
}

// The clip replaces the current one instead of being cut to it, so callers must pass a rectangle
// already intersected with ctx.clip. Raising the far corner to the near one makes an inverted clip
// empty.
void UiRenderer::PushClip(const ImVec4& clip) {
    list_->PushClipRect({clip.x, clip.y}, {std::max(clip.x, clip.z), std::max(clip.y, clip.w)},
                        false);
}

void UiRenderer::PopClip() {
    list_->PopClipRect();
}

// If several controls target one graphic, the first found in Prepare wins. White leaves a colour
// unchanged when multiplied, so callers need no special case.
Color UiRenderer::TintFor(const Graphic& graphic) const {
    for (const auto& [g, s] : tintTargets_)
        if (g == &graphic) return s->CurrentTint();
    return Color::White();
}

// Depends on the nearest control at or above the object, so a label inside a disabled control
// fades with it. Text outside controls keeps full alpha.
float UiRenderer::TextAlpha(const Context& ctx) const {
    return ctx.control && !ctx.control->interactable ? theme::kDisabledTextAlpha : 1.0f;
}

// The context is passed by value: a control, scroll view or clip set here reaches this object's
// descendants but not its siblings. Within an object the order is graphics, control looks, text,
// children and last the scroll bar, later ones painting over earlier ones.
void UiRenderer::DrawObject(const GameObject& object, Context ctx, bool isRoot) {
    if (!uiwalk::Enters(object, isRoot)) return;
    if (Selectable* s = uiwalk::FirstEnabledControl(object)) ctx.control = s;
    // Kept apart from ctx.scroll, which descendants inherit: this one is set just on the object
    // that holds the view, so the bar is drawn once.
    ScrollView* view = uiwalk::EnabledScrollView(object);
    if (view) ctx.scroll = view;

    // An object without a rectangle draws nothing of its own, but its children are still visited.
    const RectTransform* rect = RectTransform::Of(object);
    Box box{};
    if (rect) {
        box = ToBox(*rect, ctx);
        const auto& components = object.Components();
        for (const auto& c : components) {
            auto* g = dynamic_cast<const Graphic*>(c.get());
            if (g && c->IsAlive() && g->IsShown() && !dynamic_cast<const Text*>(g))
                DrawGraphic(*g, box, ctx);
        }
        // A component gets at most one look. A button that has its own graphic matches no branch,
        // because the graphics pass above has handled that graphic.
        for (const auto& c : components) {
            if (!c->IsAlive() || !c->IsActiveAndEnabled()) continue;
            if (auto* input = dynamic_cast<InputField*>(c.get()))
                DrawInput(*input, box, ctx);
            else if (auto* toggle = dynamic_cast<Toggle*>(c.get()))
                DrawToggle(*toggle, box, ctx);
            else if (auto* dropdown = dynamic_cast<Dropdown*>(c.get()))
                DrawDropdown(*dropdown, box, ctx);
            else if (auto* slider = dynamic_cast<Slider*>(c.get()))
                DrawSlider(*slider, box, ctx);
            else if (auto* button = dynamic_cast<Button*>(c.get());
                     button && !uiwalk::HasOwnGraphic(*button))
                DrawDefaultButton(*button, box);
        }
        // Text waits until the control looks are done, since a default button fills its whole box
        // and would hide a label on the same object.
        for (const auto& c : components) {
            auto* t = dynamic_cast<const Text*>(c.get());
            if (t && c->IsAlive() && t->IsShown()) DrawText(*t, box, ctx);
        }
    }

    // Children of a scroll view's viewport are cut to it.
    const bool clips = uiwalk::ClipsChildren(rect, ctx.scroll, view);
    // The object's own drawing above is not cut, just its children. ctx.clip and the list's clip
    // change together because FillRect reads ctx.clip to decide which pixels will really be
    // filled.
    if (clips) {
        ctx.clip = Intersect(ctx.clip, box.min, box.max);
        PushClip(ctx.clip);
    }
    for (const GameObject* child : object.Children()) DrawObject(*child, ctx, false);
    if (clips) PopClip();
    if (view) DrawScrollbar(*view, ctx);
}

void UiRenderer::DrawGraphic(const Graphic& graphic, const Box& box, const Context& ctx) {
    Color color = graphic.DrawColor() * TintFor(graphic);
    ImVec2 size = box.Size();
    if (auto* image = dynamic_cast<const Image*>(&graphic); image && image->picture) {
        // A picture without a texture falls through to the plain fill below, so the image still
        // shows as a coloured box.
        GLuint texture = textures_.Get(image->picture);
        if (texture) {
            Box at = box;
            // The picture may take up a different rectangle from the widget's box, so it is
            // converted on its own. Without a RectTransform it fills the box.
            if (const RectTransform* rect = graphic.Rect())
                at = ToBox(*rect, image->DrawRect(), ctx);
            list_->AddImage(ImTextureID(intptr_t(texture)), at.min, at.max, {0, 0}, {1, 1},
                            ToImU32(color));
            return;
        }
    }
    if (&graphic == backdrop_) return;  // the window cleared to it already
    // Spanning the screen in one direction is enough to lose the rounded corners: a bar 1920 by 80
    // on a 1920 wide screen is drawn square.
    bool coversScreen = size.x >= screen_.x - 1 || size.y >= screen_.y - 1;
    float wanted =
        dynamic_cast<const Panel*>(&graphic) ? theme::kPanelRounding : theme::kControlRounding;
    float rounding = coversScreen ? 0 : Rounding(wanted * box.units, size);
    if (color.a > 0) FillRect(box.min, box.max, ToImU32(color), rounding, ctx);
}

// Takes one of three routes: the ordinary blended fill, one unblended rectangle when corners are
// square, or unblended bands with a blended rim when they are round. Just the two unblended routes
// add to covered_.
void UiRenderer::FillRect(ImVec2 min, ImVec2 max, ImU32 color, float rounding, const Context& ctx) {
    // Below this many pixels the state changes cost more than blending saves.
    constexpr long kSolidMinPixels = 16384;
    // The whole pixels inside the rectangle, and a pixel's margin round it for the soft edge.
    const int x0 = int(std::ceil(min.x)), y0 = int(std::ceil(min.y));
    // Near edges round up and far edges down, so partly covered pixels stay out: 10.3 to 50.7
    // gives 11 to 50.
    const int x1 = int(std::floor(max.x)), y1 = int(std::floor(max.y));
    // Rounded up so that the corner squares hold the whole curve: a radius of 11.5 reserves 12
    // pixels.
    const int r = rounding > 0 ? int(std::ceil(rounding)) : 0;
    // The solid pass writes colours without blending, so a translucent fill would hide what lies
    // under it.
    const bool opaque = ((color >> IM_COL32_A_SHIFT) & 0xFF) == 0xFF;
    // The pieces below meet exactly only on whole pixels: a rectangle cut by a clip that is not
    // (a scroll view's) is drawn the usual way.
    const ImVec4& c = ctx.clip;
    const bool wholeClip = c.x == std::floor(c.x) && c.y == std::floor(c.y) &&
                           c.z == std::floor(c.z) && c.w == std::floor(c.w);
    const int cx0 = int(c.x), cy0 = int(c.y), cx1 = int(c.z), cy1 = int(c.w);
    // A rectangle reaching past the clip is refused, or covered_ would claim pixels that the clip
    // keeps from being drawn.
    const bool inClip = wholeClip && x0 >= cx0 && y0 >= cy0 && x1 <= cx1 && y1 <= cy1;
    // The outer bounds take in the soft edge but stay inside the clip: an edge from 10.3 to 50.7
    // widens to 9 and 52.
    const int ox0 = std::max(cx0, int(std::floor(min.x)) - 1);
    const int oy0 = std::max(cy0, int(std::floor(min.y)) - 1);
    const int ox1 = std::min(cx1, int(std::ceil(max.x)) + 1);
    const int oy1 = std::min(cy1, int(std::ceil(max.y)) + 1);
    // A fill of 128 by 128 is exactly 16384 pixels and qualifies, while 200 by 80 does not. The
    // last two tests make sure that a middle remains between the corner squares, without which the
    // bands would be empty or inverted.
    if (!solid_ || solid_->Failed() || !opaque || !inClip ||
        PixelRect{x0, y0, x1, y1}.Area() < kSolidMinPixels || x1 - x0 <= 2 * r ||
        y1 - y0 <= 2 * r) {
        list_->AddRectFilled(min, max, color, rounding);
        return;
    }
    // The fill uses the exact edges, but covered_ gets just the whole pixels within them.
    if (r == 0) {
        solid_->Begin(*list_);
        list_->AddRectFilled(min, max, color);
        solid_->End(*list_);
        covered_.push_back({x0, y0, x1, y1});
        return;
    }
    // Every pixel wholly inside but the corner squares, unblended, in three bands that do not
    // overlap; then the rounded fill itself, blended, cut to the rest (the corners and the soft
    // edge), in pieces that do not overlap either, so no pixel is blended twice.
    const PixelRect inner[3] = {
        {x0 + r, y0, x1 - r, y0 + r}, {x0, y0 + r, x1, y1 - r}, {x0 + r, y1 - r, x1 - r, y1}};
    // For a fill from (10, 10) to (410, 310) with radius 12, the bands are (22, 10)-(398, 22),
    // (10, 22)-(410, 298) and (22, 298)-(398, 310).
    solid_->Begin(*list_);
    for (const PixelRect& p : inner) {
        if (p.Empty()) continue;
        list_->AddRectFilled({float(p.x0), float(p.y0)}, {float(p.x1), float(p.y1)}, color);
        covered_.push_back(p);
    }
    solid_->End(*list_);
    const PixelRect rest[8] = {
        {ox0, oy0, x0 + r, y0 + r}, {x1 - r, oy0, ox1, y0 + r},  // top corners
        {ox0, y1 - r, x0 + r, oy1}, {x1 - r, y1 - r, ox1, oy1},  // bottom corners
        {x0 + r, oy0, x1 - r, y0},  {x0 + r, y1, x1 - r, oy1},   // top and bottom edges
        {ox0, y0 + r, x0, y1 - r},  {x1, y0 + r, ox1, y1 - r},   // left and right edges
    };
    // The full rounded shape is drawn again for each piece and cut to it, so curve and soft edge
    // look as they would in a single fill. A piece is empty where the clip leaves no margin, for
    // example along the screen's edge.
    for (const PixelRect& p : rest) {
        if (p.Empty()) continue;
        // Passing true intersects with the clip in force, unlike PushClip.
        list_->PushClipRect({float(p.x0), float(p.y0)}, {float(p.x1), float(p.y1)}, true);
        list_->AddRectFilled(min, max, color, rounding);
        list_->PopClipRect();
    }
}

void UiRenderer::DrawText(const Text& text, const Box& box, const Context& ctx) {
    if (text.PlainText().empty()) return;
    TextLayout::Style style;
    style.pixelSize = float(text.ShownFontSize()) * box.units;
    style.bold = text.bold;
    style.lineSpacing = text.lineSpacing;
    style.maxWidth = text.wrap ? box.Size().x : 0;
    style.color = ToImU32(text.DrawColor() * TintFor(text));
    style.alpha = TextAlpha(ctx);
    // layout_ is shared scratch space, replaced by the next Build or BuildPlain, so a text must be
    // measured and drawn before another is built.
    layout_.Build(fonts_, text.Spans(), style);
    if (text.clipOverflow) PushClip(Intersect(ctx.clip, box.min, box.max));
    if (text.outlineColor.a > 0 && text.outlineWidth > 0) {
        // Eight copies round the glyphs in the outline colour, then the text over them.
        Color ring = text.outlineColor;
        // The outline fades together with the glyphs when the control is disabled.
        ring.a *= TextAlpha(ctx);
        const ImU32 color = ToImU32(ring);
        // The outline width is in the text's own units: 1.5 at 2 pixels per unit shifts the copies
        // by 3 pixels. All the copies reuse the layout built above.
        const float w = text.outlineWidth * box.units;
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                if (dx || dy)
                    layout_.DrawIn(*list_, box.min, box.Size(), text.alignment, color,
                                   {float(dx) * w, float(dy) * w});
    }
    layout_.Draw(*list_, box.min, box.Size(), text.alignment);
    if (text.clipOverflow) PopClip();
}

// Paints from back to front: field, focus ring, selection, text, caret. The text's position is
// worked out here as well as in the layout's own drawing, and the two must agree or caret and
// selection drift off the glyphs.
void UiRenderer::DrawInput(const InputField& input, const Box& box, Context ctx) {
    const float u = box.units;
    ImVec2 size = box.Size();
    float rounding = Rounding(theme::kControlRounding * u, size);
    if (!uiwalk::HasOwnGraphic(input)) {
        list_->AddRectFilled(box.min, box.max, ToImU32(theme::kField * input.CurrentTint()),
                             rounding);
        list_->AddRect(box.min, box.max, ToImU32(theme::kFieldBorder), rounding, 0,
                       theme::kFieldBorderWidth * u);
    }
    // Drawn even when the field has its own graphic, and half as wide again as the plain border so
    // that it stands out over it.
    if (input.IsFocused())
        list_->AddRect(box.min, box.max, ToImU32(theme::kAccent), rounding, 0,
                       theme::kFieldBorderWidth * 1.5f * u);

    const float pad = theme::kFieldPadding * u;
    Box inner{
        {box.min.x + pad, box.min.y + pad * 0.4f}, {box.max.x - pad, box.max.y - pad * 0.4f}, u};
    ImVec2 innerSize = inner.Size();
    const bool empty = input.GetText().empty();
    const std::string shown = empty ? input.placeholder : input.DisplayText();

    TextLayout::Style style;
    style.pixelSize = float(input.ShownFontSize()) * u;
    style.maxWidth = input.multiLine ? innerSize.x : 0;
    style.color = ToImU32(empty ? input.placeholderColor : input.textColor);
    style.alpha = TextAlpha(ctx);
    layout_.BuildPlain(fonts_, shown, style);
    const ImFont& font = *fonts_.Pick(false, style.pixelSize);

    // A single line longer than the field scrolls so that the caret stays in view.
    const std::string_view displayed = empty ? std::string_view() : std::string_view(shown);
    // While the placeholder shows, the displayed text counts as empty, which puts the caret at 0
    // instead of somewhere inside the placeholder.
    float caretX =
        TextLayout::Advance(font, style.pixelSize, Prefix(displayed, input.CaretPosition()));
    Alignment alignment = input.alignment;
    float offset = 0;
    // Alignments are numbered in rows of three, so dividing and multiplying by 3 gives the row's
    // first: 4 becomes 3. With the caret at 250 in a 200 pixel field and u = 1, the offset is 52
    // and the caret lands at 198, 2 units inside the edge.
    if (!input.multiLine && layout_.Size().x > innerSize.x) {
        alignment = Alignment(int(alignment) / 3 * 3);  // the row's left edge
        offset = std::max(0.0f, caretX - innerSize.x + 2 * u);
    }
    // A multi-line field makes no use of textX: its caret is placed separately below and it draws
    // no selection.
    float lineWidth = input.multiLine ? 0 : layout_.Size().x;
    float textX = inner.min.x + (innerSize.x - lineWidth) * HorizontalFraction(alignment) - offset;
    // The vertical fraction counts upwards from the bottom while pixels count downwards, hence the
    // 1 minus.
    float blockTop =
        inner.min.y + (innerSize.y - layout_.Size().y) * (1 - VerticalFraction(alignment));

    // Two units wider than the text area on both sides, so a caret at either end of the line is
    // not cut off.
    ImVec4 clip =
        Intersect(ctx.clip, {inner.min.x - 2 * u, box.min.y}, {inner.max.x + 2 * u, box.max.y});
    PushClip(clip);
    const bool editing = input.IsEditing() && input.IsFocused();
    const float lineHeight = layout_.LineHeight();
    if (editing && input.HasSelection() && !empty && !input.multiLine) {
        // The anchor may lie on either side of the caret, depending on which way the selection was
        // made.
        int a = std::min(input.SelectionAnchor(), input.CaretPosition());
        int b = std::max(input.SelectionAnchor(), input.CaretPosition());
        float x0 = TextLayout::Advance(font, style.pixelSize, Prefix(displayed, a));
        float x1 = TextLayout::Advance(font, style.pixelSize, Prefix(displayed, b));
        list_->AddRectFilled({textX + x0, blockTop}, {textX + x1, blockTop + lineHeight},
                             ToImU32(input.selectionColor));
    }
    // The area starts further left by the offset and is wider by the same amount, so its right
    // edge stays where it was.
    layout_.Draw(*list_, {inner.min.x - offset, inner.min.y}, {innerSize.x + offset, innerSize.y},
                 alignment);
    float rate = input.caretBlinkRate;
    // The rate is in blinks per second, with the caret on for the first half of each: at rate 2 it
    // shows for 0.25 s and hides for 0.25 s. A rate of 0 or less keeps it steady.
    bool caretOn = rate <= 0 || std::fmod(time_ * rate, 1.0) < 0.5;
    if (editing && caretOn) {
        float x = textX + caretX, y = blockTop;
        if (input.multiLine) {
            // The caret sits where the text before it ends, laid out the same way.
            caretLayout_.BuildPlain(fonts_, Prefix(displayed, input.CaretPosition()), style);
            x = inner.min.x + caretLayout_.LastLineWidth();
            // A prefix that lays out to three lines puts the caret two line heights below the top
            // of the block.
            y = blockTop + float(caretLayout_.LineCount() - 1) * lineHeight;
        }
        Color caret = input.customCaretColor ? input.caretColor : input.textColor;
        // Never thinner than a pixel, so the caret does not vanish at small scales.
        float w = std::max(1.0f, float(input.caretWidth) * u);
        list_->AddRectFilled({x, y + lineHeight * 0.1f}, {x + w, y + lineHeight * 0.9f},
                             ToImU32(caret));
    }
    PopClip();
}

void UiRenderer::DrawToggle(const Toggle& toggle, const Box& box, const Context& ctx) {
    const float u = box.units;
    ImVec2 size = box.Size();
    // The mark sits centred in a strip at the left, at most 60 units wide. With u = 1, a 200 by 50
    // toggle gets a 40 pixel mark inset by 10 and 5; one 30 wide and 50 high gets a 30 pixel mark
    // with no inset from the left.
    float area = std::min(60 * u, size.x);
    float side = std::min({40 * u, size.y, area});
    ImVec2 min(box.min.x + (area - side) * 0.5f, box.min.y + (size.y - side) * 0.5f);
    ImVec2 max(min.x + side, min.y + side);
    Color tint = toggle.CurrentTint();
    float alpha = TextAlpha(ctx);
    // Belonging to a group is what makes the mark round instead of square.
    bool radio = toggle.Group() != nullptr;
    if (radio) {
        ImVec2 c((min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f);
        list_->AddCircleFilled(c, side * 0.5f, ToImU32(theme::kField * tint, alpha), 32);
        list_->AddCircle(c, side * 0.5f, ToImU32(theme::kFieldBorder, alpha), 32, 2 * u);
        if (toggle.IsOn()) {
            list_->AddCircleFilled(c, side * 0.32f, ToImU32(theme::kAccent, alpha), 32);
            list_->AddCircle(c, side * 0.32f, ToImU32(toggle.checkColor, alpha), 32, 1.5f * u);
        }
    } else {
        float r = Rounding(8 * u, {side, side});
        Color fill = toggle.IsOn() ? theme::kAccent : theme::kField;
        list_->AddRectFilled(min, max, ToImU32(fill * tint, alpha), r);
        list_->AddRect(min, max,
                       ToImU32(toggle.IsOn() ? theme::kAccent : theme::kFieldBorder, alpha), r, 0,
                       2 * u);
        if (toggle.IsOn()) DrawCheckMark(*list_, min, side, ToImU32(toggle.checkColor, alpha));
    }
}

void UiRenderer::DrawDropdown(Dropdown& dropdown, const Box& box, const Context& ctx) {
    const float u = box.units;
    ImVec2 size = box.Size();
    float rounding = Rounding(theme::kControlRounding * u, size);
    if (!uiwalk::HasOwnGraphic(dropdown)) {
        list_->AddRectFilled(box.min, box.max, ToImU32(theme::kField * dropdown.CurrentTint()),
                             rounding);
        list_->AddRect(box.min, box.max, ToImU32(theme::kFieldBorder), rounding, 0,
                       theme::kFieldBorderWidth * u);
    }
    const float pad = theme::kFieldPadding * u;
    const float arrow = 36 * u;
    // The caption ends where the arrow's strip begins and is clipped there, so a long option
    // cannot run under the arrow.
    Box caption{{box.min.x + pad, box.min.y}, {box.max.x - arrow, box.max.y}, u};
    TextLayout::Style style;
    style.pixelSize = float(dropdown.ShownFontSize()) * u;
    style.color = ToImU32(dropdown.textColor);
    style.alpha = TextAlpha(ctx);
    const std::string text = dropdown.CaptionText();
    layout_.BuildPlain(fonts_, text, style);
    PushClip(Intersect(ctx.clip, caption.min, caption.max));
    layout_.Draw(*list_, caption.min, caption.Size(), Alignment::MiddleLeft);
    PopClip();

    float cx = box.max.x - arrow * 0.6f, cy = (box.min.y + box.max.y) * 0.5f, h = 7 * u;
    ImU32 arrowColor = ToImU32(dropdown.textColor, style.alpha);
    // With y growing downwards, the tip at cy - h * 0.7 points up while the list is open and the
    // other one points down while it is closed.
    if (dropdown.IsExpanded())
        list_->AddTriangleFilled({cx - h, cy + h * 0.5f}, {cx + h, cy + h * 0.5f},
                                 {cx, cy - h * 0.7f}, arrowColor);
    else
        list_->AddTriangleFilled({cx - h, cy - h * 0.5f}, {cx + h, cy - h * 0.5f},
                                 {cx, cy + h * 0.7f}, arrowColor);
}

// Positions and visible rows come ready from the hit list, so the rows drawn match the ones the
// pointer reaches. The options are indexed without a check, which requires hits to be built after
// the last change to them.
void UiRenderer::DrawOpenLists(const UiHitList& hits, ImVec2 pointer) {
    for (const UiHitList::OpenList& open : hits.OpenLists()) {
        Dropdown& dropdown = *open.dropdown;
        const float u = open.control.units;
        ImVec2 min(open.list.min.x, open.list.min.y), max(open.list.max.x, open.list.max.y);
        float rounding = Rounding(theme::kControlRounding * u, {max.x - min.x, max.y - min.y});
        // The shadow is shifted 3 units right and 5 down, and goes first so that the list covers
        // the rest of it.
        list_->AddRectFilled({min.x + 3 * u, min.y + 5 * u}, {max.x + 3 * u, max.y + 5 * u},
                             IM_COL32(0, 0, 0, 90), rounding);
        list_->AddRectFilled(min, max, ToImU32(theme::kListBackground), rounding);

        TextLayout::Style style;
        style.pixelSize = float(dropdown.ShownFontSize()) * u;
        style.color = ToImU32(dropdown.textColor);
        const float rowHeight = open.rowHeight;
        const auto& options = dropdown.Options();
        for (int r = 0; r < open.rows; ++r) {
            const int i = open.first + r;
            ImVec2 rowMin(min.x, open.top + rowHeight * float(r)),
                rowMax(max.x, rowMin.y + rowHeight);
            // The far edges are excluded, so a pointer on the line between two rows lights just
            // the lower one.
            bool hovered = pointer.x >= rowMin.x && pointer.x < rowMax.x && pointer.y >= rowMin.y &&
                           pointer.y < rowMax.y;
            if (hovered) list_->AddRectFilled(rowMin, rowMax, ToImU32(theme::kListHover));
            // The rows leave this room whether ticked or not, which keeps captions in line. The
            // tick takes 24 units starting at 8, so it ends 8 before the caption.
            float check = 40 * u;
            if (i == dropdown.Value())
                DrawCheckMark(*list_, {rowMin.x + 8 * u, rowMin.y + (rowHeight - 24 * u) * 0.5f},
                              24 * u, ToImU32(dropdown.textColor));
            layout_.BuildPlain(fonts_, options[size_t(i)].text, style);
            layout_.Draw(*list_, {rowMin.x + check, rowMin.y},
                         {rowMax.x - rowMin.x - check, rowHeight}, Alignment::MiddleLeft);
        }
        if (open.rows < int(options.size())) {
            // Where the rows shown lie in the whole list, as a scroll view's bar shows it.
            float track = max.y - min.y, n = float(options.size());
            // With 4 of 10 rows shown on a 200 pixel track the thumb is 80, and a first row of 3
            // puts it 120 * 3 / 6 = 60 down. The divisor cannot be 0, because this runs just when
            // some rows are left out.
            float thumb = std::max(24 * u, track * float(open.rows) / n);
            float at = min.y + (track - thumb) * float(open.first) / (n - float(open.rows));
            list_->AddRectFilled({max.x - 8 * u, at}, {max.x - 3 * u, at + thumb},
                                 ToImU32(theme::kFieldBorder), 3 * u);
        }
        // The border comes last so that row highlights do not paint over it.
        list_->AddRect(min, max, ToImU32(theme::kFieldBorder), rounding, 0, 1.5f * u);
    }
}

void UiRenderer::DrawSlider(const Slider& slider, const Box& box, const Context& ctx) {
    ImVec2 size = box.Size();
    bool horizontal = slider.direction == Slider::Direction::LeftToRight ||
                      slider.direction == Slider::Direction::RightToLeft;
    float across = horizontal ? size.y : size.x;
    float radius = slider.showHandle ? across * 0.45f : 0;
    // A horizontal slider 40 pixels high gets a 12 pixel track, never below 4, and a handle of
    // radius 18.
    float thickness = std::max(4.0f, across * 0.3f);
    Vector2f from, to;
    // The track's ends come from the hit list, so the handle is drawn along the same line that the
    // pointer code works with.
    UiHitList::SliderTrack(slider, {{box.min.x, box.min.y}, {box.max.x, box.max.y}, box.units},
                           from, to);
    ImVec2 a(from.x, from.y), b(to.x, to.y);
    float t = slider.NormalizedValue();
    ImVec2 at(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t);
    float half = thickness * 0.5f;
    // The ends may come in either order, so they are sorted first. The bar is then widened by half
    // its thickness across its length, not along it.
    auto bar = [&](ImVec2 p, ImVec2 q, Color color) {
        ImVec2 lo(std::min(p.x, q.x) - (horizontal ? 0 : half),
                  std::min(p.y, q.y) - (horizontal ? half : 0));
        ImVec2 hi(std::max(p.x, q.x) + (horizontal ? 0 : half),
                  std::max(p.y, q.y) + (horizontal ? half : 0));
        list_->AddRectFilled(lo, hi, ToImU32(color, TextAlpha(ctx)), half);
    };
    Color tint = slider.CurrentTint();
    // The full track goes first, the filled part over it and the handle on top.
    bar(a, b, slider.backgroundColor);
    bar(a, at, slider.fillColor * tint);
    if (slider.showHandle) {
        list_->AddCircleFilled(at, radius, ToImU32(Color::White() * tint, TextAlpha(ctx)), 32);
        list_->AddCircle(at, radius, ToImU32(theme::kAccent, TextAlpha(ctx)), 32, 2 * box.units);
    }
}

// Has no fade for disabled controls: the control's state shows through its tint alone.
void UiRenderer::DrawDefaultButton(const Selectable& control, const Box& box) {
    float rounding = Rounding(theme::kControlRounding * box.units, box.Size());
    list_->AddRectFilled(box.min, box.max, ToImU32(theme::kAccent * control.CurrentTint()),
                         rounding);
}

void UiRenderer::DrawScrollbar(const ScrollView& view, const Context& ctx) {
    if (!view.vertical) return;
    Vector2f content = view.ContentSize(), shown = view.ViewportSize();
    // Half a unit of slack keeps rounding in the layout from showing a bar for content that fits.
    // The second test keeps the division below away from zero.
    if (content.y <= shown.y + 0.5f || content.y <= 0) return;
    const RectTransform* viewport = view.viewport.Get();
    // A view without a viewport of its own uses its own rectangle as the track.
    if (!viewport) viewport = RectTransform::Of(view.GetGameObject());
    if (!viewport) return;
    Box box = ToBox(*viewport, ctx);
    float u = box.units;
    float trackHeight = box.Size().y;
    // The thumb has the share of the track that the viewport has of the content: 300 shown of 1200
    // on a 300 pixel track gives 75, but at least 24 units so it stays visible.
    float thumb = std::max(24 * u, trackHeight * shown.y / content.y);
    // A normalized position of 1 is the top of the content and 0 the bottom, the reverse of pixel
    // y.
    float top = box.min.y + (trackHeight - thumb) * (1 - view.VerticalNormalizedPosition());
    list_->AddRectFilled({box.max.x - 8 * u, top}, {box.max.x - 3 * u, top + thumb},
                         ToImU32(theme::kScrollbar), 3 * u);
}

}  // namespace engine
