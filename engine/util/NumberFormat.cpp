// Fixed-decimal formatting over the value's significant digits, rounded on the decimal digits.
#include "engine/util/NumberFormat.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace engine {
namespace {

std::string Format(double value, int decimals, int significant) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-∞" : "∞";
    if (decimals < 0) decimals = 0;

    // The significant digits and the decimal exponent: |value| = d.ddd... x 10^exponent.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*e", significant - 1, std::fabs(value));
    std::string digits;
    const char* p = buf;
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9') digits += *p;
    int exponent = *p == 'e' ? std::atoi(p + 1) : 0;

    // Keep the digits down to the last decimal shown; the first dropped digit rounds.
    int keep = exponent + 1 + decimals;
    std::string kept;
    if (keep > 0) {
        kept = digits.substr(0, size_t(std::min<int>(keep, int(digits.size()))));
        if (keep > int(digits.size())) kept.append(size_t(keep) - digits.size(), '0');
    }
    bool roundUp = keep >= 0 && keep < int(digits.size()) && digits[size_t(keep)] >= '5';
    if (roundUp) {
        int i = int(kept.size()) - 1;
        for (; i >= 0 && kept[size_t(i)] == '9'; --i) kept[size_t(i)] = '0';
        if (i >= 0)
            ++kept[size_t(i)];
        else
            kept.insert(kept.begin(), '1');
    }

    if (kept.size() < size_t(decimals) + 1) kept.insert(0, size_t(decimals) + 1 - kept.size(), '0');
    bool zero = kept.find_first_not_of('0') == std::string::npos;
    std::string out = value < 0 && !zero ? "-" : "";
    out += kept.substr(0, kept.size() - size_t(decimals));
    if (decimals > 0) {
        out += ',';
        out += kept.substr(kept.size() - size_t(decimals));
    }
    return out;
}

}  // namespace

std::string FormatDecimalPt(double value, int decimals) {
    return Format(value, decimals, 15);
}
std::string FormatDecimalPt(float value, int decimals) {
    return Format(value, decimals, 7);
}

}  // namespace engine
