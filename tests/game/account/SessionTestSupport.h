// Small helpers shared by the boot, session and login tests: scripted JSON replies, the bytes of
// every file in a data directory (to look for a secret written in the clear), and a component
// that runs routines the way a scene controller does.
#pragma once
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/scene/Component.h"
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

struct RoutineHost : engine::Component {};

}  // namespace sessiontest
