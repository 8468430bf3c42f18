// A bounded queue for requests many components want at once (a thousand cards asking for their
// mission state): a few run at a time, the rest wait their turn in order. A waiter holds a
// ticket; dropping the ticket (its routine was abandoned) leaves the queue or frees its place.
#pragma once
#include <cstdint>
#include <deque>
#include <memory>

namespace agente {

class RequestSlots {
public:
    class Ticket {
    public:
        Ticket() = default;
        ~Ticket() { Release(); }
        Ticket(Ticket&& o) noexcept
            : slots_(std::move(o.slots_)), id_(o.id_), granted_(o.granted_) {
            o.granted_ = false;
        }
        Ticket& operator=(Ticket&& o) noexcept {
            if (this != &o) {
                Release();
                slots_ = std::move(o.slots_);
                id_ = o.id_;
                granted_ = o.granted_;
                o.granted_ = false;
            }
            return *this;
        }
        Ticket(const Ticket&) = delete;
        // True once this ticket holds a place (checked once a frame by WaitUntil).
        bool Granted();
        // Gives the place (or the place in line) back; safe to call twice.
        void Release();

    private:
        friend class RequestSlots;
        std::shared_ptr<RequestSlots> slots_;
        uint64_t id_ = 0;
        bool granted_ = false;
    };

    explicit RequestSlots(int maxInFlight) : maxInFlight_(maxInFlight < 1 ? 1 : maxInFlight) {}

    // A ticket at the end of the line.
    static Ticket Join(const std::shared_ptr<RequestSlots>& slots);

    int InFlight() const { return inFlight_; }
    int Waiting() const { return int(waiting_.size()); }
    int MaxInFlight() const { return maxInFlight_; }

private:
    int maxInFlight_;
    int inFlight_ = 0;
    uint64_t nextId_ = 1;
    std::deque<uint64_t> waiting_;
};

}  // namespace agente
