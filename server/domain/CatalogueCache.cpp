// The catalogue body kept between requests.
#include "server/domain/CatalogueCache.h"

namespace agente::server {

// Holds a single body under a single key behind a mutex: Keep replaces both together, and Find
// answers only for that same, non-empty key.
std::optional<std::string> CatalogueCache::Find(const std::string& key) {
    std::lock_guard lock(mutex_);
    if (key_.empty() || key != key_) return std::nullopt;
    return body_;
}

void CatalogueCache::Keep(std::string key, std::string body) {
    std::lock_guard lock(mutex_);
    key_ = std::move(key);
    body_ = std::move(body);
}

}  // namespace agente::server
