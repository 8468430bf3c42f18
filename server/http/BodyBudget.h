// The bytes of request bodies the HTTP front holds at once, in all and per client address: a
// body larger than a head takes its size from both before it is read, and gives it back once
// its request is answered, so bodies that never finish cannot fill the server's memory.
#pragma once
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

namespace agente::server {

class BodyBudget {
public:
    BodyBudget(size_t total, size_t perAddress) : total_(total), perAddress_(perAddress) {}

    // Takes `bytes` for `address` when both budgets have room; false (nothing taken) otherwise.
    bool Take(const std::string& address, size_t bytes);
    void Give(const std::string& address, size_t bytes);
    size_t InUse() const;

private:
    const size_t total_;
    const size_t perAddress_;
    mutable std::mutex mutex_;
    size_t used_ = 0;
    std::unordered_map<std::string, size_t> byAddress_;
};

}  // namespace agente::server
