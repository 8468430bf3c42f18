// A scrolling area: `content` moves inside `viewport` (its own rectangle when unset), clamped so
// it never leaves a gap. The normalised position is 0..1 on each axis: vertical 1 is the top,
// 0 the bottom; horizontal 0 is the left. Content no larger than the viewport reads 1 (vertical)
// and 0 (horizontal). Scroll and Drag are a person's calls (wheel steps, pointer movement).
#pragma once
#include "engine/input/Vector2f.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class ScrollView : public Component {
public:
    Handle<RectTransform> content;
    Handle<RectTransform> viewport;
    bool horizontal = false;
    bool vertical = true;
    // Canvas units per wheel step.
    float scrollSensitivity = 40;
    UiEvent<Vector2f> onValueChanged;

    Vector2f NormalizedPosition() const;
    void SetNormalizedPosition(Vector2f p);
    float VerticalNormalizedPosition() const { return NormalizedPosition().y; }
    void SetVerticalNormalizedPosition(float v);
    float HorizontalNormalizedPosition() const { return NormalizedPosition().x; }
    void SetHorizontalNormalizedPosition(float h);

    Vector2f ContentSize() const;
    Vector2f ViewportSize() const;

    // Wheel steps; y > 0 moves towards the top.
    void Scroll(Vector2f steps);
    // Pointer movement in canvas units while pressed on the content: the content follows it.
    void Drag(Vector2f delta);

private:
    RectTransform* View() const;
    // Moves the content by `delta` canvas units, clamped to its range on the enabled axes.
    void MoveContent(Vector2f delta);
    // Places the content at `value` on one axis (0 horizontal, 1 vertical), without the event.
    void SetAxis(int axis, float value);
    // onValueChanged when the position moved from `before`.
    void Moved(Vector2f before);
};

}  // namespace engine
