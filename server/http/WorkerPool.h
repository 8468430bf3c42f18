// A fixed set of threads that run the routes' blocking work (database statements, password
// hashes, the pauses between conflicting attempts) away from the threads that move bytes.
// Work is queued per source (the client's address) and taken from the sources in turn, so a
// few addresses that keep thousands of requests coming do not put a newcomer's one behind all
// of theirs: it waits for at most one of each other address's.
#pragma once
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace agente::server {

class WorkerPool {
public:
    explicit WorkerPool(int threads);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // Queues `work` of `source`; one source's work runs in the order queued, and the sources
    // take turns.
    void Post(std::function<void()> work, const std::string& source = {});
    // Runs everything already queued, then ends the threads. Later posts are dropped.
    void Shutdown();

private:
    void Loop();
    // True when work came while this thread spun (no sleeper was woken for it).
    bool SpinForWork();
    // The next work in turn (under mutex_; some is queued).
    std::function<void()> TakeNext();

    std::mutex mutex_;
    std::condition_variable ready_;
    // Each source's queue, and the sources with work in the order of their turns.
    std::unordered_map<std::string, std::deque<std::function<void()>>> bySource_;
    std::deque<std::string> turns_;
    size_t size_ = 0;
    bool closing_ = false;
    std::atomic<size_t> queued_{0};
    std::atomic<int> spinning_{0};
    std::vector<std::thread> threads_;
};

}  // namespace agente::server
