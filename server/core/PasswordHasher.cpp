// argon2id password hashes.
#include "server/core/PasswordHasher.h"

#include <sodium.h>

#include <unistd.h>

#include <algorithm>
#include <cstddef>

namespace agente::server {

namespace {

// With 64 MiB a hash, this budget allows four hashes at once.
constexpr size_t kHashMemoryBudget = 256u * 1024 * 1024;

// Takes the smallest of the caller's limit and what memory allows. With 16 GiB of memory the 256
// MiB budget holds and gives 4; with 1 GiB an eighth is 128 MiB and gives 2. Below 512 MiB the
// division gives 0, which the clamp lifts to 1, since a semaphore of 0 would block the first hash
// forever. The upper 256 is the semaphore's own maximum.
int BoundByMemory(int maxParallel) {
    size_t budget = kHashMemoryBudget;
    long pages = sysconf(_SC_PHYS_PAGES), pageSize = sysconf(_SC_PAGESIZE);
    if (pages > 0 && pageSize > 0)
        budget = std::min(budget, static_cast<size_t>(pages) * static_cast<size_t>(pageSize) / 8);
    int byMemory = static_cast<int>(budget / crypto_pwhash_MEMLIMIT_INTERACTIVE);
    return std::clamp(std::min(maxParallel, byMemory), 1, 256);
}

// Holds one place in the semaphore for its scope, so every return path gives it back. The
// constructor blocks while all places are taken.
class Slot {
public:
    explicit Slot(std::counting_semaphore<256>& s) : s_(s) { s_.acquire(); }
    ~Slot() { s_.release(); }

private:
    std::counting_semaphore<256>& s_;
};
}  // namespace

// parallel_ is declared before slots_, so it is set by the time slots_ reads it. Hash needs
// slots_, so the dummy hash is made in the body.
PasswordHasher::PasswordHasher(int maxParallel)
    : parallel_(BoundByMemory(maxParallel)), slots_(parallel_) {
    // Only a negative value is a failure: sodium_init returns 1 when the library was already set
    // up.
    if (sodium_init() < 0) return;
    if (auto h = Hash("dummy password for timing")) dummyHash_ = *h;
}

std::optional<std::string> PasswordHasher::Hash(std::string_view password) {
    Slot slot(slots_);
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        return std::nullopt;
    // The text carries its own salt and cost settings, so Verify needs nothing else stored.
    return std::string(out);
}

bool PasswordHasher::Verify(std::string_view storedHash, std::string_view password) {
    // An account whose hash is not a hash (seeded players, disabled accounts) never logs in.
    if (storedHash.size() >= crypto_pwhash_STRBYTES || storedHash.rfind("$argon2", 0) != 0) {
        // Called before this method takes a slot: VerifyDummy takes its own, and holding two would
        // block forever when there is only one.
        VerifyDummy(password);
        return false;
    }
    // libsodium reads a zero-terminated string, which a string_view does not promise.
    std::string h(storedHash);
    Slot slot(slots_);
    return crypto_pwhash_str_verify(h.c_str(), password.data(), password.size()) == 0;
}

void PasswordHasher::VerifyDummy(std::string_view password) {
    if (dummyHash_.empty()) return;
    Slot slot(slots_);
    // The outcome is irrelevant: only the time it takes matters.
    if (crypto_pwhash_str_verify(dummyHash_.c_str(), password.data(), password.size()) == 0) {
    }
}

}  // namespace agente::server
