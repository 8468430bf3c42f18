// Which items of a scrolled vertical list are in view, with a margin, from the scroll offset and
// each item's place in the content, measured once per change of the list: a frame whose offset
// did not move costs nothing, and one that moved costs what came into or went out of view,
// whatever the list's length. Items whose places fall down the list (the usual case) stand in
// view as one run, found by halving; otherwise each item is tested.
//
// The list decides what showing means (building and showing a card's content, or a row taking
// part in the layout again): Update calls it for each item whose state changes.
#pragma once
#include <cstddef>
#include <utility>
#include <vector>

#include "engine/ui/RectTransform.h"

namespace engine {

class ScrollVisibility {
public:
    // An item is shown from `marginAbove` of its own heights above the view to `marginBelow` of
    // them below it (where a list is read towards), so a fast swipe never shows a gap.
    explicit ScrollVisibility(float marginAbove = 1, float marginBelow = 4)
        : marginAbove_(marginAbove), marginBelow_(marginBelow) {}

    // Forgets the places (the list changed); Add then takes them in list order: each item's
    // rectangle in the content's space (RectInParent of the content's child).
    void Clear();
    void Add(UiRect place);
    size_t Count() const { return places_.size(); }
    const UiRect& Place(size_t i) const { return places_[i]; }
    // The places fall down the list, so the items in view are one run.
    bool Ordered() const { return ordered_; }

    // The content's lower edge `offset` in the viewport's space and the viewport's height: calls
    // show(i, visible) for each item whose state changes, every item the first time after Clear.
    template <class Show>
    void Update(float offset, float viewHeight, Show&& show);
    // Update has run since the places were taken.
    bool Measured() const { return measured_; }
    // The run shown, [first, second), once measured and when ordered.
    std::pair<size_t, size_t> Shown() const { return shown_; }
    bool InView(size_t i, float offset, float viewHeight) const {
        return !Above(i, offset, viewHeight) && !Below(i, offset);
    }

private:
    bool Above(size_t i, float offset, float viewHeight) const {
        return offset + places_[i].y - marginAbove_ * places_[i].height > viewHeight;
    }
    bool Below(size_t i, float offset) const {
        return offset + places_[i].y + marginBelow_ * places_[i].height < 0;
    }
    // The run in view for this offset (ordered places only).
    std::pair<size_t, size_t> Run(float offset, float viewHeight) const;

    float marginAbove_, marginBelow_;
    std::vector<UiRect> places_;
    bool ordered_ = true;
    bool measured_ = false;
    std::pair<size_t, size_t> shown_{0, 0};
    float offset_ = 0, viewHeight_ = 0;
};

template <class Show>
void ScrollVisibility::Update(float offset, float viewHeight, Show&& show) {
    if (measured_ && offset == offset_ && viewHeight == viewHeight_) return;
    const bool first = !measured_;
    offset_ = offset;
    viewHeight_ = viewHeight;
    measured_ = true;
    if (!ordered_) {
        for (size_t i = 0; i < places_.size(); ++i) show(i, InView(i, offset, viewHeight));
        return;
    }
    const auto [from, to] = Run(offset, viewHeight);
    if (first) {
        for (size_t i = 0; i < places_.size(); ++i) show(i, i >= from && i < to);
    } else {
        for (size_t i = shown_.first; i < shown_.second; ++i)
            if (i < from || i >= to) show(i, false);
        for (size_t i = from; i < to; ++i)
            if (i < shown_.first || i >= shown_.second) show(i, true);
    }
    shown_ = {from, to};
}

}  // namespace engine
