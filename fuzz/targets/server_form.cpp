// Fuzz target: the server's reading of form bodies and query strings, decoded as the HTTP layer
// decodes them, then every value through the strict readers the routes use. A decoded pair,
// written out again with every byte escaped, decodes to itself; a number that reads is the
// number written (nothing wraps), money reads back from its own text, and a cut text stays
// whole UTF-8 within its length. The input read as an X-Forwarded-For list names a client that
// is an address, written the one way it is written.
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzCheck.h"
#include "server/core/Text.h"
#include "server/http/FormDecoder.h"
#include "server/http/TrustedProxies.h"

using agente::server::FormDecoder;
using agente::server::FormFields;
using agente::server::Text;
using agente::server::TrustedProxies;

namespace {

std::string EscapeAll(const std::string& text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        out += '%';
        out += kHex[c >> 4];
        out += kHex[c & 15];
    }
    return out;
}

void ReadValue(const std::string& value) {
    std::string trimmed = Text::Trim(value);
    if (auto n = Text::ParseInt(trimmed)) {
        int64_t exact = 0;
        auto [end, err] = std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), exact);
        FUZZ_CHECK(err == std::errc() && end == trimmed.data() + trimmed.size());
        FUZZ_CHECK(exact == *n);
    }
    if (auto cents = Text::ParseHundredths(trimmed)) {
        FUZZ_CHECK(*cents >= 0);
        FUZZ_CHECK(Text::ParseHundredths(Text::FormatHundredths(*cents)) == cents);
    }
    if (Text::IsValidUtf8(value)) {
        for (size_t max : {size_t(0), size_t(1), size_t(7), size_t(40)}) {
            std::string cut = Text::Utf8Truncate(value, max);
            FUZZ_CHECK(Text::IsValidUtf8(cut));
            FUZZ_CHECK(Text::Utf8Length(cut) <= max);
        }
    }
    (void)Text::IsValidEmail(trimmed);
    (void)Text::IsPostalCode(trimmed);
    FUZZ_CHECK(Text::HtmlEscape(value).find('<') == std::string::npos);
}

const TrustedProxies& Proxies() {
    static const TrustedProxies proxies = [] {
        TrustedProxies p;
        FUZZ_CHECK(p.Add("10.0.0.1"));
        FUZZ_CHECK(p.Add("fd00::7"));
        return p;
    }();
    return proxies;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    std::string client = Proxies().ClientOf("10.0.0.1", text);
    TrustedProxies none;
    FUZZ_CHECK(none.Add(client));
    // Canonical: read back through a list of one, it is the same text.
    FUZZ_CHECK(Proxies().ClientOf("10.0.0.1", client) == client);
    FormFields fields;
    FormDecoder::Decode(text, fields);
    for (const auto& [name, value] : fields) {
        FUZZ_CHECK(!name.empty());
        FormFields again;
        FormDecoder::Decode(EscapeAll(name) + "=" + EscapeAll(value), again);
        FUZZ_CHECK(again.size() == 1 && again[0].first == name && again[0].second == value);
        ReadValue(name);
        ReadValue(value);
    }
    return 0;
}
