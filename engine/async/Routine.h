// Routines: C++20 coroutines owned by a component and resumed by the frame loop.
//
// A Routine is lazy: nothing runs until it is started on a component (Component::StartRoutine)
// or awaited by another routine (`co_await step;`). A started routine runs at once until it
// first waits; the frame loop then resumes it when its wait is over. Destroying the routine
// (because its component was destroyed, its scene unloaded or it was stopped) destroys every
// nested coroutine frame and so releases what they hold, such as an HTTP transfer.
//
// Awaitables: NextFrame(), WaitSeconds(s) (game time), WaitUntil(predicate), WaitDone(obj)
// (until obj.Done() holds; an HTTP transfer is one), and a nested Routine.
//
// Await a nested routine through a named local (`Routine step = Child(args); co_await step;`):
// g++ 12 can destroy temporaries of a co_await expression twice when it suspends.
#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

class Routine;

// What the innermost suspended coroutine of a started routine waits for.
struct RoutineWait {
    enum class Kind { None, NextFrame, Seconds, Poll };
    Kind kind = Kind::None;
    double untilGameTime = 0;
    int64_t suspendedFrame = 0;
    bool (*poll)(const void*) = nullptr;
    const void* pollContext = nullptr;
};

// Frame facts that awaiters need: the frame loop of the world that resumes a routine keeps them.
struct RoutineClock {
    int64_t frame = 0;
    double gameTime = 0;
};

// The shared state of one started routine and its nested routines.
struct RoutineRoot {
    // The clock of the frame loop that resumes it.
    const RoutineClock* clock = nullptr;
    std::coroutine_handle<> current;
    RoutineWait wait;
    bool done = false;
    bool cancelled = false;
    bool running = false;
    int64_t startedFrame = 0;
    std::exception_ptr error;
};

class [[nodiscard]] Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        RoutineRoot* root = nullptr;
        std::coroutine_handle<> continuation;
        std::exception_ptr error;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool Valid() const { return bool(handle_); }
    bool IsDone() const { return !handle_ || handle_.done(); }

    // Awaiting a routine runs it as a nested step of the awaiting one.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    template <class P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> parent) noexcept {
        auto& p = handle_.promise();
        p.root = parent.promise().root;
        p.continuation = parent;
        if (p.root) p.root->current = handle_;
        return handle_;
    }
    void await_resume() {
        if (handle_ && handle_.promise().error) std::rethrow_exception(handle_.promise().error);
    }

    // Used by the scheduler: binds the routine to its root and runs it until its first wait.
    void StartOn(RoutineRoot* root);

private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

namespace detail {
template <class P>
RoutineRoot* RootOf(std::coroutine_handle<P> h) {
    return h.promise().root;
}
inline void Suspend(RoutineRoot* root, std::coroutine_handle<> h, RoutineWait wait) {
    if (!root) return;
    wait.suspendedFrame = root->clock->frame;
    root->wait = wait;
    root->current = h;
}
}  // namespace detail

// Resumes on the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) const noexcept {
        detail::Suspend(detail::RootOf(h), h, {RoutineWait::Kind::NextFrame});
    }
    void await_resume() const noexcept {}
};

// Resumes once this many seconds of game time have passed (game time stands still while the
// app is away).
struct WaitSeconds {
    double seconds;
    explicit WaitSeconds(double s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) const noexcept {
        RoutineRoot* root = detail::RootOf(h);
        RoutineWait w{RoutineWait::Kind::Seconds};
        w.untilGameTime = (root ? root->clock->gameTime : 0) + seconds;
        detail::Suspend(root, h, w);
    }
    void await_resume() const noexcept {}
};

// Resumes on the first frame on which `predicate` holds (checked once a frame, and between
// frames when the network moved).
struct WaitUntil {
    std::function<bool()> predicate;
    explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
    bool await_ready() const { return predicate(); }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) const noexcept {
        RoutineWait w{RoutineWait::Kind::Poll};
        w.poll = [](const void* self) { return static_cast<const WaitUntil*>(self)->predicate(); };
        w.pollContext = this;
        detail::Suspend(detail::RootOf(h), h, w);
    }
    void await_resume() const noexcept {}
};

// Resumes once `obj.Done()` holds (checked once a frame after the network is polled, and
// between frames as soon as a transfer completes).
template <class T>
struct WaitDone {
    const T& obj;
    explicit WaitDone(const T& o) : obj(o) {}
    bool await_ready() const { return obj.Done(); }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) const noexcept {
        RoutineWait w{RoutineWait::Kind::Poll};
        w.poll = [](const void* o) { return static_cast<const T*>(o)->Done(); };
        w.pollContext = &obj;
        detail::Suspend(detail::RootOf(h), h, w);
    }
    void await_resume() const noexcept {}
};

// Runs the started routines of one owner: start, resume when their waits are over, stop. The
// owner's frame loop gives the clock its routines wait by.
class RoutineSet {
public:
    RoutineSet() = default;
    RoutineSet(const RoutineSet&) = delete;
    RoutineSet& operator=(const RoutineSet&) = delete;
    ~RoutineSet();

    // Starts `routine` on `clock` (which must outlive it) and runs it until its first wait.
    // Returns an id for Stop.
    uint64_t Start(Routine routine, const RoutineClock& clock);
    // Resumes every routine whose wait is over, until `*halt` turns true (the owner's scene was
    // left by one of them). `ownerName` names the owner in error logs.
    void Resume(const char* ownerName, const bool* halt = nullptr);
    void Stop(uint64_t id);
    void StopAll();
    // Frees routines that ended or were stopped. Safe only outside Resume.
    void Sweep();
    bool Empty() const;
    // Holds entries, live or ended and not yet swept (cheap: the frame asks every component).
    bool HasEntries() const { return !entries_.empty(); }
    // How many live routines were started on or after `frame`.
    int CountStartedSince(int64_t frame) const;

private:
    struct Entry {
        uint64_t id;
        RoutineRoot root;
        Routine routine;
    };
    void ReportEnd(Entry& e, const char* ownerName);
    std::vector<Entry*> entries_;
    uint64_t nextId_ = 1;
    bool resuming_ = false;
};

}  // namespace engine
