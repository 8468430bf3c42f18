// One run's set of engine services: it owns the settings table (with the engine's own settings
// declared), the preference store, the protected credential store, the HTTP client, the input,
// what the game server announced, the reachability check and the game's run state, and the
// system's clocks unless it is given others. The app's
// run or a test fixture builds one and hands it to its world with
// `world.SetServices(&set.Services())`; the set must outlive the world.
#pragma once
#include <memory>

#include "engine/net/Reachability.h"
#include "engine/scene/EngineServices.h"
#include "engine/scene/RunState.h"

namespace engine {

class ServiceSet {
public:
    // `clock`, `urls` and `steady` (not owned) stand in for the system clock, the system browser
    // and the system's monotonic clock when given (tests move fake clocks and record the URLs
    // asked for; a headless fast run moves its own steady clock by each frame's time).
    explicit ServiceSet(const WallClock* clock = nullptr, UrlOpener* urls = nullptr,
                        const SteadyClock* steady = nullptr);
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
    Reachability& GetReachability() { return reachability_; }
    RunState& Run() { return run_; }

private:
    std::unique_ptr<WallClock> systemClock_;
    std::unique_ptr<SteadyClock> systemSteadyClock_;
    std::unique_ptr<UrlOpener> systemBrowser_;
    std::unique_ptr<Settings> settings_;
    std::unique_ptr<Preferences> preferences_;
    std::unique_ptr<CredentialStore> credentials_;
    std::unique_ptr<HttpClient> http_;
    std::unique_ptr<Input> input_;
    std::unique_ptr<ServerFeatures> serverFeatures_;
    // The device's clock (systemClock_ or the one given), set to the server's time once known.
    std::unique_ptr<ServerAlignedClock> clockInForce_;
    Reachability reachability_;
    RunState run_;
    EngineServices services_;
};

}  // namespace engine
