// Rectangle geometry: anchors, pivot and offsets resolved against the parent's rectangle.
#include "engine/ui/RectTransform.h"

#include <algorithm>

#include "engine/ui/Canvas.h"

namespace engine {
namespace {
// Turns anchors, pivot, anchoredPosition and sizeDelta into rectangles, and back again when a size
// or an edge is set. Nothing resolved is cached: RectInParent asks for the parent's size, which
// resolves the parent in turn, up to a canvas or the screen. ToCanvas and CanvasScale climb the
// same chain through ParentRect to apply scales.
Vector2f Mul(Vector2f a, Vector2f b) {
    return {a.x * b.x, a.y * b.y};
}
}  // namespace

// For example, in a parent 400 wide with anchors 0 and 1, pivot 0.5, sizeDelta -20 and no offset,
// the span is 400, the size 380 and the pivot sits at 200, so the left edge is at 10.
UiRect RectTransform::RectInParent() const {
    if (auto* canvas = GetGameObject().GetComponent<Canvas>()) {
        Vector2f s = canvas->Size();
        return {0, 0, s.x, s.y};
    }
    Vector2f parent = ParentSize();
    Vector2f lo = Mul(anchorMin, parent), hi = Mul(anchorMax, parent);
    Vector2f span = hi - lo;
    Vector2f size = span + sizeDelta;
    Vector2f pivotAt = lo + Mul(span, pivot) + anchoredPosition;
    Vector2f min = pivotAt - Mul(size, pivot);
    return {min.x, min.y, size.x, size.y};
}

// The inverse of the size step in RectInParent. It holds for the parent's present size: with
// stretched anchors, a later change of the parent changes this size too.
void RectTransform::SetSize(Vector2f size) {
    Vector2f span = Mul(anchorMax - anchorMin, ParentSize());
    sizeDelta = size - span;
}

void RectTransform::SetWidth(float width) {
    SetSize({width, Size().y});
}
void RectTransform::SetHeight(float height) {
    SetSize({Size().x, height});
}

void RectTransform::Place(Vector2f anchor, Vector2f position, Vector2f size, Vector2f pivotAt) {
    anchorMin = anchorMax = anchor;
    pivot = pivotAt;
    anchoredPosition = position;
    sizeDelta = size;
}

// The pivot is kept; the offset setters shift anchoredPosition to suit it.
void RectTransform::Stretch(float left, float bottom, float right, float top) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    anchoredPosition = {};
    sizeDelta = {};
    SetOffsetMin({left, bottom});
    SetOffsetMax({-right, -top});
}

void RectTransform::StretchTop(float height, float left, float right) {
    anchorMin = {0, 1};
    anchorMax = {1, 1};
    pivot = {0.5f, 1};
    // Margins of 10 and 30 in a parent 400 wide give a width of 360 centred at 190, so the edges
    // are at 10 and 370.
    anchoredPosition = {(left - right) / 2, 0};
    sizeDelta = {-(left + right), height};
}

Vector2f RectTransform::OffsetMin() const {
    return anchoredPosition - Mul(sizeDelta, pivot);
}

Vector2f RectTransform::OffsetMax() const {
    return anchoredPosition + Mul(sizeDelta, Vector2f{1, 1} - pivot);
}

// Moves the lower-left corner only: the size shrinks by the offset and the pivot moves by the
// share that leaves OffsetMax unchanged. SetOffsetMax mirrors this.
void RectTransform::SetOffsetMin(Vector2f v) {
    Vector2f offset = v - OffsetMin();
    sizeDelta -= offset;
    anchoredPosition += Mul(offset, Vector2f{1, 1} - pivot);
}

void RectTransform::SetOffsetMax(Vector2f v) {
    Vector2f offset = v - OffsetMax();
    sizeDelta += offset;
    anchoredPosition += Mul(offset, pivot);
}

RectTransform* RectTransform::ParentRect() const {
    if (GetGameObject().GetComponent<Canvas>()) return nullptr;
    GameObject* parent = GetGameObject().Parent();
    return parent ? Of(*parent) : nullptr;
}

// A parent object without a RectTransform ends the chain, so the nearest canvas, then the screen,
// stands in for it.
Vector2f RectTransform::ParentSize() const {
    if (auto* parent = ParentRect()) return parent->Size();
    if (auto* canvas = RootCanvas()) return canvas->Size();
    return Canvas::ScreenSize();
}

// Stops at the nearest canvas, beginning with this object itself.
Canvas* RectTransform::RootCanvas() const {
    for (const GameObject* o = &GetGameObject(); o; o = o->Parent())
        if (auto* canvas = o->GetComponent<Canvas>()) return canvas;
    return nullptr;
}

Vector2f RectTransform::LocalScale() const {
    const auto& s = GetTransform().localScale;
    return {s.x, s.y};
}

Vector2f RectTransform::ToCanvas(Vector2f point) const {
    for (const RectTransform* r = this; r;) {
        // Returns before using the canvas object's own scale, which is not part of canvas space.
        if (r->GetGameObject().GetComponent<Canvas>()) return point;
        UiRect rect = r->RectInParent();
        Vector2f pivotLocal = Mul(rect.Size(), r->pivot);
        point = rect.Min() + pivotLocal + Mul(point - pivotLocal, r->LocalScale());
        r = r->ParentRect();
    }
    return point;
}

UiRect RectTransform::CanvasRect() const {
    Vector2f a = ToCanvas({0, 0}), b = ToCanvas(Size());
    // A negative scale swaps the corners, so they are sorted to keep width and height from going
    // negative.
    Vector2f lo{std::min(a.x, b.x), std::min(a.y, b.y)}, hi{std::max(a.x, b.x), std::max(a.y, b.y)};
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

Vector2f RectTransform::CanvasScale() const {
    Vector2f s{1, 1};
    for (const RectTransform* r = this; r && !r->GetGameObject().GetComponent<Canvas>();
         r = r->ParentRect())
        s = Mul(s, r->LocalScale());
    return s;
}

}  // namespace engine
