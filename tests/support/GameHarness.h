// The headless game for tests: a world with its own set of engine services (a fake wall clock and
// a steady clock moved with the frames, the preference and credential stores opened in a
// temporary data directory, HTTP with its poll service, input), the session guard and a log
// capture.
// Frames are stepped with a fixed dt until a predicate holds or a wall-time limit passes; network
// replies are real.
#pragma once
#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "engine/app/ServiceSet.h"
#include "engine/core/Log.h"
#include "engine/core/SteadyClock.h"
#include "engine/core/WallClock.h"
#include "engine/input/InputService.h"
#include "engine/net/HttpPollService.h"
#include "engine/scene/World.h"
#include "tests/support/TempDir.h"

namespace testsupport {

class GameHarness {
public:
    // `serverUrl` becomes the "server_url" setting when not empty; `browser` (not owned), when
    // given, receives the URLs the game asks to open instead of the system browser.
    explicit GameHarness(const std::string& serverUrl = "", engine::UrlOpener* browser = nullptr);
    ~GameHarness();

    engine::World& World() { return *world_; }
    engine::EngineServices& Services() { return services_.Services(); }
    engine::Preferences& Prefs() { return services_.GetPreferences(); }
    engine::CredentialStore& Credentials() { return services_.GetCredentials(); }
    engine::Input& Input() { return services_.GetInput(); }
    engine::FakeWallClock& Clock() { return clock_; }
    engine::ManualSteadyClock& Steady() { return steady_; }
    engine::LogCapture& Logs() { return logs_; }
    const TempDir& Data() const { return data_; }

    // One frame of `dt` seconds (the fake wall clock and the steady clock move with it).
    void Step(double dt = kFrameDt);
    // Steps frames until `done` holds (true) or `wallSeconds` of real time pass (false).
    bool RunUntil(const std::function<bool()>& done, double wallSeconds = 10.0,
                  double dt = kFrameDt);
    // Steps `frames` frames.
    void RunFrames(int frames, double dt = kFrameDt);
    // Closes and reopens the preference and credential stores on the same files (a restart).
    void RestartStores();

    static constexpr double kFrameDt = 1.0 / 30.0;

private:
    void OpenStores();

    TempDir data_;
    engine::FakeWallClock clock_;
    engine::ManualSteadyClock steady_;
    engine::LogCapture logs_;
    engine::ServiceSet services_;
    engine::InputService input_{services_.GetInput()};
    engine::HttpPollService poll_{services_.GetHttp()};
    std::unique_ptr<engine::World> world_;
};

}  // namespace testsupport
