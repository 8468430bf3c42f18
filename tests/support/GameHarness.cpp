// The headless game harness for tests.
#include "tests/support/GameHarness.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <thread>

#include "engine/core/DataDir.h"
#include "engine/core/Settings.h"
#include "engine/storage/CredentialStore.h"
#include "engine/storage/Preferences.h"
#include "game/net/ServerConfig.h"
#include "game/scenes/GameScenes.h"

namespace testsupport {

// Builds a headless world around its own set of services and drives it frame by frame. The
// constructor applies the settings, points the data directory at the temporary one and opens the
// stores before it creates the world, then attaches input, polling and the session guard. Step
// moves both clocks by the same dt before the world runs, and RunUntil and RunFrames are loops
// over it.
GameHarness::GameHarness(const std::string& serverUrl, engine::UrlOpener* browser)
    : services_(&clock_, browser, &steady_) {
    engine::Log::SetStderr(std::getenv("AGENTE_TEST_LOG") != nullptr);
    agente::DeclareGameSettings(services_.GetSettings());
    if (!serverUrl.empty()) {
        auto set = services_.GetSettings().Set(agente::ServerConfig::kServerUrlSetting, serverUrl);
        if (!set) ADD_FAILURE() << set.message;
    }
    engine::DataDir::Set(data_.Path());
    OpenStores();
    world_ = std::make_unique<engine::World>();
    world_->SetServices(&services_.Services());
    world_->AddService(&input_);
    world_->AddService(&poll_);
    agente::PlaceSessionGuard(*world_);
}

GameHarness::~GameHarness() {
    // The world holds pointers to the services, so it goes before them; resetting it ahead of the
    // next line also keeps its teardown logs under the constructor's stderr choice.
    world_.reset();
    engine::Log::SetStderr(true);
}

void GameHarness::OpenStores() {
    auto status = Prefs().Open(data_.File("preferences.db"));
    if (!status) ADD_FAILURE() << status.message;
    auto creds = Credentials().Open(data_.Path(), engine::CredentialBackend::File);
    if (!creds) ADD_FAILURE() << creds.message;
}

void GameHarness::RestartStores() {
    Prefs().Close();
    Credentials().Close();
    OpenStores();
}

void GameHarness::Step(double dt) {
    clock_.Advance(dt);
    steady_.Advance(dt);
    world_->Step(dt);
}

bool GameHarness::RunUntil(const std::function<bool()>& done, double wallSeconds, double dt) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
    while (!done()) {
        // The predicate is tested before the deadline, so one that already holds returns true
        // without a frame, even with a limit of 0.
        if (std::chrono::steady_clock::now() >= deadline) return false;
        Step(dt);
        // Leave the loopback peers a moment; the frames stay fixed-dt.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

void GameHarness::RunFrames(int frames, double dt) {
    for (int i = 0; i < frames; ++i) Step(dt);
}

}  // namespace testsupport
