// Fuzz target: the settings file. A file either applies every line or, failing, changes nothing;
// a failure names the file and the line.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Settings.h"
#include "fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    engine::Settings settings;
    settings.Declare("server_url", "http://127.0.0.1:8787", "base");
    settings.Declare("url.login", "", "login");
    settings.Declare("http_timeout_seconds", "15", "time-out");
    settings.Declare("platform", "desktop", "platform");
    auto status = settings.LoadText(text, "fuzz.conf");
    if (!status) {
        FUZZ_CHECK(status.message.rfind("ficheiro de definições fuzz.conf:", 0) == 0);
        for (const auto& e : settings.Entries()) FUZZ_CHECK(!e.overridden);
    }
    return 0;
}
