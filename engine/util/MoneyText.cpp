// Euros for the screen.
#include "engine/util/MoneyText.h"

#include "engine/util/NumberFormat.h"
#include "engine/util/NumberParse.h"
#include "engine/util/Text.h"

namespace engine {

// Rounding works on decimal digits, so 2.345 reads "2,35 €".
std::string FormatEuros(double value) {
    return FormatDecimalPt(value, 2) + " €";
}

std::optional<std::string> FormatEurosText(std::string_view text) {
    if (IsBlank(text)) return std::nullopt;
    // The point is the decimal mark here and the comma only in the result: "2.5" becomes "2,50 €".
    std::optional<double> value = ParseInvariantNumber(text);
    if (!value) return std::nullopt;
    return FormatEuros(*value);
}

}  // namespace engine
