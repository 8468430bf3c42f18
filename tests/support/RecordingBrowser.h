// A browser for tests: it records the URLs the game asks it to open, and fails each one with
// `failWith` when that is set.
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
    std::vector<std::string> opened;
    std::string failWith;
};

}  // namespace testsupport
