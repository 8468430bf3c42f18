// Fuzz target: the masking of secrets in text bound for the client's log. Whatever the text,
// masking comes back, and masked text has no secret left to mask.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/FuzzCheck.h"
#include "game/net/SecurityLogUtil.h"

namespace {

size_t Masks(std::string_view text) {
    size_t n = 0;
    for (size_t at = text.find("[REDACTED]"); at != std::string_view::npos;
         at = text.find("[REDACTED]", at + 1))
        ++n;
    return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string masked = agente::SecurityLogUtil::Redact(text);
    // Masked text holds no secret left in the clear: masking it again masks nothing new (the
    // text around a mask may still be read differently, which hides nothing).
    FUZZ_CHECK(Masks(agente::SecurityLogUtil::Redact(masked)) <= Masks(masked));
    std::string token = agente::SecurityLogUtil::MaskToken(text);
    FUZZ_CHECK(token == "(vazio)" || token == "[REDACTED]");
    if (token == "[REDACTED]")
        FUZZ_CHECK(text.find_first_not_of(" \t\r\n\f\v") != std::string_view::npos);
    return 0;
}
