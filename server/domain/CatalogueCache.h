// The catalogue's answer body kept between requests. The body is a function of the stored
// prizes (with their sign-up and result counts and the catalogue setting) and of the current
// second, so it is built again only when one of them changes: the key is the catalogue stamp
// read from the database plus the time text. Each process keeps its own copy; the stamp comes
// from the shared database, so a change made through any process reaches every process.
#pragma once
#include <mutex>
#include <optional>
#include <string>

namespace agente::server {

class CatalogueCache {
public:
    std::optional<std::string> Find(const std::string& key);
    void Keep(std::string key, std::string body);

private:
    std::mutex mutex_;
    std::string key_;
    std::string body_;
};

}  // namespace agente::server
