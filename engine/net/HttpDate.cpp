// A plain scanner over the Date header's three forms, strict about every field.
#include "engine/net/HttpDate.h"

#include <array>

#include "engine/core/LocalDateTime.h"

namespace engine {
namespace {

// Turns a Date header into UTC milliseconds by trying three fixed layouts in turn with one
// scanner. Each layout function chains small reads with &&, so the first mismatch ends the attempt
// and can leave the scanner partway through the text with some fields already written. The caller
// therefore rewinds and clears the fields before the next attempt. The layouts check spelling and
// digit counts; the ranges are checked once at the end, whichever layout matched.
constexpr std::array<std::string_view, 7> kDays = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
constexpr std::array<std::string_view, 7> kLongDays = {
    "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};
constexpr std::array<std::string_view, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Holds a view rather than a copy, so the text must outlive the scanner. at_ never passes the end
// of the text, which keeps substr in Literal from throwing.
class Scanner {
public:
    explicit Scanner(std::string_view text) : s_(text) {}

    bool Literal(std::string_view word) {
        // Near the end substr gives a shorter piece, which cannot equal the word, so text that is
        // cut short fails here without moving at_.
        if (s_.substr(at_, word.size()) != word) return false;
        at_ += word.size();
        return true;
    }
    // One of `names`, exactly (case included, as the forms write them).
    template <size_t N>
    bool OneOf(const std::array<std::string_view, N>& names, int* index = nullptr) {
        for (size_t i = 0; i < N; ++i)
            if (Literal(names[i])) {
                if (index) *index = int(i);
                return true;
            }
        return false;
    }
    // Exactly `digits` decimal digits.
    bool Number(int digits, int& out) {
        // A failure partway leaves at_ after the digits already read, so the caller has to rewind
        // before trying another form.
        out = 0;
        for (int i = 0; i < digits; ++i) {
            if (at_ >= s_.size() || s_[at_] < '0' || s_[at_] > '9') return false;
            out = out * 10 + (s_[at_++] - '0');
        }
        return true;
    }
    bool Time(int& hour, int& minute, int& second) {
        return Number(2, hour) && Literal(":") && Number(2, minute) && Literal(":") &&
               Number(2, second);
    }
    bool AtEnd() const { return at_ == s_.size(); }
    void Rewind() { at_ = 0; }

private:
    std::string_view s_;
    size_t at_ = 0;
};

struct Fields {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

// "Sun, 06 Nov 1994 08:49:37 GMT"
bool Preferred(Scanner& in, Fields& f) {
    // The weekday must be a known name, but its index is not kept.
    return in.OneOf(kDays) && in.Literal(", ") && in.Number(2, f.day) && in.Literal(" ") &&
           in.OneOf(kMonths, &f.month) && in.Literal(" ") && in.Number(4, f.year) &&
           in.Literal(" ") && in.Time(f.hour, f.minute, f.second) && in.Literal(" GMT") &&
           in.AtEnd();
}

// "Sunday, 06-Nov-94 08:49:37 GMT"
bool Obsolete(Scanner& in, Fields& f) {
    if (!(in.OneOf(kLongDays) && in.Literal(", ") && in.Number(2, f.day) && in.Literal("-") &&
          in.OneOf(kMonths, &f.month) && in.Literal("-") && in.Number(2, f.year) &&
          in.Literal(" ") && in.Time(f.hour, f.minute, f.second) && in.Literal(" GMT") &&
          in.AtEnd()))
        return false;
    // 94 becomes 1994 and 06 becomes 2006; 69 gives 2069 and 70 gives 1970.
    f.year += f.year < 70 ? 2000 : 1900;
    return true;
}

// "Sun Nov  6 08:49:37 1994": the day is padded with a space below 10.
bool Asctime(Scanner& in, Fields& f) {
    if (!(in.OneOf(kDays) && in.Literal(" ") && in.OneOf(kMonths, &f.month) && in.Literal(" ")))
        return false;
    int units = 0;
    // The separator is already consumed, so another space here is the padding: "Nov  6" goes on to
    // read one digit, "Nov 16" reads two.
    if (in.Literal(" ")) {
        if (!in.Number(1, units)) return false;
        f.day = units;
    } else if (!in.Number(2, f.day)) {
        return false;
    }
    return in.Literal(" ") && in.Time(f.hour, f.minute, f.second) && in.Literal(" ") &&
           in.Number(4, f.year) && in.AtEnd();
}

}  // namespace

std::optional<int64_t> ParseHttpDate(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' ||
                             text.back() == '\n'))
        text.remove_suffix(1);
    Scanner in(text);
    Fields f;
    bool read = Preferred(in, f);
    if (!read) {
        in.Rewind();
        f = {};
        read = Obsolete(in, f);
    }
    if (!read) {
        in.Rewind();
        f = {};
        read = Asctime(in, f);
    }
    if (!read) return std::nullopt;
    // The table index counts from 0, so "Nov" is read as 10 and becomes 11 here.
    const int month = f.month + 1;
    // A leap second's 60 is the last second of its minute.
    if (f.year < 1970 || f.day < 1 || f.day > DaysInMonth(f.year, month) || f.hour > 23 ||
        f.minute > 59 || f.second > 60)
        return std::nullopt;
    const int second = f.second == 60 ? 59 : f.second;
    return LocalDateTime{f.year, month, f.day, f.hour, f.minute, second}.ToMillis();
}

}  // namespace engine
