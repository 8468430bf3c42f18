// The route workers take the queued requests from each client address in turn.
#include "server/http/WorkerPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace agente::server::test {
namespace {

TEST(WorkerPool, AddressesTakeTurnsSoANewcomerWaitsForOneOfEachOthers) {
    WorkerPool pool(1);
    std::atomic<bool> started{false}, release{false};
    std::mutex m;
    std::vector<std::string> order;
    // The one worker is busy while the queue fills.
    pool.Post([&] {
        started = true;
        while (!release) std::this_thread::yield();
    });
    while (!started) std::this_thread::yield();
    auto record = [&](std::string name) {
        return [&, name] {
            std::lock_guard lock(m);
            order.push_back(name);
        };
    };
    for (const char* name : {"a1", "a2", "a3", "a4"}) pool.Post(record(name), "10.0.0.1");
    pool.Post(record("b1"), "10.0.0.2");
    for (const char* name : {"c1", "c2"}) pool.Post(record(name), "10.0.0.3");
    release = true;
    pool.Shutdown();
    EXPECT_EQ(order, (std::vector<std::string>{"a1", "b1", "c1", "a2", "c2", "a3", "a4"}));
}

}  // namespace
}  // namespace agente::server::test
