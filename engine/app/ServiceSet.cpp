// The run's engine services.
#include "engine/app/ServiceSet.h"

#include "engine/core/Platform.h"
#include "engine/core/Settings.h"
#include "engine/core/SteadyClock.h"
#include "engine/core/WallClock.h"
#include "engine/input/Input.h"
#include "engine/net/HttpClient.h"
#include "engine/net/ServerFeatures.h"
#include "engine/net/UrlOpener.h"
#include "engine/storage/CredentialStore.h"
#include "engine/storage/Preferences.h"

namespace engine {
namespace {

// Assembles one run's services and exposes them as references gathered in one EngineServices. The
// three helpers here use the caller's object when given; otherwise they create the system one in
// the owner slot passed in, so the set never owns what it was lent. Engine settings are declared
// before the HTTP client is built from that table.
const WallClock& ClockInForce(const WallClock* given, std::unique_ptr<WallClock>& system) {
    if (given) return *given;
    system = std::make_unique<SystemWallClock>();
    return *system;
}

const SteadyClock& SteadyInForce(const SteadyClock* given, std::unique_ptr<SteadyClock>& system) {
    if (given) return *given;
    system = std::make_unique<SystemSteadyClock>();
    return *system;
}

UrlOpener& OpenerInForce(UrlOpener* given, std::unique_ptr<UrlOpener>& system) {
    if (given) return *given;
    system = std::make_unique<SystemUrlOpener>();
    return *system;
}

// A settings table with the engine's own settings declared.
std::unique_ptr<Settings> EngineSettings() {
    auto settings = std::make_unique<Settings>();
    Platform::DeclareSettings(*settings);
    HttpClient::DeclareSettings(*settings);
    return settings;
}

}  // namespace

// Members initialize in declaration order, not list order: the system slots come first because the
// helpers fill them while clockInForce_ and services_ are built. Declared later, a slot would be
// reset to null after being filled.
ServiceSet::ServiceSet(const WallClock* clock, UrlOpener* urls, const SteadyClock* steady)
    : settings_(EngineSettings()),
      preferences_(std::make_unique<Preferences>()),
      credentials_(std::make_unique<CredentialStore>()),
      http_(std::make_unique<HttpClient>(*settings_)),
      input_(std::make_unique<Input>()),
      serverFeatures_(std::make_unique<ServerFeatures>()),
      clockInForce_(std::make_unique<ServerAlignedClock>(ClockInForce(clock, systemClock_))),
      services_{*preferences_,
                *credentials_,
                *http_,
                *input_,
                *settings_,
                *clockInForce_,
                SteadyInForce(steady, systemSteadyClock_),
                OpenerInForce(urls, systemBrowser_),
                *serverFeatures_,
                reachability_,
                run_} {
    // Secrets that the preference store points at live in the credential store of the same run.
    preferences_->SetProtectedStore(credentials_.get());
}

// Closes preferences first, while the credential store it points at still exists; member
// destruction alone would destroy credentials_ before preferences_.
ServiceSet::~ServiceSet() {
    preferences_->Close();
    credentials_->Close();
}

}  // namespace engine
