// The engine services one run of the game owns: preferences, protected credentials, HTTP, input,
// settings, the wall clock, the steady clock, the URL opener (the browser), what the game server
// announced, network reachability and the state the game keeps for the run. The app (or a test
// fixture) builds one set and hands it to its world; a component reaches it through `Services()`,
// never through a process-wide lookup.
#pragma once
#include "engine/core/WallClock.h"

namespace engine {

class Preferences;
class CredentialStore;
class HttpClient;
class Input;
class Settings;
class SteadyClock;
class UrlOpener;
class ServerFeatures;
class Reachability;
class RunState;

struct EngineServices {
    Preferences& preferences;
    CredentialStore& credentials;
    HttpClient& http;
    Input& input;
    Settings& settings;
    // The clock in force: the device's, set to the game server's time and zone once it is known.
    ServerAlignedClock& clock;
    // The clock durations are measured by (a mission's time, for one).
    const SteadyClock& steadyClock;
    UrlOpener& urls;
    ServerFeatures& serverFeatures;
    Reachability& reachability;
    RunState& run;
};

}  // namespace engine
