// A consistent copy of a live SQLite database (sqlite3_backup_*).
#include "server/storage/SqliteBackup.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace agente::server {

namespace {

// Closes both handles, and removes an unfinished copy.
struct Handles {
    sqlite3* source = nullptr;
    sqlite3* copy = nullptr;
    std::string copyPath;
    bool keep = false;
    ~Handles() {
        sqlite3_close(source);
        sqlite3_close(copy);
        if (!keep && !copyPath.empty())
            for (const char* suffix : {"", "-journal", "-wal", "-shm"})
                ::unlink((copyPath + suffix).c_str());
    }
};

std::string ErrorOf(sqlite3* db, int rc) {
    return db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
}

}  // namespace

Status SqliteBackup::Copy(const std::string& source, const std::string& destination) {
    Handles h;
    // Never created: a mistyped source is an error, not an empty copy.
    int rc = sqlite3_open_v2(source.c_str(), &h.source, SQLITE_OPEN_READWRITE, nullptr);
    if (rc != SQLITE_OK)
        return Status::Fail("não foi possível abrir " + source + ": " + ErrorOf(h.source, rc));
    sqlite3_busy_timeout(h.source, 10000);

    // A journal left beside the name by another database would be read into the copy when it
    // is opened: refused like an existing file.
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        std::string leftover = destination + suffix;
        if (::access(leftover.c_str(), F_OK) == 0)
            return Status::Fail(leftover +
                                " já existe (restos de outra base de dados); apague-o "
                                "ou escolha outro nome");
    }
    // Created here, exclusively and private (the copy holds the same personal data and password
    // hashes): an existing file, or a link in its place, is refused and left untouched.
    int fd =
        ::open(destination.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        if (errno == EEXIST)
            return Status::Fail(destination +
                                " já existe; a cópia não substitui um ficheiro (escolha outro "
                                "nome ou apague-o primeiro)");
        return Status::Fail("não foi possível criar " + destination + ": " + std::strerror(errno));
    }
    ::close(fd);
    h.copyPath = destination;
    rc = sqlite3_open_v2(destination.c_str(), &h.copy, SQLITE_OPEN_READWRITE, nullptr);
    if (rc != SQLITE_OK)
        return Status::Fail("não foi possível abrir " + destination + ": " + ErrorOf(h.copy, rc));

    sqlite3_backup* backup = sqlite3_backup_init(h.copy, "main", h.source, "main");
    if (!backup) return Status::Fail("cópia recusada: " + ErrorOf(h.copy, SQLITE_ERROR));
    // All pages in one step: one read transaction on the source, so the copy is the database
    // as one moment saw it. In WAL mode the servers go on writing meanwhile; a copy made in
    // several steps would start again after each of their writes and might never end.
    for (int tries = 0;; ++tries) {
        rc = sqlite3_backup_step(backup, -1);
        if ((rc != SQLITE_BUSY && rc != SQLITE_LOCKED) || tries == 200) break;
        sqlite3_sleep(50);
    }
    int finished = sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE || finished != SQLITE_OK)
        return Status::Fail(
            "a cópia falhou: " + std::string(sqlite3_errstr(rc == SQLITE_DONE ? finished : rc)) +
            " (" + ErrorOf(h.copy, rc) + ")");
    h.keep = true;
    return Status::Ok();
}

}  // namespace agente::server
