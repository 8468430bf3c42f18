// Slider range and value.
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Changes of value go through Set, which drops NaN, clamps, rounds when whole numbers are on, and
// raises onValueChanged only when asked to and the value really changed.
void Slider::SetRange(float minValue, float maxValue) {
    min_ = minValue;
    max_ = std::max(minValue, maxValue);
    Set(value_, true);
}

void Slider::SetWholeNumbers(bool whole) {
    whole_ = whole;
    Set(value_, true);
}

void Slider::Set(float v, bool notify) {
    if (std::isnan(v)) return;
    v = std::clamp(v, min_, max_);
    if (whole_) v = std::round(v);
    if (v == value_) return;
    value_ = v;
    if (notify) onValueChanged.Invoke(value_);
}

float Slider::NormalizedValue() const {
    if (max_ - min_ <= 0) return 0;
    return (value_ - min_) / (max_ - min_);
}

void Slider::SetNormalizedValue(float t) {
    // With a range of 10 to 20, a t of 0.25 gives 12.5, which Set rounds to 13 with whole numbers.
    SetValue(min_ + (max_ - min_) * std::clamp(t, 0.0f, 1.0f));
}

bool Slider::DragTo(float t) {
    if (!IsInteractable()) return false;
    Select();
    SetNormalizedValue(t);
    return true;
}

}  // namespace engine
