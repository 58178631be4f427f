// The mouse driver: reset, presses, and the driver position for a pixel of the layout.
#include <cmath>
#include <cstdlib>

#include "platform/input.h"
#include "platform_fixture.h"

namespace {

// Where the program's pointer puts its hot spot for a driver position.
int HotSpotX(uint16_t cx) {
    return static_cast<int>(std::lround(cx / 1.825L)) + 5;
}
int HotSpotY(uint16_t dx) {
    return static_cast<int>(std::lround(dx / 0.416L)) + 5;
}

TEST(DriverUnitsForPixel, EveryReachablePixelIsHitWithinOnePixel) {
    int worstX = 0, worstY = 0;
    for (int x = HotSpotX(0); x <= HotSpotX(639); ++x) {
        uint16_t cx = 0, dx = 0;
        pc::DriverUnitsForPixel(x, 240, cx, dx);
        ASSERT_LE(cx, 639);
        worstX = std::max(worstX, std::abs(HotSpotX(cx) - x));
    }
    for (int y = HotSpotY(0); y < 480; ++y) {
        uint16_t cx = 0, dx = 0;
        pc::DriverUnitsForPixel(180, y, cx, dx);
        ASSERT_LE(dx, 199);
        worstY = std::max(worstY, std::abs(HotSpotY(dx) - y));
    }
    EXPECT_EQ(worstX, 0); // 0.55 pixels a unit across: every column is reachable
    EXPECT_EQ(worstY, 1); // 2.4 pixels a unit down
}

TEST(DriverUnitsForPixel, PixelsOutOfReachGetTheNearestEdge) {
    for (int x : {0, 4, 356, 359}) {
        uint16_t cx = 0, dx = 0;
        pc::DriverUnitsForPixel(x, 240, cx, dx);
        EXPECT_EQ(HotSpotX(cx), x < 180 ? 5 : 355) << x;
    }
    for (int y : {0, 4}) {
        uint16_t cx = 0, dx = 0;
        pc::DriverUnitsForPixel(180, y, cx, dx);
        EXPECT_EQ(HotSpotY(dx), 5) << y;
    }
}

TEST(Mouse, ResetCentresAndClearsPresses) {
    StartMachine("wait 1000");
    pc::SetMouseUnits(10, 20);
    pc::AddMousePress();
    EXPECT_TRUE(pc::MouseReset());
    uint16_t cx = 0, dx = 0;
    pc::MousePosition(cx, dx);
    EXPECT_EQ(cx, 320);
    EXPECT_EQ(dx, 100);
    EXPECT_EQ(pc::MouseLeftPresses(), 0);

    pc::AddMousePress();
    pc::AddMousePress();
    EXPECT_EQ(pc::MouseLeftPresses(), 2);
    EXPECT_EQ(pc::MouseLeftPresses(), 0); // the count went back to 0
}

TEST(Mouse, WithoutADriverResetFails) {
    pc::headless::Options options;
    options.noMouse = true;
    StartMachine("wait 1000", options);
    EXPECT_FALSE(pc::MouseReset());
    pc::AddMousePress();
    EXPECT_EQ(pc::MouseLeftPresses(), 0);
}

} // namespace
