// Small helpers shared by the boot, session and login tests: scripted JSON replies, the bytes of
// every file in a data directory (to look for a secret written in the clear), and a component
// that runs routines the way a scene controller does.
#pragma once
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "engine/scene/Component.h"
#include "engine/storage/CredentialStore.h"
#include "engine/storage/Preferences.h"
#include "tests/support/GameHarness.h"
#include "tests/support/ScriptedServer.h"

namespace sessiontest {

inline testsupport::ScriptedServer::Reply Json(std::string body, int status = 200) {
    testsupport::ScriptedServer::Reply r;
    r.status = status;
    r.body = std::move(body);
    return r;
}

inline testsupport::ScriptedServer::Reply Held(std::string body) {
    testsupport::ScriptedServer::Reply r = Json(std::move(body));
    r.hold = true;
    return r;
}

inline std::string AllFileBytes(const std::string& dir) {
    std::string all;
    for (auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        all.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return all;
}

// Closes both stores and opens them again on their files, as the next run of the app does (what
// was not saved is lost).
inline void RestartStores(const testsupport::GameHarness& harness) {
    auto& prefs = engine::Preferences::Instance();
    std::string path = prefs.Path();
    prefs.Close();
    ASSERT_TRUE(prefs.Open(path).ok);
    auto& creds = engine::CredentialStore::Instance();
    creds.Close();
    ASSERT_TRUE(creds.Open(harness.Data().Path(), engine::CredentialBackend::File).ok);
}

struct RoutineHost : engine::Component {};

}  // namespace sessiontest
