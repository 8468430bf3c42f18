// Which items of a scrolled list are in view: the run found from the offset, the changes handed
// to the list (and only those), and lists whose places do not fall down the list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/ScrollVisibility.h"

using engine::ScrollVisibility;
using engine::UiRect;

namespace {

// `count` items 10 high stacked down a content 10 × count high (lower edges in its space).
ScrollVisibility Stacked(int count) {
    ScrollVisibility v;
    for (int i = 0; i < count; ++i) v.Add(UiRect{0, float(10 * (count - i - 1)), 100, 10});
    return v;
}

struct Changes {
    std::vector<size_t> shown, hidden;
    auto Recorder() {
        return [this](size_t i, bool visible) { (visible ? shown : hidden).push_back(i); };
    }
};

std::vector<size_t> Range(size_t from, size_t to) {
    std::vector<size_t> out;
    for (size_t i = from; i < to; ++i) out.push_back(i);
    return out;
}

}  // namespace

TEST(ScrollVisibility, TheRunInViewWithItsMarginAndOnlyWhatChanged) {
    // A view 50 high over 100 items: at the top the content's lower edge is 950 below the view's.
    ScrollVisibility v = Stacked(100);
    ASSERT_TRUE(v.Ordered());
    Changes first;
    v.Update(50 - 1000, 50, first.Recorder());
    // Five in view and four heights below; every other item hidden, once.
    EXPECT_EQ(v.Shown(), (std::pair<size_t, size_t>{0, 9}));
    EXPECT_EQ(first.shown, Range(0, 9));
    EXPECT_EQ(first.hidden, Range(9, 100));

    Changes still;
    v.Update(50 - 1000, 50, still.Recorder());
    EXPECT_TRUE(still.shown.empty() && still.hidden.empty()) << "nothing moved";

    // Ten items further down: one height above the view stays, what left and came is told.
    Changes down;
    v.Update(50 - 1000 + 100, 50, down.Recorder());
    EXPECT_EQ(v.Shown(), (std::pair<size_t, size_t>{8, 19}));
    EXPECT_EQ(down.hidden, Range(0, 8));
    EXPECT_EQ(down.shown, Range(9, 19));

    // The bottom, the view taller: the last eight in view and the one above them.
    Changes bottom;
    v.Update(0, 80, bottom.Recorder());
    EXPECT_EQ(v.Shown(), (std::pair<size_t, size_t>{90, 100}));
    EXPECT_EQ(bottom.hidden, Range(8, 19));
    EXPECT_EQ(bottom.shown, Range(90, 100));
}

TEST(ScrollVisibility, PlacesThatDoNotFallDownTheListAreEachTested) {
    ScrollVisibility v;
    // Two columns side by side: the second column starts again at the top.
    for (int column = 0; column < 2; ++column)
        for (int i = 0; i < 20; ++i)
            v.Add(UiRect{float(column * 100), float(10 * (19 - i)), 100, 10});
    EXPECT_FALSE(v.Ordered());
    Changes c;
    v.Update(50 - 200, 50, c.Recorder());
    std::vector<size_t> expected = Range(0, 9);
    for (size_t i = 20; i < 29; ++i) expected.push_back(i);
    EXPECT_EQ(c.shown, expected);
    EXPECT_EQ(c.hidden.size(), 40u - expected.size());

    ScrollVisibility empty;
    Changes none;
    empty.Update(0, 50, none.Recorder());
    EXPECT_TRUE(none.shown.empty() && none.hidden.empty());
    EXPECT_TRUE(empty.Measured());
}
