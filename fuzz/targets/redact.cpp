// Fuzz target: the masking of secrets in text bound for the client's log. Whatever the text,
// masking comes back, and a password pair that follows it is hidden.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/FuzzCheck.h"
#include "game/net/SecurityLogUtil.h"

namespace {

constexpr std::string_view kPlanted = "SEGREDOPLANTADO";

size_t Count(std::string_view text, std::string_view what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string_view::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    (void)agente::SecurityLogUtil::Redact(text);
    // A password pair after whatever came before is hidden, whatever came before: masking
    // shows the planted value no more often than the text itself holds it.
    std::string planted = std::string(text) + "&password=" + std::string(kPlanted);
    FUZZ_CHECK(Count(agente::SecurityLogUtil::Redact(planted), kPlanted) <= Count(text, kPlanted));
    std::string token = agente::SecurityLogUtil::MaskToken(text);
    FUZZ_CHECK(token == "(vazio)" || token == "[REDACTED]");
    if (token == "[REDACTED]")
        FUZZ_CHECK(text.find_first_not_of(" \t\r\n\f\v") != std::string_view::npos);
    return 0;
}
