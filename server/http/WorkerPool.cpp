// The threads that run the routes.
#include "server/http/WorkerPool.h"

#include <algorithm>
#include <chrono>

namespace agente::server {

namespace {
// A worker that has just finished looks for more work this long before it sleeps: under load
// the next request comes within it, and taking it needs no wake-up of a sleeping thread (which
// cost more than the route itself on the catalogue's hot path).
constexpr auto kSpin = std::chrono::microseconds(50);

inline void CpuRelax() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}
}  // namespace

WorkerPool::WorkerPool(int threads) {
    for (int i = 0; i < std::max(1, threads); ++i) threads_.emplace_back([this] { Loop(); });
}

WorkerPool::~WorkerPool() {
    Shutdown();
}

void WorkerPool::Post(Lane lane, std::function<void()> work) {
    bool wake;
    {
        std::lock_guard lock(mutex_);
        if (closing_) return;
        (lane == Lane::First ? first_ : rest_).push_back(std::move(work));
        queued_.store(first_.size() + rest_.size(), std::memory_order_release);
        wake = spinning_.load(std::memory_order_acquire) == 0;
    }
    if (wake) ready_.notify_one();
}

void WorkerPool::Shutdown() {
    {
        std::lock_guard lock(mutex_);
        closing_ = true;
    }
    ready_.notify_all();
    for (auto& t : threads_)
        if (t.joinable()) t.join();
    threads_.clear();
}

bool WorkerPool::SpinForWork() {
    // One spinner at a time: more would only take the cores from the threads doing the work.
    int expected = 0;
    if (!spinning_.compare_exchange_strong(expected, 1, std::memory_order_acq_rel)) return false;
    auto until = std::chrono::steady_clock::now() + kSpin;
    bool found = false;
    for (unsigned i = 1; !found; ++i) {
        found = queued_.load(std::memory_order_acquire) > 0;
        CpuRelax();
        // The clock is read now and then only: reading it on every turn cost more than the
        // looking.
        if (i % 64 == 0 && std::chrono::steady_clock::now() >= until) break;
    }
    spinning_.store(0, std::memory_order_release);
    return found;
}

void WorkerPool::Loop() {
    for (;;) {
        std::function<void()> work;
        {
            std::unique_lock lock(mutex_);
            auto empty = [this] { return first_.empty() && rest_.empty(); };
            if (empty() && !closing_) {
                lock.unlock();
                SpinForWork();
                lock.lock();
            }
            ready_.wait(lock, [&] { return closing_ || !empty(); });
            if (empty()) return;
            bool fromRest = first_.empty() || (!rest_.empty() && firstInARow_ >= kFirstInARow);
            firstInARow_ = fromRest || rest_.empty() ? 0 : firstInARow_ + 1;
            auto& queue = fromRest ? rest_ : first_;
            work = std::move(queue.front());
            queue.pop_front();
            queued_.store(first_.size() + rest_.size(), std::memory_order_release);
            // Work queued while this one spun found no sleeper woken for it: pass it on.
            if (!empty()) ready_.notify_one();
        }
        work();
    }
}

}  // namespace agente::server
