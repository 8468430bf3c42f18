// The server's notion of "now".
#include "server/core/Clock.h"

#include <chrono>

#include "server/core/DateTime.h"

namespace agente::server {

// Goes through NowMillis so that both views share the same shift; the division drops the fraction,
// so 1999 ms is second 1.
std::time_t Clock::Now() const {
    return static_cast<std::time_t>(NowMillis() / 1000);
}

long long Clock::NowMillis() const {
    auto since = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::milliseconds>(since).count() +
           offsetMillis_.load();
}

std::string Clock::NowText() const {
    return DateTime::Format(Now());
}

std::string Clock::TodayText() const {
    return DateTime::DayOf(NowText());
}

void Clock::Advance(long long seconds) {
    // An atomic addition: successive shifts add up, and threads may read the time meanwhile.
    offsetMillis_ += seconds * 1000;
}

void Clock::AdvanceMillis(long long millis) {
    offsetMillis_ += millis;
}

}  // namespace agente::server
