// A fixed set of threads that run the routes' blocking work (database statements, password
// hashes, the pauses between conflicting attempts) away from the threads that move bytes.
#pragma once
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace agente::server {

class WorkerPool {
public:
    explicit WorkerPool(int threads);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // Two queues: a worker that is free takes the first lane's oldest work before the rest's,
    // except that after kFirstInARow taken from the first lane while the rest waited, it takes
    // one of the rest, which so never waits for ever.
    enum class Lane { First, Rest };
    static constexpr int kFirstInARow = 8;
    // Queues `work`; it runs on one of the threads, in the order queued within its lane.
    void Post(Lane lane, std::function<void()> work);
    // Runs everything already queued, then ends the threads. Later posts are dropped.
    void Shutdown();

private:
    void Loop();
    // True when work came while this thread spun (no sleeper was woken for it).
    bool SpinForWork();

    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<std::function<void()>> first_, rest_;
    int firstInARow_ = 0;
    bool closing_ = false;
    std::atomic<size_t> queued_{0};
    std::atomic<int> spinning_{0};
    std::vector<std::thread> threads_;
};

}  // namespace agente::server
