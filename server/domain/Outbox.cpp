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

Status Outbox::Prepare() {
    if (dir_.empty()) return Status::Fail("sem pasta de saída");
    // Creates each missing level of the path.
    for (size_t pos = 1; pos <= dir_.size(); ++pos) {
        if (pos == dir_.size() || dir_[pos] == '/') {
            std::string part = dir_.substr(0, pos);
            if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
                return Status::Fail(part + ": " + std::strerror(errno));
        }
    }
    chmod(dir_.c_str(), 0700);
    return Status::Ok();
}

bool Outbox::Send(std::string_view kind, std::string_view to, std::string_view subject,
                  std::string_view body) {
    std::string stamp = DateTime::Format(std::time(nullptr));
    std::string compact;
    for (char c : stamp)
        if (c >= '0' && c <= '9') compact += c;
    std::string file = compact.substr(0, 8) + "-" + compact.substr(8) + "-" +
                       std::to_string(++sequence_) + "-" + SecureToken::New().substr(0, 8) + "-" +
                       std::string(kind) + ".txt";
    // Written under a hidden name and renamed when whole: whoever takes the messages from the
    // folder never sees half of one, and a write that fails leaves nothing behind.
    std::string name = dir_ + "/" + file;
    std::string part = dir_ + "/." + file + ".part";
    auto fail = [&](const char* what, int error) {
        ServerLog::Error("[Outbox] não foi possível escrever a mensagem " + std::string(kind) +
                         " (" + what + "): " + std::strerror(error));
        return false;
    };
    int fd = open(part.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return fail("abertura", errno);
    std::string text = "Para: " + std::string(to) + "\nAssunto: " + std::string(subject) +
                       "\nData: " + stamp + "\n\n" + std::string(body) + "\n";
    int error = 0;
    for (size_t done = 0; done < text.size() && error == 0;) {
        ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n > 0)
            done += static_cast<size_t>(n);
        else if (n == 0)
            error = ENOSPC;
        else if (errno != EINTR)
            error = errno;
    }
    // On disk before it is said to be written (a power cut would otherwise leave an empty file
    // under its final name), and its name too: the folder is synced after the rename.
    if (error == 0 && fsync(fd) != 0) error = errno;
    if (close(fd) != 0 && error == 0) error = errno;
    if (error == 0 && rename(part.c_str(), name.c_str()) != 0) error = errno;
    if (error != 0) {
        unlink(part.c_str());
        return fail("escrita", error);
    }
    int folder = open(dir_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0 || fsync(folder) != 0)
        // The message is whole under its name; only its surviving a power cut is in doubt.
        ServerLog::Warn("[Outbox] a pasta não foi sincronizada: " +
                        std::string(std::strerror(errno)));
    if (folder >= 0) close(folder);
    ServerLog::Info("[Outbox] mensagem " + std::string(kind) + " escrita");
    return true;
}

}  // namespace agente::server
