// The game server's base URL and every endpoint URL, as settings with defaults. An endpoint's
// setting left empty means base URL + its path, so --server-url moves every endpoint at once.
// A server client keeps an endpoint as its path; the request frame resolves it with the run's
// settings when it sends.
#pragma once
#include <string>
#include <string_view>

namespace engine {
class Settings;
}

namespace agente {

class ServerConfig {
public:
    // The base URL's setting (--server-url sets it too).
    static constexpr const char* kServerUrlSetting = "server_url";

    // Declares "server_url" and the "url.<endpoint>" settings in `settings` (idempotent).
    static void DeclareSettings(engine::Settings& settings);
    static std::string BaseUrl(engine::Settings& settings);
    // The URL of an endpoint path such as "/api/login.php": its own setting when one is set,
    // otherwise BaseUrl() + path.
    static std::string EndpointUrl(engine::Settings& settings, std::string_view path);
    // A URL as a client keeps it: an endpoint path (starting with '/', perhaps with a query that
    // is kept) becomes its endpoint URL; a whole URL is returned as it is.
    static std::string ResolveUrl(engine::Settings& settings, std::string_view urlOrPath);
    // The installed app's version text (the build's version name).
    static std::string InstalledVersion();
};

}  // namespace agente
