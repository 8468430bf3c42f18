// Plain text helpers for outside input.
#include "server/core/Text.h"

#include <charconv>
#include <cstdio>

namespace agente::server {

namespace {
// Stateless helpers that trim, check, convert and escape text. They work on bytes with explicit
// ASCII ranges, so the process locale has no effect and the bytes of multi-byte UTF-8 characters
// pass through trimming and case changes untouched. The number parsers return nullopt for
// malformed input rather than a partial value.
bool IsSpace(unsigned char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

std::string Text::Trim(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && IsSpace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && IsSpace(static_cast<unsigned char>(s[e - 1]))) --e;
    return std::string(s.substr(b, e - b));
}

// A '%' without two hex digits after it is kept as it stands: "100%" stays "100%", while "a%20b"
// becomes "a b". The output is not decoded again, so "%2541" gives "%41".
std::string Text::PercentDecode(std::string_view text, bool plusIsSpace) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '%' && i + 2 < text.size()) {
            int hi = HexValue(text[i + 1]), lo = HexValue(text[i + 2]);
            if (hi >= 0 && lo >= 0) {
                out += static_cast<char>(hi * 16 + lo);
                i += 2;
                continue;
            }
        }
        out += (plusIsSpace && c == '+') ? ' ' : c;
    }
    return out;
}

// Returns a view into the caller's text, so it must not outlive that text. Unlike Trim, it leaves
// line breaks in place.
std::string_view Text::TrimBlanks(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

bool Text::IsBlank(std::string_view s) {
    for (char c : s)
        if (!IsSpace(static_cast<unsigned char>(c))) return false;
    return true;
}

std::string Text::AsciiLower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::string Text::AsciiUpper(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

bool Text::IsValidUtf8(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // A zero byte is valid UTF-8 but is refused here.
        if (c == 0) return false;
        if (c < 0x80) {
            ++i;
            continue;
        }
        int extra = 0;
        uint32_t cp = 0;
        // The high bits of the lead byte tell how many continuation bytes follow, and its low bits
        // start the code point. A stray continuation byte matches none of the patterns and is
        // refused.
        if ((c & 0xE0) == 0xC0) {
            extra = 1;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        // The last continuation byte must lie inside the text, so a character cut off at the end
        // is refused before it is read.
        if (i + extra >= s.size()) return false;
        for (int k = 1; k <= extra; ++k) {
            unsigned char d = static_cast<unsigned char>(s[i + k]);
            if ((d & 0xC0) != 0x80) return false;
            // Each continuation byte adds six bits: C3 A9 starts with 3 and gives 3 * 64 + 41 =
            // 233, which is U+00E9.
            cp = (cp << 6) | (d & 0x3F);
        }
        // Refuses characters written in more bytes than they need (C0 80 would be zero),
        // surrogates, and values past the end of Unicode.
        if ((extra == 1 && cp < 0x80) || (extra == 2 && cp < 0x800) ||
            (extra == 3 && cp < 0x10000) || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += extra + 1;
    }
    return true;
}

// Counts the bytes that are not continuation bytes, which equals the number of code points when
// the text is valid UTF-8.
size_t Text::Utf8Length(std::string_view s) {
    size_t n = 0;
    for (char c : s)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    return n;
}

std::string Text::Utf8Truncate(std::string_view s, size_t maxPoints) {
    size_t points = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
            // Cuts just before the byte that would start one point too many, so a character is
            // never split. With maxPoints 1, C3 A9 61 keeps its first two bytes.
            if (points == maxPoints) return std::string(s.substr(0, i));
            ++points;
        }
    }
    return std::string(s);
}

std::optional<int64_t> Text::ParseInt(std::string_view s) {
    // Twenty characters hold the longest 64-bit value, a minus sign and 19 digits. Leading zeros
    // count towards the limit.
    if (s.empty() || s.size() > 20) return std::nullopt;
    size_t i = s[0] == '-' ? 1 : 0;
    if (i == s.size()) return std::nullopt;
    for (size_t k = i; k < s.size(); ++k)
        if (s[k] < '0' || s[k] > '9') return std::nullopt;
    // A number beyond the 64-bit range is refused as malformed, never wrapped.
    int64_t v = 0;
    auto [end, err] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (err != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

// Reads an unsigned decimal without floating point, so there is no rounding: "12.5" gives 1250. A
// sign is refused, as are "12." and ".5".
std::optional<int64_t> Text::ParseHundredths(std::string_view s, int maxDecimals) {
    if (s.empty()) return std::nullopt;
    size_t dot = s.find('.');
    std::string_view whole = s.substr(0, dot);
    std::string_view frac = dot == std::string_view::npos ? std::string_view{} : s.substr(dot + 1);
    // The cap is on the whole part, so that every amount FormatHundredths writes reads back.
    if (whole.empty() || whole.size() > 15) return std::nullopt;
    if (dot != std::string_view::npos && frac.empty()) return std::nullopt;
    if (static_cast<int>(frac.size()) > maxDecimals) return std::nullopt;
    int64_t v = 0;
    for (char c : whole) {
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + (c - '0');
    }
    int64_t f = 0;
    // Missing decimals count as zeros, so "12" and "12.00" both give 1200.
    for (size_t k = 0; k < 2; ++k) {
        char c = k < frac.size() ? frac[k] : '0';
        if (c < '0' || c > '9') return std::nullopt;
        f = f * 10 + (c - '0');
    }
    for (size_t k = 2; k < frac.size(); ++k)
        if (frac[k] < '0' || frac[k] > '9') return std::nullopt;
    // Digits beyond the hundredths are only accepted when they are zeros.
    for (size_t k = 2; k < frac.size(); ++k)
        if (frac[k] != '0') return std::nullopt;
    // The whole part has at most 15 digits, so the result stays below 10^17 and cannot overflow.
    return v * 100 + f;
}

std::string Text::FormatHundredths(int64_t v) {
    char buf[32];
    long long whole = static_cast<long long>(v / 100), frac = static_cast<long long>(v % 100);
    // Both parts are negated because division truncates towards zero: -5 gives whole 0 and frac
    // -5, written "-0.05". The sign is printed separately, since a whole part of 0 would lose it.
    if (v < 0)
        std::snprintf(buf, sizeof buf, "-%lld.%02lld", -whole, -frac);
    else
        std::snprintf(buf, sizeof buf, "%lld.%02lld", whole, frac);
    return buf;
}

bool Text::IsValidEmail(std::string_view s) {
    size_t at = std::string_view::npos;
    for (size_t i = 0; i < s.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (IsSpace(c)) return false;
        if (c == '@') {
            if (at != std::string_view::npos) return false;
            at = i;
        }
    }
    if (at == std::string_view::npos || at == 0) return false;
    std::string_view domain = s.substr(at + 1);
    // A dot with at least one character on each side, inside the domain.
    for (size_t i = 1; i + 1 < domain.size(); ++i)
        if (domain[i] == '.') return true;
    return false;
}

bool Text::IsPostalCode(std::string_view s) {
    if (s.size() != 8 || s[4] != '-') return false;
    for (size_t i = 0; i < 8; ++i)
        if (i != 4 && (s[i] < '0' || s[i] > '9')) return false;
    return true;
}

// Both kinds of quote are escaped, so the result also fits inside a quoted attribute. Text that is
// already escaped gets escaped again.
std::string Text::HtmlEscape(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (char c : s) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&#39;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string Text::UrlEncode(std::string_view s) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // The unsigned type keeps c >> 4 between 0 and 15 for bytes above 127. A space becomes "%20",
    // never '+'.
    for (unsigned char c : s) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
            c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// Writes the high half of each byte first and keeps leading zeros, so n bytes always give 2n
// digits: 10 becomes "0a".
std::string Text::Hex(const unsigned char* data, size_t n) {
    static const char* hex = "0123456789abcdef";
    std::string out(n * 2, '0');
    for (size_t i = 0; i < n; ++i) {
        out[2 * i] = hex[data[i] >> 4];
        out[2 * i + 1] = hex[data[i] & 15];
    }
    return out;
}

}  // namespace agente::server
