// The engine services one run of the game owns: preferences, protected credentials, HTTP, input,
// settings, the wall clock, the URL opener (the browser) and what the game server announced. The
// app (or a test fixture) builds one set and hands it to its world; a component reaches it through
// `Services()`, never through a process-wide lookup.
#pragma once

namespace engine {

class Preferences;
class CredentialStore;
class HttpClient;
class Input;
class Settings;
class WallClock;
class UrlOpener;
class ServerFeatures;

struct EngineServices {
    Preferences& preferences;
    CredentialStore& credentials;
    HttpClient& http;
    Input& input;
    Settings& settings;
    const WallClock& clock;
    UrlOpener& urls;
    ServerFeatures& serverFeatures;
};

}  // namespace engine
