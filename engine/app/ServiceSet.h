// One run's set of engine services: it owns the settings table (with the engine's own settings
// declared), the preference store, the protected credential store, the HTTP client and the input,
// and the system wall clock unless it is given another. The app's
// run or a test fixture builds one and hands it to its world with
// `world.SetServices(&set.Services())`; the set must outlive the world.
#pragma once
#include <memory>

#include "engine/scene/EngineServices.h"

namespace engine {

class ServiceSet {
public:
    // `clock` and `urls` (not owned) stand in for the system clock and the system browser when
    // given (tests move a fake clock and record the URLs asked for).
    explicit ServiceSet(const WallClock* clock = nullptr, UrlOpener* urls = nullptr);
    ~ServiceSet();
    ServiceSet(const ServiceSet&) = delete;
    ServiceSet& operator=(const ServiceSet&) = delete;

    EngineServices& Services() { return services_; }
    Settings& GetSettings() { return *settings_; }
    Preferences& GetPreferences() { return *preferences_; }
    CredentialStore& GetCredentials() { return *credentials_; }
    HttpClient& GetHttp() { return *http_; }
    Input& GetInput() { return *input_; }
    ServerFeatures& GetServerFeatures() { return *serverFeatures_; }

private:
    std::unique_ptr<WallClock> systemClock_;
    std::unique_ptr<UrlOpener> systemBrowser_;
    std::unique_ptr<Settings> settings_;
    std::unique_ptr<Preferences> preferences_;
    std::unique_ptr<CredentialStore> credentials_;
    std::unique_ptr<HttpClient> http_;
    std::unique_ptr<Input> input_;
    std::unique_ptr<ServerFeatures> serverFeatures_;
    EngineServices services_;
};

}  // namespace engine
