// The clock in force: the server's own time and zone, or a coarse reading of its UTC time that
// corrects the device's clock only beyond what the reading can tell.
#include <gtest/gtest.h>

#include "engine/core/WallClock.h"

using engine::FakeWallClock;
using engine::LocalDateTime;
using engine::ServerAlignedClock;

// The device: 12:00 local in a zone UTC+1, so 11:00 UTC.
TEST(ServerAlignedClock, ACoarseReadingCorrectsOnlyWhatItCanTell) {
    const LocalDateTime local{2026, 6, 1, 12, 0, 0};
    const int64_t deviceUtc = LocalDateTime{2026, 6, 1, 11, 0, 0}.ToMillis();
    struct Case {
        const char* name;
        int64_t serverAhead;  // ms the reading is ahead of the device
        int64_t uncertainty;
        bool moves;
    } cases[] = {
        {"two hours ahead", 7200000, 650, true},
        {"ten minutes behind", -600000, 650, true},
        {"in step within the reading's spread", 600, 650, false},
        {"just beyond the spread", -651, 650, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeWallClock device(local, 60);
        ServerAlignedClock clock(device);
        EXPECT_EQ(clock.AlignApproximately(deviceUtc + c.serverAhead, c.uncertainty), c.moves);
        EXPECT_FALSE(clock.Aligned());
        EXPECT_EQ(clock.AlignedApproximately(), c.moves);
        const int64_t shift = c.moves ? c.serverAhead : 0;
        EXPECT_EQ(clock.UtcMillis(), deviceUtc + shift);
        // The device's zone stays: local time moves by the same correction.
        EXPECT_EQ(clock.LocalNow().ToMillis(), local.ToMillis() + shift);
        device.Advance(90);
        EXPECT_EQ(clock.UtcMillis(), deviceUtc + shift + 90000);
    }
}

TEST(ServerAlignedClock, TheServersOwnTimeWinsOverACoarseReading) {
    FakeWallClock device({2026, 6, 1, 12, 0, 0}, 60);
    ServerAlignedClock clock(device);
    const int64_t deviceUtc = device.UtcMillis();
    // A reading first, then the server's own time and zone (UTC-3): the latter is in force and
    // later readings change nothing.
    ASSERT_TRUE(clock.AlignApproximately(deviceUtc + 3600000, 500));
    clock.Align(deviceUtc + 7200000, -180);
    EXPECT_TRUE(clock.Aligned());
    EXPECT_FALSE(clock.AlignedApproximately());
    EXPECT_FALSE(clock.AlignApproximately(deviceUtc - 3600000, 500));
    EXPECT_EQ(clock.UtcMillis(), deviceUtc + 7200000);
    EXPECT_EQ(clock.LocalNow(), LocalDateTime::FromMillis(deviceUtc + 7200000 - 180 * 60000));
    // A second reading that agrees with the correction in force leaves it.
    FakeWallClock other({2026, 6, 1, 12, 0, 0}, 60);
    ServerAlignedClock coarse(other);
    ASSERT_TRUE(coarse.AlignApproximately(deviceUtc + 3600000, 500));
    EXPECT_FALSE(coarse.AlignApproximately(deviceUtc + 3600300, 500));
    EXPECT_EQ(coarse.UtcMillis(), deviceUtc + 3600000);
    EXPECT_TRUE(coarse.AlignApproximately(deviceUtc, 500));
    EXPECT_EQ(coarse.UtcMillis(), deviceUtc);
}
