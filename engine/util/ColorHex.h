// A colour as rich text writes it: six upper-case hexadecimal digits, red, green, blue, no alpha
// ("FFD400" for 1, 0.83, 0).
#pragma once
#include <string>

namespace engine {

// Each component is clamped to 0..1, multiplied by 255 and taken to the nearest integer, halves
// to even (0.5 -> 128 from 127.5); NaN counts as 0.
std::string ColorToHex(float r, float g, float b);

}  // namespace engine
