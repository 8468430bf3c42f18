// Fuzz target: the --drive script reader. A script either reads whole, every step numbered by the
// line it came from, or fails with a message.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/DriveScript.h"
#include "fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto script = agente::DriveScript::Parse(text);
    if (!script) {
        FUZZ_CHECK(!script.message.empty());
        return 0;
    }
    int previous = 0;
    for (const auto& step : script.value->Steps()) {
        FUZZ_CHECK(step.line > previous);
        previous = step.line;
    }
    return 0;
}
