// Creating and opening the data directory's private files with POSIX calls, so that no moment
// exists in which a file is readable by others.
#include "engine/storage/PrivateFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace engine {
namespace {

// Opens each file first and checks it through the descriptor, so the file examined is the one used
// even if the path changes meanwhile. Ensure and the existing-file branch of ReadOrCreate share
// CheckAndNarrow, which refuses anything but a regular file and sets any other mode to 0600.
// Failures come back as a Status.
Status CheckAndNarrow(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return Status::Fail(std::strerror(errno));
    if (!S_ISREG(st.st_mode)) return Status::Fail("não é um ficheiro normal");
    if ((st.st_mode & 0777) != 0600 && ::fchmod(fd, 0600) != 0)
        return Status::Fail(std::strerror(errno));
    return Status::Ok();
}

}  // namespace

Status PrivateFile::Ensure(const std::string& path) {
    // Without O_EXCL an existing file is accepted and its contents stay; O_NOFOLLOW fails when the
    // last path component is a symbolic link.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return Status::Fail(std::strerror(errno));
    Status status = CheckAndNarrow(fd);
    ::close(fd);
    return status;
}

Status PrivateFile::ReadOrCreate(const std::string& path, const std::vector<unsigned char>& fresh,
                                 std::vector<unsigned char>& contents, bool& created) {
    created = false;
    // O_EXCL makes creation atomic: of two processes starting together, one creates the file and
    // the other gets EEXIST and goes on to read.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd >= 0) {
        size_t written = 0;
        while (written < fresh.size()) {
            // A write may take fewer bytes than asked, so the next one resumes at written.
            ssize_t n = ::write(fd, fresh.data() + written, fresh.size() - written);
            if (n < 0 && errno == EINTR) continue;
            // A partly written file is removed, or the next call would find it and return its
            // contents as complete.
            if (n <= 0) {
                Status failed = Status::Fail(std::strerror(errno));
                ::close(fd);
                ::unlink(path.c_str());
                return failed;
            }
            written += size_t(n);
        }
        bool synced = ::fsync(fd) == 0;
        ::close(fd);
        if (!synced) {
            ::unlink(path.c_str());
            return Status::Fail(std::strerror(errno));
        }
        contents = fresh;
        created = true;
        return Status::Ok();
    }
    if (errno != EEXIST) return Status::Fail(std::strerror(errno));

    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return Status::Fail(std::strerror(errno));
    Status status = CheckAndNarrow(fd);
    contents.clear();
    unsigned char buf[4096];
    while (status.ok) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) status = Status::Fail(std::strerror(errno));
        if (n <= 0) break;
        contents.insert(contents.end(), buf, buf + n);
    }
    ::close(fd);
    return status;
}

Status PrivateFile::EnsureDirectory(const std::string& dir) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // A directory that already exists keeps the mode it has.
    if (fs::is_directory(dir, ec)) return Status::Ok();
    fs::create_directories(dir, ec);
    if (ec) return Status::Fail(ec.message());
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::replace, ec);
    return Status::Ok();
}

}  // namespace engine
