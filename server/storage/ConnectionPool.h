// A fixed set of connections to one database, lent to one request at a time. On SQLite, WAL lets
// readers run beside the single writer, and writers queue on BEGIN IMMEDIATE.
#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "server/core/Result.h"
#include "server/storage/Connection.h"
#include "server/storage/DatabaseTarget.h"

namespace agente::server {

class ConnectionPool {
public:
    class Lease {
    public:
        Lease(ConnectionPool& pool, std::unique_ptr<Connection> c)
            : pool_(&pool), c_(std::move(c)), start_(c_->StatementsRun()) {}
        Lease(Lease&& o) noexcept : pool_(o.pool_), c_(std::move(o.c_)), start_(o.start_) {}
        ~Lease();
        Connection& operator*() { return *c_; }
        Connection* operator->() { return c_.get(); }

    private:
        ConnectionPool* pool_;
        std::unique_ptr<Connection> c_;
        uint64_t start_;
    };

    // Opens `size` connections; a failure with the reason when the database cannot be used.
    Status Open(const DatabaseTarget& target, int size);
    Lease Acquire();
    const DatabaseTarget& Target() const { return target_; }
    // Statements sent by every lease given back so far (see Connection::StatementsRun): a test
    // reads it before and after one request to count what that request cost.
    uint64_t StatementsRun() const { return statementsRun_.load(); }

private:
    void Release(std::unique_ptr<Connection> c, uint64_t startedAt);

    DatabaseTarget target_;
    std::mutex mutex_;
    std::condition_variable available_;
    std::vector<std::unique_ptr<Connection>> idle_;
    std::mutex writer_;
    std::atomic<uint64_t> statementsRun_{0};
};

}  // namespace agente::server
