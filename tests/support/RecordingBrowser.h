// A browser for tests: it records the URLs the game asks it to open, and fails each one with
// `failWith` when that is set, or accepts it and then reports `failAfterStartWith` as the reason
// the browser never opened (xdg-open failing on a desktop without a browser).
#pragma once
#include <string>
#include <vector>

#include "engine/core/Result.h"
#include "engine/net/UrlOpener.h"

namespace testsupport {

class RecordingBrowser : public engine::UrlOpener {
public:
    engine::Status Open(const std::string& url) override {
        opened.push_back(url);
        return failWith.empty() ? engine::Status::Ok() : engine::Status::Fail(failWith);
    }
    OpenState LastOpenState(std::string* why = nullptr) override {
        if (why) *why = failAfterStartWith;
        return failAfterStartWith.empty() ? OpenState::Opened : OpenState::Failed;
    }
    std::vector<std::string> opened;
    std::string failWith;
    std::string failAfterStartWith;
};

}  // namespace testsupport
