// UTF-8 walking for text widgets: counts, positions and steps in code points. Malformed bytes
// count as one code point each, so no input can stall a walk.
#pragma once
#include <cstddef>
#include <string_view>

namespace engine {

class Utf8 {
public:
    // Bytes of the code point starting at `pos` (1 for a malformed byte, 0 at the end).
    static size_t Length(std::string_view s, size_t pos);
    static size_t Count(std::string_view s);
    // The byte offset of code point `index` (the text's size when index is past the end).
    static size_t Offset(std::string_view s, size_t index);
    // The code point at `pos` (U+FFFD for a malformed byte).
    static char32_t Decode(std::string_view s, size_t pos);
};

}  // namespace engine
