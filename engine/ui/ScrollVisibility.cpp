// The places of a scrolled list and the run in view.
#include "engine/ui/ScrollVisibility.h"

namespace engine {

void ScrollVisibility::Clear() {
    places_.clear();
    ordered_ = true;
    measured_ = false;
    shown_ = {0, 0};
}

void ScrollVisibility::Add(UiRect place) {
    if (!places_.empty()) {
        // Both edges the tests use must not rise down the list for the halving to hold.
        const UiRect& before = places_.back();
        ordered_ =
            ordered_ &&
            place.y + marginBelow_ * place.height <= before.y + marginBelow_ * before.height &&
            place.y - marginAbove_ * place.height <= before.y - marginAbove_ * before.height;
    }
    places_.push_back(place);
    measured_ = false;
}

std::pair<size_t, size_t> ScrollVisibility::Run(float offset, float viewHeight) const {
    auto first = [&](auto&& before) {
        size_t lo = 0, hi = places_.size();
        while (lo < hi) {
            size_t mid = (lo + hi) / 2;
            if (before(mid))
                lo = mid + 1;
            else
                hi = mid;
        }
        return lo;
    };
    // From the first item not above the view to the first below it.
    size_t from = first([&](size_t i) { return Above(i, offset, viewHeight); });
    size_t to = first([&](size_t i) { return !Below(i, offset); });
    return {from, to < from ? from : to};
}

}  // namespace engine
