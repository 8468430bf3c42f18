// Scroll position as content offset against the viewport, in canvas space.
#include "engine/ui/ScrollView.h"

#include <algorithm>

#include "engine/scene/GameObject.h"

namespace engine {
namespace {
// Reads and sets the scroll position by comparing the content's rectangle with the viewport's,
// both in canvas space. No position is stored: NormalizedPosition derives it from where the
// content lies, and SetAxis moves the content's anchoredPosition to match a wanted value. The
// public setters and MoveContent note the position first, move the axes, then let Moved raise the
// event once if the position differs.
float Axis(Vector2f v, int axis) {
    return axis == 0 ? v.x : v.y;
}
}  // namespace

RectTransform* ScrollView::View() const {
    if (auto* v = viewport.Get()) return v;
    return RectTransform::Of(GetGameObject());
}

Vector2f ScrollView::ContentSize() const {
    auto* c = content.Get();
    return c ? c->CanvasRect().Size() : Vector2f{};
}

Vector2f ScrollView::ViewportSize() const {
    auto* v = View();
    return v ? v->CanvasRect().Size() : Vector2f{};
}

Vector2f ScrollView::NormalizedPosition() const {
    auto* c = content.Get();
    auto* v = View();
    // Left and top, also the answer for an axis whose content fits.
    if (!c || !v) return {0, 1};
    UiRect cr = c->CanvasRect(), vr = v->CanvasRect();
    Vector2f out{0, 1};
    float hidden = cr.width - vr.width;
    if (hidden > 0.001f) out.x = std::clamp((vr.x - cr.x) / hidden, 0.0f, 1.0f);
    hidden = cr.height - vr.height;
    // Content 300 high at y -150 in a viewport 100 high at y 0 hides 200, so the position is 150 /
    // 200 = 0.75; 1 is the top and 0 the bottom.
    if (hidden > 0.001f) out.y = std::clamp((vr.y - cr.y) / hidden, 0.0f, 1.0f);
    return out;
}

void ScrollView::SetAxis(int axis, float value) {
    auto* c = content.Get();
    auto* v = View();
    if (!c || !v) return;
    value = std::clamp(value, 0.0f, 1.0f);
    UiRect cr = c->CanvasRect(), vr = v->CanvasRect();
    float hidden = Axis(cr.Size(), axis) - Axis(vr.Size(), axis);
    float contentMin = Axis(cr.Min(), axis), viewMin = Axis(vr.Min(), axis);
    float wanted;
    if (hidden <= 0) {
        // Content that fits sits at the viewport's top (vertical) or left (horizontal).
        wanted = axis == 1 ? viewMin + Axis(vr.Size(), 1) - Axis(cr.Size(), 1) : viewMin;
    } else {
        wanted = viewMin - value * hidden;
    }
    // The distance is in canvas units but anchoredPosition is in the parent's space: under a
    // parent scale of 2, a canvas move of 30 is 15 here.
    Vector2f scale = c->ParentRect() ? c->ParentRect()->CanvasScale() : Vector2f{1, 1};
    float s = Axis(scale, axis);
    // A parent scaled to zero has no usable conversion, so the content stays put.
    if (s == 0) return;
    float move = (wanted - contentMin) / s;
    if (axis == 0)
        c->anchoredPosition.x += move;
    else
        c->anchoredPosition.y += move;
}

void ScrollView::Moved(Vector2f before) {
    Vector2f now = NormalizedPosition();
    if (!(now == before)) onValueChanged.Invoke(now);
}

void ScrollView::SetNormalizedPosition(Vector2f p) {
    Vector2f before = NormalizedPosition();
    SetAxis(0, p.x);
    SetAxis(1, p.y);
    Moved(before);
}

void ScrollView::SetVerticalNormalizedPosition(float v) {
    Vector2f before = NormalizedPosition();
    SetAxis(1, v);
    Moved(before);
}

void ScrollView::SetHorizontalNormalizedPosition(float h) {
    Vector2f before = NormalizedPosition();
    SetAxis(0, h);
    Moved(before);
}

// Takes canvas units. SetAxis clamps the result, so a move past either end stops there.
void ScrollView::MoveContent(Vector2f delta) {
    auto* c = content.Get();
    auto* v = View();
    if (!c || !v) return;
    UiRect cr = c->CanvasRect(), vr = v->CanvasRect();
    Vector2f p = NormalizedPosition(), before = p;
    // Moving the content up by d shows what lies lower: the position falls by d / hidden.
    float hiddenX = cr.width - vr.width, hiddenY = cr.height - vr.height;
    // The horizontal and vertical switches limit this path only; the position setters ignore them.
    if (horizontal && hiddenX > 0) SetAxis(0, p.x - delta.x / hiddenX);
    // With 200 hidden, moving up by 50 lowers the position by 0.25.
    if (vertical && hiddenY > 0) SetAxis(1, p.y - delta.y / hiddenY);
    Moved(before);
}

void ScrollView::Scroll(Vector2f steps) {
    // The wheel moves the content against the step: a step up brings the top into view.
    MoveContent({steps.x * scrollSensitivity, -steps.y * scrollSensitivity});
}

void ScrollView::Drag(Vector2f delta) {
    MoveContent(delta);
}

}  // namespace engine
