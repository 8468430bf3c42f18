// Dates for the screen.
#include "engine/util/DateText.h"

#include <cstdio>

#include "engine/util/DateParse.h"
#include "engine/util/Text.h"

namespace engine {

std::string FormatDateTimePt(const LocalDateTime& t) {
    char out[40];
    std::snprintf(out, sizeof out, "%02d/%02d/%04d %02d:%02d", t.day, t.month, t.year, t.hour,
                  t.minute);
    return out;
}

std::string FormatDateTimeTextPt(std::string_view text) {
    if (IsBlank(text)) return "-";
    auto t = ParseLocalDateTime(text);
    return t ? FormatDateTimePt(*t) : std::string(text);
}

}  // namespace engine
