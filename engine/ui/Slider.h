// A value between minValue and maxValue (whole numbers optionally), shown as a filled bar.
// SetValue is code's call; DragTo is a person's.
#pragma once
#include "engine/ui/Selectable.h"

namespace engine {

class Slider : public Selectable {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    Direction direction = Direction::LeftToRight;
    UiEvent<float> onValueChanged;
    // Looks: the bar's background and fill, and whether a handle is drawn.
    Color backgroundColor{0.2f, 0.2f, 0.2f, 1};
    Color fillColor{1, 1, 1, 1};
    bool showHandle = true;

    float MinValue() const { return min_; }
    float MaxValue() const { return max_; }
    bool WholeNumbers() const { return whole_; }
    // Changes the range (max below min is raised to min); the value is clamped, with its event.
    void SetRange(float minValue, float maxValue);
    void SetWholeNumbers(bool whole);

    float Value() const { return value_; }
    // Sets the value clamped to the range (rounded with whole numbers); onValueChanged when it
    // changed.
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    // 0 at minValue, 1 at maxValue (0 when the range is empty).
    float NormalizedValue() const;
    void SetNormalizedValue(float t);

    // A person drags the handle to fraction `t` of the bar; false when not interactable.
    bool DragTo(float t);

private:
    void Set(float v, bool notify);
    float min_ = 0, max_ = 1, value_ = 0;
    bool whole_ = false;
};

}  // namespace engine
