// The system browser opener: checks the URL, then runs xdg-open with posix_spawnp and reaps the
// finished helpers later, so nothing waits on the browser.
#include "engine/net/UrlOpener.h"

#include <curl/curl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstring>
#include <vector>

extern char** environ;

namespace engine {
namespace {

std::string Part(CURLU* url, CURLUPart part) {
    char* text = nullptr;
    if (curl_url_get(url, part, &text, 0) != CURLUE_OK || !text) return {};
    std::string out(text);
    curl_free(text);
    return out;
}

}  // namespace

Status SystemUrlOpener::Open(const std::string& url) {
    Status check = CheckUrl(url);
    if (!check) return check;
    ReapFinished();
    std::string program = "xdg-open";
    std::string arg = url;
    char* argv[] = {program.data(), arg.data(), nullptr};
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (rc != 0)
        return Status::Fail("Não foi possível abrir o navegador (xdg-open: " +
                            std::string(std::strerror(rc)) + ").");
    children_.push_back(pid);
    last_ = pid;
    lastState_ = OpenState::Pending;
    lastWhy_.clear();
    return Status::Ok();
}

UrlOpener::OpenState SystemUrlOpener::LastOpenState(std::string* why) {
    if (lastState_ == OpenState::Pending) {
        int status = 0;
        pid_t done = waitpid(pid_t(last_), &status, WNOHANG);
        if (done == pid_t(last_)) {
            std::erase(children_, last_);
            if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
                lastState_ = OpenState::Opened;
            } else {
                lastState_ = OpenState::Failed;
                lastWhy_ = WIFEXITED(status) ? "xdg-open terminou com o código " +
                                                   std::to_string(WEXITSTATUS(status)) + "."
                                             : "xdg-open terminou por um sinal.";
            }
        } else if (done < 0) {
            // Reaped elsewhere or never ours: nothing more can be learnt.
            lastState_ = OpenState::Opened;
        }
    }
    if (why) *why = lastWhy_;
    return lastState_;
}

void SystemUrlOpener::ReapFinished() {
    // The last helper is reaped by LastOpenState, which keeps its exit status.
    std::erase_if(children_, [this](int pid) {
        return (pid != last_ || lastState_ != OpenState::Pending) &&
               waitpid(pid_t(pid), nullptr, WNOHANG) != 0;
    });
}

Status UrlOpener::CheckUrl(const std::string& url) {
    auto refuse = [] {
        return Status::Fail("Endereço recusado: só se abrem endereços http ou https.");
    };
    // Control characters and spaces never belong in a URL handed to another program.
    if (url.empty() ||
        std::any_of(url.begin(), url.end(), [](unsigned char c) { return c <= 0x20 || c == 0x7f; }))
        return refuse();
    CURLU* parsed = curl_url();
    if (!parsed) return refuse();
    bool wellFormed = curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK;
    std::string scheme = wellFormed ? Part(parsed, CURLUPART_SCHEME) : "";
    std::string host = wellFormed ? Part(parsed, CURLUPART_HOST) : "";
    curl_url_cleanup(parsed);
    // The scheme must be written out: curl would otherwise guess one for "host/path".
    std::string lower = url.substr(0, 8);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](char c) { return c | 0x20; });
    bool spelled = lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0;
    if (!wellFormed || !spelled || (scheme != "http" && scheme != "https") || host.empty())
        return refuse();
    return Status::Ok();
}

}  // namespace engine
