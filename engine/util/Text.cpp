// White space and casing over UTF-8 text, by a plain scan of code points.
#include "engine/util/Text.h"

#include <cstdint>

namespace engine {
namespace {

// Decodes the code point at `text[i]`; returns its length in bytes, or 0 for an invalid sequence.
size_t Decode(std::string_view text, size_t i, char32_t& cp) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char b0 = byte(i);
    if (b0 < 0x80) {
        cp = b0;
        return 1;
    }
    // A continuation byte (0x80 to 0xBF) cannot start a sequence, so it gets length 0.
    size_t len = b0 >= 0xF0 ? 4 : b0 >= 0xE0 ? 3 : b0 >= 0xC0 ? 2 : 0;
    // The length test comes before the loop reads ahead, so a sequence cut off by the end of the
    // text is refused, not read past it.
    if (len == 0 || b0 > 0xF4 || i + len > text.size()) return 0;
    // The mask keeps the payload bits of the lead byte: 0x1F for two bytes, 0x0F for three, 0x07
    // for four. "ç" is C3 A7: 3 shifted by 6, plus 0x27, gives U+00E7.
    cp = b0 & (0x7F >> len);
    for (size_t k = 1; k < len; ++k) {
        unsigned char b = byte(i + k);
        if ((b & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b & 0x3F);
    }
    // Smallest code point each length may carry, indexed by length. It refuses overlong forms: C0
    // 80 decodes to 0, below 0x80.
    static const char32_t minimum[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < minimum[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return len;
}

void Encode(char32_t cp, std::string& out) {
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

bool IsSpace(char32_t cp) {
    return (cp >= 0x09 && cp <= 0x0D) || cp == 0x20 || cp == 0x85 || cp == 0xA0 || cp == 0x1680 ||
           (cp >= 0x2000 && cp <= 0x200A) || cp == 0x2028 || cp == 0x2029 || cp == 0x202F ||
           cp == 0x205F || cp == 0x3000;
}

char32_t Lower(char32_t cp) {
    if (cp >= 'A' && cp <= 'Z') return cp + 32;
    // 0xD7 is the multiplication sign, which sits among the capitals but has no case.
    if (cp >= 0xC0 && cp <= 0xDE && cp != 0xD7) return cp + 32;
    // Latin Extended-A pairs capital/small letters as even/odd neighbours, except where the
    // block shifts its pairing (U+0139..U+0148 and U+0179..U+017E pair odd/even); the Turkish
    // dotted and dotless i (U+0130, U+0131) have no invariant partner here and stay.
    if (((cp >= 0x100 && cp <= 0x12F) || (cp >= 0x132 && cp <= 0x137)) && cp % 2 == 0)
        return cp + 1;
    if (cp >= 0x139 && cp <= 0x148 && cp % 2 == 1) return cp + 1;
    if (cp >= 0x14A && cp <= 0x177 && cp % 2 == 0) return cp + 1;
    // The one pair that crosses blocks: the small letter of U+0178 is in Latin-1, so adding one
    // would be wrong.
    if (cp == 0x178) return 0xFF;
    if (cp >= 0x179 && cp <= 0x17E && cp % 2 == 1) return cp + 1;
    return cp;
}

char32_t Upper(char32_t cp) {
    if (cp >= 'a' && cp <= 'z') return cp - 32;
    if (cp >= 0xE0 && cp <= 0xFE && cp != 0xF7) return cp - 32;
    // Tested apart because U+00FF lies just outside the range above, and its capital is U+0178,
    // not 0xDF.
    if (cp == 0xFF) return 0x178;
    if (((cp >= 0x101 && cp <= 0x12F) || (cp >= 0x133 && cp <= 0x137)) && cp % 2 == 1)
        return cp - 1;
    if (cp >= 0x13A && cp <= 0x148 && cp % 2 == 0) return cp - 1;
    if (cp >= 0x14B && cp <= 0x177 && cp % 2 == 1) return cp - 1;
    if (cp >= 0x17A && cp <= 0x17E && cp % 2 == 0) return cp - 1;
    return cp;
}

// Both mappings keep a letter's encoded length, so the output is as long as the input. An invalid
// byte is copied alone and decoding resumes at the next one, so valid text after it still changes
// case.
template <class Map>
std::string MapCase(std::string_view text, Map map) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        char32_t cp;
        size_t len = Decode(text, i, cp);
        if (len == 0) {
            out += text[i++];
            continue;
        }
        Encode(map(cp), out);
        i += len;
    }
    return out;
}

// Length of the white space that ends at `end` (exclusive), one code point back.
size_t SpaceBefore(std::string_view text, size_t end) {
    for (size_t len = 1; len <= 4 && len <= end; ++len) {
        char32_t cp;
        // Only a sequence ending exactly at `end` counts. For a no-break space (C2 A0), length 1
        // fails on the continuation byte A0 and length 2 matches.
        if (Decode(text, end - len, cp) == len) return IsSpace(cp) ? len : 0;
    }
    return 0;
}

}  // namespace

// The result is a view into the caller's buffer, so it must not outlive it. An invalid byte counts
// as text and stops the trimming.
std::string_view Trim(std::string_view text) {
    size_t begin = 0;
    while (begin < text.size()) {
        char32_t cp;
        size_t len = Decode(text, begin, cp);
        if (len == 0 || !IsSpace(cp)) break;
        begin += len;
    }
    size_t end = text.size();
    // For text that is all white space `begin` has already reached the end, so this loop does not
    // run and the view is empty.
    while (end > begin) {
        size_t len = SpaceBefore(text, end);
        if (len == 0) break;
        end -= len;
    }
    return text.substr(begin, end - begin);
}

bool IsBlank(std::string_view text) {
    return Trim(text).empty();
}

std::string ToLowerInvariant(std::string_view text) {
    return MapCase(text, Lower);
}
std::string ToUpperInvariant(std::string_view text) {
    return MapCase(text, Upper);
}

std::string Contagem(long long n, std::string_view singular, std::string_view plural) {
    std::string out = std::to_string(n);
    out += ' ';
    // Zero takes the plural; only 1 and -1 take the singular.
    out += n == 1 || n == -1 ? singular : plural;
    return out;
}

}  // namespace engine
