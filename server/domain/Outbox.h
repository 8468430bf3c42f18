// The server's outgoing mail, kept as files: it has no mail service, so each message it would
// send (confirmation link, password reset link, prize claim notices) is written to its own file,
// readable only by the server's user, in the outbox directory. Never into the log.
#pragma once
#include <atomic>
#include <string>
#include <string_view>

#include "server/core/Result.h"

namespace agente::server {

class Outbox {
public:
    explicit Outbox(std::string dir = {}) : dir_(std::move(dir)) {}
    void SetDirectory(std::string dir) { dir_ = std::move(dir); }
    const std::string& Directory() const { return dir_; }
    // Creates the directory (mode 0700) when missing.
    Status Prepare();
    // Writes one message file (mode 0600); false when it could not be written.
    bool Send(std::string_view kind, std::string_view to, std::string_view subject,
              std::string_view body);

private:
    std::string dir_;
    std::atomic<int> sequence_{0};
};

}  // namespace agente::server
