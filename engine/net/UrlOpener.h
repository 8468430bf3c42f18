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
    virtual ~UrlOpener() = default;
    virtual Status Open(const std::string& url) = 0;

    // Whether the system browser would be asked to open `url` (http or https, well formed).
    static Status CheckUrl(const std::string& url);
};

// The system browser: `xdg-open URL` for a URL that CheckUrl accepts; the finished helpers are
// reaped later, so nothing waits on the browser.
class SystemUrlOpener : public UrlOpener {
public:
    Status Open(const std::string& url) override;

private:
    void ReapFinished();
    std::vector<int> children_;
};

}  // namespace engine
