// The server's outgoing mail, kept as private files.
#include "server/domain/Outbox.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

#include "server/core/DateTime.h"
#include "server/core/SecureToken.h"
#include "server/core/ServerLog.h"

namespace agente::server {

bool Outbox::Prepare(std::string& error) {
    if (dir_.empty()) {
        error = "sem pasta de saída";
        return false;
    }
    // Creates each missing level of the path.
    for (size_t pos = 1; pos <= dir_.size(); ++pos) {
        if (pos == dir_.size() || dir_[pos] == '/') {
            std::string part = dir_.substr(0, pos);
            if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
                error = part + ": " + std::strerror(errno);
                return false;
            }
        }
    }
    chmod(dir_.c_str(), 0700);
    return true;
}

bool Outbox::Send(std::string_view kind, std::string_view to, std::string_view subject,
                  std::string_view body) {
    std::string stamp = DateTime::Format(std::time(nullptr));
    std::string compact;
    for (char c : stamp)
        if (c >= '0' && c <= '9') compact += c;
    std::string name = dir_ + "/" + compact.substr(0, 8) + "-" + compact.substr(8) + "-" +
                       std::to_string(++sequence_) + "-" + SecureToken::New().substr(0, 8) + "-" +
                       std::string(kind) + ".txt";
    int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        ServerLog::Error("[Outbox] não foi possível escrever a mensagem " + std::string(kind) +
                         ": " + std::strerror(errno));
        return false;
    }
    std::string text = "Para: " + std::string(to) + "\nAssunto: " + std::string(subject) +
                       "\nData: " + stamp + "\n\n" + std::string(body) + "\n";
    bool ok = true;
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n <= 0) {
            ok = false;
            break;
        }
        done += static_cast<size_t>(n);
    }
    ok = (close(fd) == 0) && ok;
    if (ok) ServerLog::Info("[Outbox] mensagem " + std::string(kind) + " escrita");
    return ok;
}

}  // namespace agente::server
