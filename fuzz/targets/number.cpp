// Fuzz target: the reader of numbers the server sends as text. A number that reads is finite,
// and reading the same text again gives the same value.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/util/NumberParse.h"
#include "fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto value = engine::ParseInvariantNumber(text);
    if (!value) return 0;
    FUZZ_CHECK(std::isfinite(*value));
    FUZZ_CHECK(engine::ParseInvariantNumber(text) == value);
    return 0;
}
