// The server's notion of "now".
#include "server/core/Clock.h"

#include <chrono>

#include "server/core/DateTime.h"

namespace agente::server {

std::time_t Clock::Now() const {
    return std::time(nullptr) + static_cast<std::time_t>(offsetSeconds_.load());
}

long long Clock::NowMillis() const {
    auto since = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::milliseconds>(since).count() +
           offsetSeconds_.load() * 1000;
}

std::string Clock::NowText() const {
    return DateTime::Format(Now());
}

std::string Clock::TodayText() const {
    return DateTime::DayOf(NowText());
}

void Clock::Advance(long long seconds) {
    offsetSeconds_ += seconds;
}

}  // namespace agente::server
