// UTF-8 code point walking.
#include "engine/ui/Utf8.h"

namespace engine {

// Only the lead byte and the continuation bits are checked. A cut or broken sequence returns 1, so
// a walk resumes at the very next byte.
size_t Utf8::Length(std::string_view s, size_t pos) {
    if (pos >= s.size()) return 0;
    unsigned char c = static_cast<unsigned char>(s[pos]);
    size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    if (n == 0 || pos + n > s.size()) return 1;
    for (size_t i = 1; i < n; ++i)
        if ((static_cast<unsigned char>(s[pos + i]) & 0xC0) != 0x80) return 1;
    return n;
}

size_t Utf8::Count(std::string_view s) {
    size_t n = 0;
    for (size_t pos = 0; pos < s.size(); pos += Length(s, pos)) ++n;
    return n;
}

size_t Utf8::Offset(std::string_view s, size_t index) {
    size_t pos = 0;
    for (size_t i = 0; i < index && pos < s.size(); ++i) pos += Length(s, pos);
    return pos;
}

char32_t Utf8::Decode(std::string_view s, size_t pos) {
    size_t n = Length(s, pos);
    if (n == 0) return 0;
    unsigned char c = static_cast<unsigned char>(s[pos]);
    // Length 1 covers both ASCII and a malformed byte; the byte's value tells them apart.
    if (n == 1) return c < 0x80 ? char32_t(c) : char32_t(0xFFFD);
    // The mask strips the length bits from the lead byte: E2 82 AC has n = 3, mask 0x0F, and
    // builds 0x2, 0x82, 0x20AC.
    char32_t cp = c & (0x7F >> n);
    for (size_t i = 1; i < n; ++i) cp = (cp << 6) | (static_cast<unsigned char>(s[pos + i]) & 0x3F);
    return cp;
}

}  // namespace engine
