// Fuzz target: the reader of the server's date texts. A text that reads gives a real calendar
// date and clock time; one that does not reads as the earliest date.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/util/DateParse.h"
#include "fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto parsed = engine::ParseLocalDateTime(text);
    if (parsed) FUZZ_CHECK(engine::IsValidLocalDateTime(*parsed));
    auto orMin = engine::ParseLocalDateTimeOrMin(text);
    FUZZ_CHECK(engine::IsValidLocalDateTime(orMin));
    return 0;
}
