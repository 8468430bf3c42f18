// A plain scanner for the server's date texts.
#include "engine/util/DateParse.h"

#include "engine/util/Text.h"

namespace engine {
namespace {

// A cursor over text it does not own. Peek gives '\0' at the end, so the digit and separator tests
// fail there without bounds checks of their own. A failed Number may already have moved pos, so
// callers give up instead of retrying.
struct Scanner {
    std::string_view text;
    size_t pos = 0;

    bool AtEnd() const { return pos >= text.size(); }
    char Peek() const { return AtEnd() ? '\0' : text[pos]; }
    bool Take(char c) {
        if (Peek() != c) return false;
        ++pos;
        return true;
    }
    // Reads between `minDigits` and `maxDigits` decimal digits.
    bool Number(int minDigits, int maxDigits, int& out) {
        int count = 0;
        out = 0;
        // Stopping at maxDigits leaves a surplus digit for the next step to refuse: in
        // "2026-011-05" the month reads 01 and Take(sep) then meets '1'.
        while (count < maxDigits && Peek() >= '0' && Peek() <= '9') {
            out = out * 10 + (text[pos++] - '0');
            ++count;
        }
        return count >= minDigits;
    }
};

}  // namespace

std::optional<LocalDateTime> ParseLocalDateTime(std::string_view text) {
    Scanner s{Trim(text)};
    LocalDateTime t;
    t.year = t.month = t.day = 0;
    if (!s.Number(4, 4, t.year)) return std::nullopt;
    // Remembered so that the second separator must match the first: "2026-06/01" is unreadable.
    char sep = s.Peek();
    if (sep != '-' && sep != '/') return std::nullopt;
    ++s.pos;
    if (!s.Number(1, 2, t.month) || !s.Take(sep) || !s.Number(1, 2, t.day)) return std::nullopt;

    if (!s.AtEnd()) {
        if (!s.Take('T')) {
            if (s.Peek() != ' ') return std::nullopt;
            while (s.Take(' ')) continue;
        }
        if (!s.Number(1, 2, t.hour) || !s.Take(':') || !s.Number(1, 2, t.minute))
            return std::nullopt;
        if (s.Take(':')) {
            if (!s.Number(1, 2, t.second)) return std::nullopt;
            if (s.Take('.')) {
                int digits = 0, ms = 0;
                while (s.Peek() >= '0' && s.Peek() <= '9') {
                    // Digits past the third are counted but not added, which truncates the
                    // fraction and keeps ms from overflowing: ".9999" gives 999.
                    if (digits < 3) ms = ms * 10 + (s.text[s.pos] - '0');
                    ++digits;
                    ++s.pos;
                }
                if (digits == 0) return std::nullopt;
                // Scales a short fraction to milliseconds: ".5" reads 5 and becomes 500.
                for (int d = digits; d < 3; ++d) ms *= 10;
                t.millisecond = ms;
            }
        }
        if (!s.AtEnd()) return std::nullopt;
    }

    // The scanner checks only digit counts, so month 13 or hour 24 gets this far and is refused
    // here.
    if (!IsValidLocalDateTime(t)) return std::nullopt;
    return t;
}

// The month test comes before DaysInMonth, so short-circuiting ensures that it is called only with
// months 1 to 12.
bool IsValidLocalDateTime(const LocalDateTime& t) {
    return t.year >= 1 && t.year <= 9999 && t.month >= 1 && t.month <= 12 && t.day >= 1 &&
           t.day <= DaysInMonth(t.year, t.month) && t.hour >= 0 && t.hour <= 23 && t.minute >= 0 &&
           t.minute <= 59 && t.second >= 0 && t.second <= 59 && t.millisecond >= 0 &&
           t.millisecond <= 999;
}

LocalDateTime ParseLocalDateTimeOrMin(std::string_view text) {
    return ParseLocalDateTime(text).value_or(MinLocalDateTime());
}

}  // namespace engine
