// The HTTP Date header read as UTC: the three forms a recipient must accept (the preferred
// "Sun, 06 Nov 1994 08:49:37 GMT", the obsolete "Sunday, 06-Nov-94 08:49:37 GMT" and asctime's
// "Sun Nov  6 08:49:37 1994"), to the second; anything else, or a date that does not exist, is
// no date.
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

// Milliseconds since the Unix epoch (whole seconds), or nothing for text that is not a date of
// one of the three forms (white space around it is allowed). The obsolete form's two-digit year
// reads 70-99 as 1970-1999 and 00-69 as 2000-2069; years before 1970 are refused.
std::optional<int64_t> ParseHttpDate(std::string_view text);

}  // namespace engine
