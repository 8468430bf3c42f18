// Plain text helpers for outside input: trimming, UTF-8 checks, strict number parsing, money in
// cents, email and postcode shapes, escaping. Plain scanners only (no regular expressions).
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace agente::server {

class Text {
public:
    static std::string Trim(std::string_view s);
    // Without the spaces and tabs around it (HTTP's optional whitespace), in place.
    static std::string_view TrimBlanks(std::string_view s);
    // Percent escapes decoded (a malformed one kept as written); with `plusIsSpace`, '+' becomes
    // ' ' (forms and queries, not paths).
    static std::string PercentDecode(std::string_view text, bool plusIsSpace);
    static bool IsBlank(std::string_view s);
    static std::string AsciiLower(std::string_view s);
    static std::string AsciiUpper(std::string_view s);

    static bool IsValidUtf8(std::string_view s);
    // Code points of a valid UTF-8 text (the length a player sees).
    static size_t Utf8Length(std::string_view s);
    // Cuts at a code-point boundary so that at most maxPoints remain.
    static std::string Utf8Truncate(std::string_view s, size_t maxPoints);

    // Whole decimal number, optional leading '-', no spaces inside; nothing else accepted.
    static std::optional<int64_t> ParseInt(std::string_view s);
    // Decimal text with '.' as separator and at most `maxDecimals` digits after it, as an
    // integer count of 1/100 ("2.5" -> 250). Negative values are refused.
    static std::optional<int64_t> ParseHundredths(std::string_view s, int maxDecimals = 2);
    // 250 -> "2.50".
    static std::string FormatHundredths(int64_t v);

    // One "@", something before it, and after it a dot with something on each side; no spaces.
    static bool IsValidEmail(std::string_view s);
    // Four digits, "-", three digits.
    static bool IsPostalCode(std::string_view s);

    static std::string HtmlEscape(std::string_view s);
    static std::string UrlEncode(std::string_view s);
    static std::string Hex(const unsigned char* data, size_t n);
};

}  // namespace agente::server
