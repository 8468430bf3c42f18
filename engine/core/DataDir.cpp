// Where the game keeps its files on this device.
#include "engine/core/DataDir.h"

#include <unistd.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/core/Product.h"

namespace engine {
namespace {
// Works out the data directory on first use and keeps it in one static string that Path and Set
// share. Product names must be set before the first Path call, because the default is then kept;
// setting an empty path makes the next call work it out again.
std::string& Current() {
    static std::string path;
    return path;
}

std::string DefaultPath() {
    const std::string& folder = Product::Get().dataFolder;
    // A variable that is set but empty counts as unset and falls through to the next choice.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::string(xdg) + "/" + folder;
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/" + folder;
    return "./" + folder + "-data";
}
}  // namespace

std::string DataDir::Path() {
    if (Current().empty()) Current() = DefaultPath();
    return Current();
}

void DataDir::Set(std::string path) {
    Current() = std::move(path);
}

Status DataDir::Ensure() {
    namespace fs = std::filesystem;
    std::string dir = Path();
    std::error_code ec;
    if (!fs::exists(dir, ec)) {
        fs::create_directories(dir, ec);
        if (ec)
            return Status::Fail("não foi possível criar a pasta de dados " + dir + ": " +
                                ec.message());
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::replace, ec);
    }
    if (!fs::is_directory(dir, ec))
        return Status::Fail("a pasta de dados " + dir + " não é uma pasta");
    // Creating a file in a directory needs both write and search permission, hence the two flags.
    if (access(dir.c_str(), W_OK | X_OK) != 0)
        return Status::Fail("a pasta de dados " + dir +
                            " não pode ser escrita: " + std::strerror(errno));
    return Status::Ok();
}

}  // namespace engine
