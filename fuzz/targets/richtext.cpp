// Fuzz target: the label markup reader. The plain text is the spans joined, and any text escaped
// and read back is itself, shown without a style.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/ui/RichText.h"
#include "fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto parsed = engine::RichText::Parse(text);
    std::string joined;
    for (const auto& span : parsed.spans) joined += span.text;
    FUZZ_CHECK(joined == parsed.plain);
    FUZZ_CHECK(parsed.plain.size() <= text.size());
    auto escaped = engine::RichText::Parse(engine::RichText::Escape(text));
    FUZZ_CHECK(escaped.plain == text);
    for (const auto& span : escaped.spans) FUZZ_CHECK(!span.bold && !span.color);
    return 0;
}
