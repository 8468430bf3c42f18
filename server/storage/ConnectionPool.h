// A fixed set of connections to one database, lent to one request at a time. On SQLite, WAL lets
// readers run beside the single writer, and writers queue on BEGIN IMMEDIATE.
#pragma once
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "server/storage/Connection.h"
#include "server/storage/DatabaseTarget.h"

namespace agente::server {

class ConnectionPool {
public:
    class Lease {
    public:
        Lease(ConnectionPool& pool, std::unique_ptr<Connection> c)
            : pool_(&pool), c_(std::move(c)) {}
        Lease(Lease&& o) noexcept : pool_(o.pool_), c_(std::move(o.c_)) {}
        ~Lease();
        Connection& operator*() { return *c_; }
        Connection* operator->() { return c_.get(); }

    private:
        ConnectionPool* pool_;
        std::unique_ptr<Connection> c_;
    };

    // Opens `size` connections; false with the reason when the database cannot be used.
    bool Open(const DatabaseTarget& target, int size, std::string& error);
    Lease Acquire();
    const DatabaseTarget& Target() const { return target_; }

private:
    void Release(std::unique_ptr<Connection> c);

    DatabaseTarget target_;
    std::mutex mutex_;
    std::condition_variable available_;
    std::vector<std::unique_ptr<Connection>> idle_;
    std::mutex writer_;
};

}  // namespace agente::server
