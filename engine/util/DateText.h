// Dates as every screen shows them: day/month/year and the time to the minute
// ("02/01/2027 18:00"). One format, so a screen never shows 02-01-2027 beside 2027-01-02.
#pragma once
#include <string>
#include <string_view>

#include "engine/core/LocalDateTime.h"

namespace engine {

std::string FormatDateTimePt(const LocalDateTime& t);
// The same, appended to `out` (a label refreshed every second reuses its buffer).
void AppendDateTimePt(std::string& out, const LocalDateTime& t);
// A date the server wrote ("2027-01-02 18:00:00"): "-" when blank, the screen's format when it
// reads as a date, otherwise the text as received.
std::string FormatDateTimeTextPt(std::string_view text);

}  // namespace engine
