// A fixed set of connections lent to one request at a time.
#include "server/storage/ConnectionPool.h"

namespace agente::server {

// Each connection moves from idle_ into a Lease and back: Acquire blocks with no time limit until
// one is idle, and the lease's destructor hands it to Release, which wakes one waiter. A
// moved-from lease holds null and gives nothing back.
ConnectionPool::Lease::~Lease() {
    if (c_) pool_->Release(std::move(c_), start_);
}

Status ConnectionPool::Open(const DatabaseTarget& target, int size) {
    std::lock_guard lock(mutex_);
    target_ = target;
    for (int i = 0; i < size; ++i) {
        auto c = target.Open(&writer_);
        TRY(c);
        idle_.push_back(std::move(*c));
    }
    return Status::Ok();
}

ConnectionPool::Lease ConnectionPool::Acquire() {
    std::unique_lock lock(mutex_);
    available_.wait(lock, [&] { return !idle_.empty(); });
    auto c = std::move(idle_.back());
    idle_.pop_back();
    return Lease(*this, std::move(c));
}

void ConnectionPool::Release(std::unique_ptr<Connection> c, uint64_t startedAt) {
    // Done before the lock is taken, so a slow rollback or reconnection holds up no other request;
    // done before the count, so a ROLLBACK sent here is included.
    c->Recycle();
    statementsRun_ += c->StatementsRun() - startedAt;
    c->ClearError();
    {
        std::lock_guard lock(mutex_);
        idle_.push_back(std::move(c));
    }
    available_.notify_one();
}

}  // namespace agente::server
