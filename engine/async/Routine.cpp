// Scheduling of started routines.
#include "engine/async/Routine.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"

namespace engine {

// Runs started routines from their first step to their release. Start runs one until its first
// wait, Resume continues those whose wait is over, and Sweep deletes the ended or stopped ones.
// The shared RoutineRoot links them: awaiters write the wait and the innermost handle there, and
// this final step either passes control to the awaiting parent or marks the root done.
std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    auto& p = h.promise();
    if (p.continuation) {
        if (p.root) p.root->current = p.continuation;
        return p.continuation;
    }
    if (p.root) {
        p.root->done = true;
        p.root->error = p.error;
    }
    // Control returns to whoever called resume(); the finished frame stays until its Routine
    // destroys it.
    return std::noop_coroutine();
}

void Routine::StartOn(RoutineRoot* root) {
    if (!handle_) {
        root->done = true;
        return;
    }
    handle_.promise().root = root;
    root->current = handle_;
    root->running = true;
    handle_.resume();
    root->running = false;
}

RoutineSet::~RoutineSet() {
    for (auto* e : entries_) delete e;
}

uint64_t RoutineSet::Start(Routine routine, const RoutineClock& clock) {
    // Allocated on its own because the promise keeps a pointer to `root`, which must not move when
    // the vector grows.
    auto* e = new Entry{nextId_++, {}, std::move(routine)};
    e->root.clock = &clock;
    e->root.startedFrame = clock.frame;
    entries_.push_back(e);
    e->routine.StartOn(&e->root);
    if (e->root.done) ReportEnd(*e, "routine");
    return e->id;
}

void RoutineSet::ReportEnd(Entry& e, const char* ownerName) {
    if (!e.root.error) return;
    try {
        std::rethrow_exception(e.root.error);
    } catch (const std::exception& ex) {
        Log::Error(std::string("[") + ownerName + "] a routine ended with an error: " + ex.what());
    } catch (...) {
        Log::Error(std::string("[") + ownerName + "] a routine ended with an unknown error");
    }
    e.root.error = nullptr;
}

void RoutineSet::Resume(const char* ownerName, const bool* halt) {
    resuming_ = true;
    // Index loop: routines started while resuming are appended and wait for the next frame.
    size_t count = entries_.size();
    // With 3 entries at the start, a fourth added by a resumed routine has index 3 and is not
    // visited in this pass.
    for (size_t i = 0; i < count && i < entries_.size(); ++i) {
        if (halt && *halt) break;
        Entry* e = entries_[i];
        RoutineRoot& r = e->root;
        if (r.done || r.cancelled) continue;
        bool ready = false;
        switch (r.wait.kind) {
            case RoutineWait::Kind::None:
                ready = true;
                break;
            case RoutineWait::Kind::NextFrame:
                // A wait begun in frame 7 is over from frame 8, so a routine cannot pass two such
                // waits in one frame.
                ready = r.clock->frame > r.wait.suspendedFrame;
                break;
            case RoutineWait::Kind::Seconds:
                ready = r.clock->gameTime >= r.wait.untilGameTime;
                break;
            case RoutineWait::Kind::Poll:
                ready = r.wait.poll(r.wait.pollContext);
                break;
        }
        if (!ready) continue;
        // Cleared before resuming, since the routine may store its next wait here while it runs.
        r.wait = {};
        r.running = true;
        r.current.resume();
        r.running = false;
        if (r.done) ReportEnd(*e, ownerName);
    }
    resuming_ = false;
}

void RoutineSet::Stop(uint64_t id) {
    for (auto* e : entries_)
        if (e->id == id) e->root.cancelled = true;
    // During Resume the entry is only marked, as its coroutine may be the one calling; a later
    // Sweep frees it.
    if (!resuming_) Sweep();
}

void RoutineSet::StopAll() {
    for (auto* e : entries_) e->root.cancelled = true;
    if (!resuming_) Sweep();
}

void RoutineSet::Sweep() {
    if (resuming_) return;
    auto it = std::remove_if(entries_.begin(), entries_.end(), [](Entry* e) {
        // A routine can stop itself during its first run, outside Resume; its frame is still
        // executing and must not be destroyed yet.
        if (e->root.running) return false;
        if (!e->root.done && !e->root.cancelled) return false;
        delete e;
        return true;
    });
    entries_.erase(it, entries_.end());
}

bool RoutineSet::Empty() const {
    return std::none_of(entries_.begin(), entries_.end(),
                        [](Entry* e) { return !e->root.done && !e->root.cancelled; });
}

int RoutineSet::CountStartedSince(int64_t frame) const {
    int n = 0;
    for (auto* e : entries_)
        if (!e->root.done && !e->root.cancelled && e->root.startedFrame >= frame) ++n;
    return n;
}

}  // namespace engine
