// The bytes of bodies held at once.
#include "server/http/BodyBudget.h"

namespace agente::server {

bool BodyBudget::Take(const std::string& address, size_t bytes) {
    std::lock_guard lock(mutex_);
    // Compared by subtraction, since used_ + bytes could wrap for a huge size; with 10 of 64 used,
    // 54 still fits.
    if (bytes > total_ - used_) return false;
    size_t& mine = byAddress_[address];
    if (bytes > perAddress_ - mine) {
        // The lookup above inserted a zero entry; a refused newcomer must not leave it behind.
        if (mine == 0) byAddress_.erase(address);
        return false;
    }
    mine += bytes;
    used_ += bytes;
    return true;
}

void BodyBudget::Give(const std::string& address, size_t bytes) {
    std::lock_guard lock(mutex_);
    // Callers return no more than Take granted, or the unsigned counts wrap.
    used_ -= bytes;
    auto it = byAddress_.find(address);
    if (it == byAddress_.end()) return;
    it->second -= bytes;
    if (it->second == 0) byAddress_.erase(it);
}

size_t BodyBudget::InUse() const {
    std::lock_guard lock(mutex_);
    return used_;
}

}  // namespace agente::server
