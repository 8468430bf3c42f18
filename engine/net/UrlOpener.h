// Opening a URL in the system browser, behind an interface that tests replace: the run's services
// hold the opener in force (the system browser unless the run was given another).
//
// The default opener runs `xdg-open URL` (argv, no shell) and accepts only well-formed http and
// https URLs; anything else is refused with a message and nothing is run.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Result.h"

namespace engine {

class UrlOpener {
public:
    enum class OpenState { Pending, Opened, Failed };

    virtual ~UrlOpener() = default;
    // Hands `url` to the browser; a failure here means nothing was started.
    virtual Status Open(const std::string& url) = 0;
    // How the last accepted Open is going: Pending while the helper that starts the browser still
    // runs, Failed (with the reason in `why`) when it gave up, Opened otherwise. An opener that
    // learns nothing more after Open reports Opened.
    virtual OpenState LastOpenState(std::string* why = nullptr) {
        (void)why;
        return OpenState::Opened;
    }

    // Whether the system browser would be asked to open `url` (http or https, well formed).
    static Status CheckUrl(const std::string& url);
};

// The system browser: `xdg-open URL` for a URL that CheckUrl accepts; the finished helpers are
// reaped later, so nothing waits on the browser. xdg-open's exit status tells whether a browser
// took the address (it fails when the desktop has none), which LastOpenState reports.
class SystemUrlOpener : public UrlOpener {
public:
    Status Open(const std::string& url) override;
    OpenState LastOpenState(std::string* why = nullptr) override;

private:
    void ReapFinished();
    std::vector<int> children_;
    int last_ = 0;
    OpenState lastState_ = OpenState::Opened;
    std::string lastWhy_;
};

}  // namespace engine
