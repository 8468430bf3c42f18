// Opening a URL in the system browser, behind an interface that tests replace.
//
// The default opener runs `xdg-open URL` (argv, no shell) and accepts only well-formed http and
// https URLs; anything else is refused with a message and nothing is run.
#pragma once
#include <string>

#include "engine/core/Result.h"

namespace engine {

class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    virtual Status Open(const std::string& url) = 0;

    // The opener in use: the one installed, or the system browser.
    static UrlOpener& Current();
    // Replaces the opener (not owned); nullptr goes back to the system browser.
    static void Install(UrlOpener* opener);
    // Whether the system browser would be asked to open `url` (http or https, well formed).
    static Status CheckUrl(const std::string& url);
};

}  // namespace engine
