// Permissive culture-invariant reading of a number sent as text by the server (the token price of
// the app configuration, for example).
#pragma once
#include <optional>
#include <string_view>

namespace engine {

// Reads `text` with invariant rules in the most permissive style: "." is the decimal point; ","
// is a thousands separator, accepted anywhere after the first digit and before the point (so
// "2,50" reads as 250 and "1,234.5" as 1234.5); white space around the number (tab to carriage
// return, space), a leading "+" or "-", and an exponent ("1.5e3", "2E-2") are accepted. Nothing
// else may appear. A number too large for a double is unreadable; one too small reads as 0.
std::optional<double> ParseInvariantNumber(std::string_view text);

}  // namespace engine
