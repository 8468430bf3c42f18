// The game server's base URL and every endpoint URL, as settings with defaults. An endpoint's
// setting left empty means base URL + its path, so --server-url moves every endpoint at once.
#pragma once
#include <string>
#include <string_view>

namespace agente {

class ServerConfig {
public:
    // The base URL's setting (--server-url sets it too).
    static constexpr const char* kServerUrlSetting = "server_url";

    // Declares "server_url" and the "url.<endpoint>" settings (idempotent).
    static void DeclareSettings();
    static std::string BaseUrl();
    // The URL of an endpoint path such as "/api/login.php": its own setting when one is set,
    // otherwise BaseUrl() + path.
    static std::string EndpointUrl(std::string_view path);
    // The installed app's version text (the build's version name).
    static std::string InstalledVersion();
};

}  // namespace agente
