// Dates for the screen.
#include "engine/util/DateText.h"

#include <cstdio>

#include "engine/util/DateParse.h"
#include "engine/util/Text.h"

namespace engine {

// Day comes first and each part is padded with zeros, so ordinary dates line up.
void AppendDateTimePt(std::string& out, const LocalDateTime& t) {
    char text[40];
    int n = std::snprintf(text, sizeof text, "%02d/%02d/%04d %02d:%02d", t.day, t.month, t.year,
                          t.hour, t.minute);
    out.append(text, size_t(n > 0 ? n : 0));
}

std::string FormatDateTimePt(const LocalDateTime& t) {
    std::string out;
    AppendDateTimePt(out, t);
    return out;
}

std::string FormatDateTimeTextPt(std::string_view text) {
    // Tested before parsing, because a blank text is no date either and would otherwise come back
    // as it is.
    if (IsBlank(text)) return "-";
    auto t = ParseLocalDateTime(text);
    // A date without a time shows midnight: "2027-01-02" becomes "02/01/2027 00:00".
    return t ? FormatDateTimePt(*t) : std::string(text);
}

}  // namespace engine
