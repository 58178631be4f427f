// Where the window puts the frame: the default 4:3 fit and --integer-scale's whole factors.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/scaling.h"

namespace {

using pc::Place;
using pc::Placement;

struct Case {
    int frameW, frameH, outW, outH;
    bool integer;
    int x, y, w, h, kx, ky;
    bool whole;
};

TEST(WindowPlacement, ModesInWindowsOfManySizes) {
    const Case cases[] = {
        // --integer-scale, the interface layout (pixels 16:9 wide).
        {360, 480, 1280, 960, true, 280, 240, 720, 480, 2, 1, true}, // 1080x960 would be 16% narrow
        {360, 480, 960, 720, true, 120, 120, 720, 480, 2, 1, true},
        {360, 480, 1440, 1080, true, 0, 60, 1440, 960, 4, 2, true},
        {360, 480, 2560, 1080, true, 560, 60, 1440, 960, 4, 2, true}, // wide: centred, not stretched
        {360, 480, 1920, 600, true, 600, 60, 720, 480, 2, 1, true},   // wide and low
        {360, 480, 700, 900, true, 0, 187, 700, 525, 1, 1, false},    // tall: no 1:1 distortion, 4:3 instead
        {360, 480, 320, 240, true, 0, 0, 320, 240, 1, 1, false},      // small: shrunk, not cropped
        // --integer-scale, 320x200 and 640x400 (pixels 5:6, taller than wide).
        {320, 200, 1280, 960, true, 160, 80, 960, 800, 3, 4, true},
        {320, 200, 1600, 1200, true, 0, 0, 1600, 1200, 5, 6, true},
        {320, 200, 960, 720, true, 0, 0, 960, 720, 3, 3, false}, // no whole pair near 4:3 fits
        {640, 400, 1920, 1600, true, 0, 0, 1920, 1600, 3, 4, true},
        {640, 400, 1280, 960, true, 0, 0, 1280, 960, 2, 2, false},
        {640, 400, 500, 300, true, 50, 0, 400, 300, 1, 1, false},
        // The default: the largest 4:3 rectangle, sharp up to the whole multiples inside it.
        {360, 480, 960, 720, false, 0, 0, 960, 720, 2, 1, false},
        {360, 480, 1600, 960, false, 160, 0, 1280, 960, 3, 2, false},
        {360, 480, 700, 900, false, 0, 187, 700, 525, 1, 1, false},
        {320, 200, 1600, 1200, false, 0, 0, 1600, 1200, 5, 6, true}, // whole by chance: no smoothing
        {640, 400, 960, 720, false, 0, 0, 960, 720, 1, 1, false},
    };
    for (const Case& c : cases) {
        const Placement p = Place(c.outW, c.outH, c.frameW, c.frameH, c.integer);
        const std::string what = std::to_string(c.frameW) + "x" + std::to_string(c.frameH) + " in " +
                                 std::to_string(c.outW) + "x" + std::to_string(c.outH) +
                                 (c.integer ? " integer" : " default");
        EXPECT_EQ(p.dst.x, c.x) << what;
        EXPECT_EQ(p.dst.y, c.y) << what;
        EXPECT_EQ(p.dst.w, c.w) << what;
        EXPECT_EQ(p.dst.h, c.h) << what;
        EXPECT_EQ(p.kx, c.kx) << what;
        EXPECT_EQ(p.ky, c.ky) << what;
        EXPECT_EQ(p.whole, c.whole) << what;
    }
}

// Over a sweep of window sizes: never outside the window, and what integer scaling shows as
// whole factors stays near 4:3.
TEST(WindowPlacement, NeverCropsAndWholeFactorsStayNearFourThree) {
    const int modes[][2] = {{360, 480}, {320, 200}, {640, 400}};
    for (const auto& m : modes)
        for (int outW = 200; outW <= 2600; outW += 37)
            for (int outH = 150; outH <= 1700; outH += 29)
                for (const bool integer : {false, true}) {
                    const Placement p = Place(outW, outH, m[0], m[1], integer);
                    const std::string what = std::to_string(m[0]) + "x" + std::to_string(m[1]) + " in " +
                                             std::to_string(outW) + "x" + std::to_string(outH);
                    ASSERT_GE(p.dst.x, 0) << what;
                    ASSERT_GE(p.dst.y, 0) << what;
                    ASSERT_LE(p.dst.x + p.dst.w, outW) << what;
                    ASSERT_LE(p.dst.y + p.dst.h, outH) << what;
                    const double aspect = double(p.dst.w) / p.dst.h;
                    ASSERT_LE(std::fabs(aspect * 3 / 4 - 1), p.whole ? pc::kWholeAspectTolerance : 0.01)
                        << what;
                    if (p.whole) {
                        ASSERT_EQ(p.dst.w, p.kx * m[0]) << what;
                        ASSERT_EQ(p.dst.h, p.ky * m[1]) << what;
                    }
                }
}

} // namespace

// The pointer's pixel under a position: the picture's corners and centre, and positions outside
// it held at the edge, for the window's whole-pixel positions and the page's fractional ones.
TEST(WindowPlacement, PositionsToLayoutPixels) {
    const pc::Rect dst{120, 60, 720, 480}; // the 360x480 layout twice across, once down
    struct {
        double x, y;
        int px, py;
    } const cases[] = {
        {120, 60, 0, 0},      {121.9, 60.9, 0, 0}, {122, 61, 1, 1},        {839.9, 539.9, 359, 479},
        {480, 300, 180, 240}, {0, 0, 0, 0},        {2000, 2000, 359, 479}, {119.5, 300, 0, 240},
    };
    for (const auto& c : cases) {
        int px = -1, py = -1;
        ASSERT_TRUE(pc::LayoutPixelAt(dst, c.x, c.y, px, py));
        EXPECT_EQ(px, c.px) << c.x << "," << c.y;
        EXPECT_EQ(py, c.py) << c.x << "," << c.y;
    }
    int px = 7, py = 7;
    EXPECT_FALSE(pc::LayoutPixelAt(pc::Rect{0, 0, 0, 480}, 10, 10, px, py));
    EXPECT_EQ(px, 7) << "nothing set for an empty picture";
}
