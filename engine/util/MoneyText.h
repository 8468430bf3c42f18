// Money as every screen shows it: euros with two decimals after a decimal comma, a space and the
// euro sign ("10,00 €"). One format, so a price never reads "10.00€" beside "10,00 €".
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace engine {

std::string FormatEuros(double value);
// An amount the server wrote as text ("10.00", "2.5"), read with invariant rules; nothing when
// the text is blank or not a number.
std::optional<std::string> FormatEurosText(std::string_view text);

}  // namespace engine
