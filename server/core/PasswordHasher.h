// Password hashes: argon2id with libsodium's interactive limits (about 65 ms and 64 MiB each).
// A semaphore bounds how many run at once, by the cores the caller gives and by memory (at most
// 256 MiB of hashes, and an eighth of the machine's memory), so a burst of logins cannot
// exhaust memory.
#pragma once
#include <optional>
#include <semaphore>
#include <string>
#include <string_view>

namespace agente::server {

class PasswordHasher {
public:
    explicit PasswordHasher(int maxParallel);
    // How many hashes run at once.
    int Parallel() const { return parallel_; }
    std::optional<std::string> Hash(std::string_view password);
    bool Verify(std::string_view storedHash, std::string_view password);
    // Runs the same work as a failed verification, so a missing account costs the same time.
    void VerifyDummy(std::string_view password);

private:
    int parallel_;
    std::counting_semaphore<256> slots_;
    std::string dummyHash_;
};

}  // namespace agente::server
