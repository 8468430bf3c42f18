// A plain scanner that copies the accepted characters into a clean number text, converted in the
// C locale whatever locale the process runs in.
#include "engine/util/NumberParse.h"

#include <locale.h>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <string>

namespace engine {
namespace {
bool IsWhite(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
}  // namespace

std::optional<double> ParseInvariantNumber(std::string_view text) {
    size_t i = 0, end = text.size();
    while (i < end && IsWhite(text[i])) ++i;
    while (end > i && IsWhite(text[end - 1])) --end;

    std::string clean;
    if (i < end && (text[i] == '+' || text[i] == '-')) {
        if (text[i] == '-') clean += '-';
        ++i;
    }
    bool digits = false, point = false;
    for (; i < end; ++i) {
        char c = text[i];
        if (IsDigit(c)) {
            clean += c;
            digits = true;
        } else if (c == '.' && !point) {
            clean += c;
            point = true;
        } else if (c == ',' && digits && !point) {
            continue;
        } else {
            break;
        }
    }
    if (!digits) return std::nullopt;

    if (i < end && (text[i] == 'e' || text[i] == 'E')) {
        size_t j = i + 1;
        std::string exponent = "e";
        if (j < end && (text[j] == '+' || text[j] == '-')) {
            exponent += text[j++];
        }
        if (j < end && IsDigit(text[j])) {
            while (j < end && IsDigit(text[j])) exponent += text[j++];
            clean += exponent;
            i = j;
        }
    }
    if (i != end) return std::nullopt;

    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(0));
    char* stop = nullptr;
    double value = strtod_l(clean.c_str(), &stop, cLocale);
    // An overflow comes back as an infinity (unreadable); an underflow as (nearly) zero, which
    // reads.
    if (stop != clean.c_str() + clean.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

}  // namespace engine
