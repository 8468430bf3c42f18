// The queue's turns: first come, first served, never more than the limit at once.
#include "game/missions/RequestSlots.h"

#include <algorithm>

namespace agente {

// Hands out numbered tickets and admits them in order to a limited number of places. Join adds a
// number to the line, Granted admits a ticket when it is polled, and Release undoes either state.
// Each ticket shares ownership of the queue, which therefore outlives its tickets.
RequestSlots::Ticket RequestSlots::Join(const std::shared_ptr<RequestSlots>& slots) {
    Ticket t;
    t.slots_ = slots;
    t.id_ = slots->nextId_++;
    slots->waiting_.push_back(t.id_);
    return t;
}

bool RequestSlots::Ticket::Granted() {
    if (granted_) return true;
    if (!slots_) return false;
    RequestSlots& s = *slots_;
    // With a limit of 2, ticket 3 waits until ticket 1 or 2 is released.
    if (s.inFlight_ >= s.maxInFlight_ || s.waiting_.empty() || s.waiting_.front() != id_)
        return false;
    s.waiting_.pop_front();
    ++s.inFlight_;
    granted_ = true;
    return true;
}

void RequestSlots::Ticket::Release() {
    if (!slots_) return;
    RequestSlots& s = *slots_;
    if (granted_) {
        --s.inFlight_;
    } else {
        // A number left behind would reach the front and block everyone after it.
        auto it = std::find(s.waiting_.begin(), s.waiting_.end(), id_);
        if (it != s.waiting_.end()) s.waiting_.erase(it);
    }
    slots_.reset();
    granted_ = false;
}

}  // namespace agente
