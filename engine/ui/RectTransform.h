// UI rectangles: where a widget sits inside its parent's rectangle, in reference pixels (canvas
// units) with the y axis pointing up. Anchors are fractions of the parent's rectangle; the pivot
// is a fraction of this one; anchoredPosition moves the pivot from the anchors' reference point;
// sizeDelta is the size beyond the anchors' span. A canvas object's rectangle is the canvas.
// The object's Transform localScale (x, y) scales the rectangle and its children about the pivot.
#pragma once
#include "engine/input/Vector2f.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace engine {

class Canvas;

struct UiRect {
    float x = 0, y = 0, width = 0, height = 0;  // x, y: the lower-left corner

    Vector2f Min() const { return {x, y}; }
    Vector2f Max() const { return {x + width, y + height}; }
    Vector2f Size() const { return {width, height}; }
    Vector2f Center() const { return {x + width / 2, y + height / 2}; }
    bool Contains(Vector2f p) const {
        return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height;
    }
    bool operator==(const UiRect&) const = default;
};

class RectTransform : public Component {
public:
    Vector2f anchorMin{0.5f, 0.5f};
    Vector2f anchorMax{0.5f, 0.5f};
    Vector2f pivot{0.5f, 0.5f};
    Vector2f anchoredPosition;
    Vector2f sizeDelta{100, 100};

    // The object's RectTransform, or nullptr.
    static RectTransform* Of(const GameObject& object) {
        return object.GetComponent<RectTransform>();
    }

    // The rectangle in the parent's rectangle space (origin at the parent rectangle's lower-left
    // corner), before this object's scale.
    UiRect RectInParent() const;
    Vector2f Size() const { return RectInParent().Size(); }
    // Sets sizeDelta so the rectangle gets this size with the current anchors.
    void SetSize(Vector2f size);
    void SetWidth(float width);
    void SetHeight(float height);
    // Anchors and pivot at one point of the parent, the rectangle `size` big with its pivot
    // `position` away from it.
    void Place(Vector2f anchor, Vector2f position, Vector2f size, Vector2f pivotAt = {0.5f, 0.5f});
    // Anchors at the parent's corners, edges inset by the given margins (the parent's whole
    // rectangle when all are 0).
    void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);
    // Across the parent's whole width at its top, `height` tall, pivot at the top centre.
    void StretchTop(float height, float left = 0, float right = 0);

    // The lower-left and upper-right corners relative to the anchors (the platform's offsets).
    Vector2f OffsetMin() const;
    Vector2f OffsetMax() const;
    void SetOffsetMin(Vector2f offset);
    void SetOffsetMax(Vector2f offset);

    // The RectTransform this one is placed in (nullptr for a canvas or a top-level rectangle,
    // which is placed on the screen).
    RectTransform* ParentRect() const;
    Vector2f ParentSize() const;
    Canvas* RootCanvas() const;
    Vector2f LocalScale() const;
    // The rectangle in canvas space, every scale on the way applied.
    UiRect CanvasRect() const;
    // A point given relative to this rectangle's lower-left corner, in canvas space.
    Vector2f ToCanvas(Vector2f pointInRect) const;
    // The scale from this rectangle's space to canvas space.
    Vector2f CanvasScale() const;
};

}  // namespace engine
