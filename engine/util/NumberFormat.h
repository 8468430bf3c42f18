// Decimal numbers as a European Portuguese screen shows them: a fixed number of decimals after a
// decimal comma, no thousands grouping ("2,50", "1500,00").
#pragma once
#include <string>

namespace engine {

// `value` with exactly `decimals` digits after the comma. The value is first taken to its
// type's significant digits (7 for float, 15 for double), then rounded half away from zero
// (2.675 -> "2,68"), so a price that reads 2.675 prints as a person expects. A value that rounds
// to zero prints without a sign; NaN and infinities print as "NaN", "∞" and "-∞".
std::string FormatDecimalPt(double value, int decimals);
std::string FormatDecimalPt(float value, int decimals);

}  // namespace engine
