// The bevelled frame, the doubled-row picture copy and the review backdrop (kinds 8 and 1).
#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <utility>

#include "embedded/builtin.h"
#include "platform/headless/headless.h"
#include "screen/backdrop.h"
#include "screen/bevelframe.h"
#include "screen_fixture.h"

namespace {

constexpr uint8_t kUntouched = 7;

class ReviewScreen : public ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        Layout();
        std::memset(Mem(), kUntouched, 360 * 480);
    }
    static std::array<uint8_t, 3> Dac(int entry) {
        std::array<uint8_t, 3> rgb{};
        pc::ReadDac(static_cast<uint8_t>(entry), 1, rgb.data());
        return rgb;
    }
    // Refreshes that began during the virtual time since `since` (the layout runs at 60 Hz).
    static uint64_t RefreshesSince(uint64_t since) {
        return pc::headless::Now() * 60 / 1000000 - since * 60 / 1000000;
    }
};

// A strip as the design gives it: runs of (value, count) from the first value to the last.
std::array<uint8_t, 29> Runs(std::initializer_list<std::pair<uint8_t, int>> runs) {
    std::array<uint8_t, 29> strip{};
    size_t i = 0;
    for (const auto& [value, count] : runs)
        for (int k = 0; k < count; ++k)
            strip.at(i++) = value;
    EXPECT_EQ(i, strip.size());
    return strip;
}

// ---------------------------------------------------------------------------------------------
// DrawFrame

struct FrameCase {
    int x, y, w, h;
    int left, top, right, bottom; // the pixels the frame covers, inclusive
};

class FrameExtent : public ReviewScreen, public ::testing::WithParamInterface<FrameCase> {};

TEST_P(FrameExtent, CoversItsRectangleAndLeavesTheInsideAlone) {
    const FrameCase c = GetParam();
    DrawFrame(static_cast<int16_t>(c.x), static_cast<int16_t>(c.y), static_cast<int16_t>(c.w),
              static_cast<int16_t>(c.h));
    int wrong = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 360; ++x) {
            const bool inFrame = x >= c.left && x <= c.right && y >= c.top && y <= c.bottom;
            const bool inside = x >= c.x + 29 && x < c.x + 29 + c.w && y >= c.y + 58 && y < c.y + 58 + c.h;
            const uint8_t v = At(x, y);
            const bool ok = inFrame && !inside ? (v >= 224 && v <= 236) : v == kUntouched;
            if (!ok && ++wrong <= 5) ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << int(v);
        }
    EXPECT_EQ(wrong, 0);
}

INSTANTIATE_TEST_SUITE_P(Rectangles, FrameExtent,
                         ::testing::Values(FrameCase{20, 45, 262, 280, 20, 45, 339, 440},
                                           FrameCase{0, 0, 302, 364, 0, 0, 359, 479},
                                           FrameCase{100, 200, 1, 1, 100, 200, 158, 316},
                                           FrameCase{40, 10, 0, 0, 40, 10, 97, 125}));

TEST_F(ReviewScreen, FrameStripsAndCornersLieWhereTheFrameSaysWithEveryTileRowTwice) {
    DrawFrame(20, 45, 262, 280);
    const auto top = Runs({{0xE3, 1}, {0xE5, 12}, {0xE7, 1}, {0xE9, 14}, {0xEA, 1}});
    const auto bottom = Runs({{0xE3, 1}, {0xE5, 14}, {0xE7, 1}, {0xE9, 12}, {0xEA, 1}});
    const auto left = Runs({{0xE0, 1}, {0xE3, 12}, {0xE7, 1}, {0xEB, 14}, {0xEC, 1}});
    const auto right = Runs({{0xE0, 1}, {0xE3, 14}, {0xE7, 1}, {0xEB, 12}, {0xEC, 1}});
    // Inner area x 49..310, y 103..382.
    for (int column : {49, 180, 310})
        for (int k = 0; k < 29; ++k) {
            EXPECT_EQ(At(column, 45 + 2 * k), top[k]) << column << " " << k;
            EXPECT_EQ(At(column, 46 + 2 * k), top[k]) << column << " " << k;
            EXPECT_EQ(At(column, 383 + 2 * k), bottom[k]) << column << " " << k;
            EXPECT_EQ(At(column, 384 + 2 * k), bottom[k]) << column << " " << k;
        }
    for (int row : {103, 250, 382})
        for (int k = 0; k < 29; ++k) {
            EXPECT_EQ(At(20 + k, row), left[k]) << row << " " << k;
            EXPECT_EQ(At(311 + k, row), right[k]) << row << " " << k;
        }
    // Top-left, top-right, bottom-right, bottom-left.
    constexpr int kCorner[4][2] = {{20, 45}, {311, 45}, {311, 383}, {20, 383}};
    for (int t = 0; t < 4; ++t)
        for (int r = 0; r < 29; ++r)
            for (int c = 0; c < 29; ++c) {
                const uint8_t want = kFrameCorners[t][r * 29 + c];
                ASSERT_EQ(At(kCorner[t][0] + c, kCorner[t][1] + 2 * r), want) << t << " " << r << " " << c;
                ASSERT_EQ(At(kCorner[t][0] + c, kCorner[t][1] + 2 * r + 1), want)
                    << t << " " << r << " " << c;
            }
}

TEST_F(ReviewScreen, FrameTilesAreTheProgramsCornerPictures) {
    EXPECT_EQ(FrameTiles.corners, kFrameCorners);
    EXPECT_EQ(FrameGreys[0], 21);
    EXPECT_EQ(FrameGreys[2], 17);
    EXPECT_EQ(FrameGreys[33], 59);
    EXPECT_EQ(FrameGreys[35], 57);
}

// ---------------------------------------------------------------------------------------------
// DrawDoubledPicture

struct DoubledCase {
    int x, y;
    uint16_t rowLength, rows, width;
    int firstX, lastX; // screen columns of source columns 4 and 4 * (width div 4) + 3
};

class Doubled : public ReviewScreen, public ::testing::WithParamInterface<DoubledCase> {};

TEST_P(Doubled, ShowsRowsOneToNFromColumnFourOnAFourPixelBoundary) {
    const DoubledCase c = GetParam();
    std::vector<uint8_t> picture(static_cast<size_t>(c.rowLength) * (c.rows + 1));
    for (size_t i = 0; i < picture.size(); ++i)
        picture[i] = static_cast<uint8_t>(10 + (i * 37 + i / c.rowLength * 11) % 200);
    DrawDoubledPicture(static_cast<int16_t>(c.x), static_cast<int16_t>(c.y), picture.data(), c.rowLength,
                       c.rows, c.width);
    const int lastColumn = 4 * (c.width / 4) + 3;
    for (int r = 1; r <= c.rows; ++r) {
        for (int col = 4; col <= lastColumn; ++col) {
            const uint8_t want = picture[static_cast<size_t>(r) * c.rowLength + col];
            const int sx = c.firstX + col - 4;
            ASSERT_EQ(At(sx, c.y + 2 * r), want) << r << " " << col;
            ASSERT_EQ(At(sx, c.y + 2 * r + 1), want) << r << " " << col;
        }
        EXPECT_EQ(At(c.firstX - 1, c.y + 2 * r), kUntouched) << r;
        EXPECT_EQ(At(c.lastX + 1, c.y + 2 * r), kUntouched) << r;
    }
    EXPECT_EQ(c.lastX - c.firstX, lastColumn - 4);
    for (int x = 0; x < 360; ++x) {
        EXPECT_EQ(At(x, c.y), kUntouched) << x; // row 0 of the picture is not shown
        EXPECT_EQ(At(x, c.y + 1), kUntouched) << x;
        EXPECT_EQ(At(x, c.y + 2 * c.rows + 2), kUntouched) << x;
    }
}

INSTANTIATE_TEST_SUITE_P(Placements, Doubled,
                         ::testing::Values(DoubledCase{27, 57, 320, 182, 306, 28, 331}, // the review picture
                                           DoubledCase{24, 57, 320, 182, 306, 28, 331},
                                           DoubledCase{25, 10, 320, 3, 307, 28, 331},
                                           DoubledCase{26, 10, 320, 3, 303, 28, 327},
                                           DoubledCase{31, 100, 12, 2, 8, 32, 39},
                                           DoubledCase{0, 0, 16, 4, 3, 4, 3})); // width 3: no column

// ---------------------------------------------------------------------------------------------
// The review backdrop, kind 8, and the picture again, kind 1

struct ColourCase {
    std::array<uint8_t, 3> stored, shown;
};

// Stored colours of the picture and how the end of the fade shows them: 18 levels darker, a
// level of 18 or less black.
constexpr ColourCase kColourCases[] = {
    {{40, 50, 63}, {22, 32, 45}}, {{10, 18, 30}, {0, 0, 12}}, {{19, 18, 17}, {1, 0, 0}},
    {{63, 63, 63}, {45, 45, 45}}, {{0, 0, 0}, {0, 0, 0}},
};

class ReviewBackdropScreen : public ReviewScreen {
  protected:
    void SetUp() override {
        ReviewScreen::SetUp();
        InitReviewBackdropLocator();
        colours.fill(30);
        for (size_t k = 0; k < std::size(kColourCases); ++k)
            std::copy_n(kColourCases[k].stored.begin(), 3, colours.begin() + 3 * static_cast<long>(k));
        ReviewBackdropPalette = colours.data();
    }
    // The picture as the screen should show it: rows 1..182, columns 4..307 on x 28..331, y 59..422.
    static bool PictureShown() {
        for (int r = 1; r <= 182; ++r)
            for (int c = 4; c <= 307; ++c) {
                const uint8_t want = kReviewBackdrop[r * 320 + c];
                if (At(24 + c, 57 + 2 * r) != want || At(24 + c, 58 + 2 * r) != want) return false;
            }
        return true;
    }
    std::array<uint8_t, 189> colours{};
};

TEST_F(ReviewBackdropScreen, FadesThePictureInEighteenLevelsDarkerThanStored) {
    ShowScreen(kScreenReviewBackdrop);
    for (size_t k = 0; k < std::size(kColourCases); ++k)
        EXPECT_EQ(Dac(68 + static_cast<int>(k)), kColourCases[k].shown) << "entry " << 68 + k;
    EXPECT_EQ(Dac(130), (std::array<uint8_t, 3>{12, 12, 12}));
}

struct LevelCase {
    int level;
    std::array<uint8_t, 3> entry68, entry69, entry70, grey224, grey235;
};

class FadeLevels : public ReviewBackdropScreen, public ::testing::WithParamInterface<LevelCase> {};

// Along the fade each level caps the darkened picture colours and the frame greys.
TEST_P(FadeLevels, CapTheDarkenedColoursAndTheGreys) {
    const LevelCase c = GetParam();
    pc::LoadDac(0, 256, InterfacePalette().data());
    LoadReviewFadeLevel(c.level);
    EXPECT_EQ(Dac(68), c.entry68);
    EXPECT_EQ(Dac(69), c.entry69);
    EXPECT_EQ(Dac(70), c.entry70);
    EXPECT_EQ(Dac(224), c.grey224);
    EXPECT_EQ(Dac(235), c.grey235);
    const Palette& ui = InterfacePalette();
    EXPECT_EQ(Dac(236), (std::array<uint8_t, 3>{ui[3 * 236], ui[3 * 236 + 1], ui[3 * 236 + 2]}));
    EXPECT_EQ(Dac(67), (std::array<uint8_t, 3>{ui[3 * 67], ui[3 * 67 + 1], ui[3 * 67 + 2]}));
}

// Entries 68, 69, 70 are stored as (40, 50, 63), (10, 18, 30), (19, 18, 17).
INSTANTIATE_TEST_SUITE_P(
    Levels, FadeLevels,
    ::testing::Values(LevelCase{0, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
                      LevelCase{1, {1, 1, 1}, {0, 0, 1}, {1, 0, 0}, {1, 1, 1}, {1, 1, 1}},
                      LevelCase{12, {12, 12, 12}, {0, 0, 12}, {1, 0, 0}, {12, 12, 12}, {12, 12, 12}},
                      LevelCase{20, {20, 20, 20}, {0, 0, 12}, {1, 0, 0}, {20, 20, 17}, {20, 20, 20}},
                      LevelCase{40, {22, 32, 40}, {0, 0, 12}, {1, 0, 0}, {21, 21, 17}, {40, 40, 40}},
                      LevelCase{63, {22, 32, 45}, {0, 0, 12}, {1, 0, 0}, {21, 21, 17}, {59, 59, 57}}));

TEST_F(ReviewBackdropScreen, FadeLevelsLeaveThePictureAloneWithTheBackgroundOff) {
    Shared.settings.reviewBackground = 0;
    pc::LoadDac(0, 256, InterfacePalette().data());
    LoadReviewFadeLevel(63);
    const Palette& ui = InterfacePalette();
    EXPECT_EQ(Dac(68), (std::array<uint8_t, 3>{ui[3 * 68], ui[3 * 68 + 1], ui[3 * 68 + 2]}));
    EXPECT_EQ(Dac(235), (std::array<uint8_t, 3>{59, 59, 57}));
}

TEST_F(ReviewBackdropScreen, EndsWithTheFrameGreysAndTheInterfaceColoursElsewhere) {
    ShowScreen(kScreenReviewBackdrop);
    EXPECT_EQ(Dac(224), (std::array<uint8_t, 3>{21, 21, 17}));
    EXPECT_EQ(Dac(230), (std::array<uint8_t, 3>{42, 42, 38}));
    EXPECT_EQ(Dac(235), (std::array<uint8_t, 3>{59, 59, 57}));
    const Palette& ui = InterfacePalette();
    for (int e : {0, 2, 18, 34, 50, 67, 131, 200, 223, 236, 255})
        EXPECT_EQ(Dac(e), (std::array<uint8_t, 3>{ui[3 * e], ui[3 * e + 1], ui[3 * e + 2]})) << e;
}

TEST_F(ReviewBackdropScreen, DrawsTheFullScreenFrameAndThePictureOnACleanPage) {
    ShowScreen(kScreenReviewBackdrop);
    EXPECT_TRUE(PictureShown());
    EXPECT_EQ(At(0, 0), kFrameCorners[0][0]);
    EXPECT_EQ(At(359, 479), kFrameCorners[2][28 * 29 + 28]);
    EXPECT_EQ(At(200, 0), 0xE3);   // top strip
    EXPECT_EQ(At(0, 300), 0xE0);   // left strip
    EXPECT_EQ(At(359, 300), 0xEC); // right strip, outer edge
    for (int x = 29; x <= 330; ++x)
        ASSERT_EQ(At(x, 58), 0) << x; // the inside's first row: cleared, not covered by the picture
}

TEST_F(ReviewBackdropScreen, WithTheReviewBackgroundOffThePictureStaysBlack) {
    Shared.settings.reviewBackground = 0;
    ShowScreen(kScreenReviewBackdrop);
    EXPECT_TRUE(PictureShown());
    for (int e = 68; e <= 130; ++e)
        ASSERT_EQ(Dac(e), (std::array<uint8_t, 3>{0, 0, 0})) << e;
    EXPECT_EQ(Dac(235), (std::array<uint8_t, 3>{59, 59, 57}));
}

TEST_F(ReviewBackdropScreen, WithoutTheLocatorTheFrameIsShownRoundABlackInside) {
    ReviewBackdrop = nullptr;
    ShowScreen(kScreenReviewBackdrop);
    EXPECT_EQ(At(0, 0), kFrameCorners[0][0]);
    for (int y = 58; y <= 421; y += 9)
        for (int x = 29; x <= 330; x += 7)
            ASSERT_EQ(At(x, y), 0) << x << " " << y;
}

struct WaitCase {
    uint8_t kind;
    uint64_t refreshes;
};

class ReviewWaits : public ReviewBackdropScreen, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(ReviewWaits, WaitForTheRetraceOnlyInTheFade) {
    const uint64_t before = pc::headless::Now();
    ShowScreen(GetParam().kind);
    EXPECT_EQ(RefreshesSince(before), GetParam().refreshes);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ReviewWaits,
                         ::testing::Values(WaitCase{kScreenReviewBackdrop, 64},
                                           WaitCase{kScreenReviewPicture, 0}));

TEST_F(ReviewBackdropScreen, KindOneRedrawsOnlyThePictureAndLeavesTheColours) {
    pc::LoadDac(0, 256, InterfacePalette().data());
    ShowScreen(kScreenReviewPicture);
    EXPECT_TRUE(PictureShown());
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 360; ++x)
            if (x < 28 || x > 331 || y < 59 || y > 422) {
                ASSERT_EQ(At(x, y), kUntouched) << x << " " << y;
            }
    Palette dac;
    GetPalette(dac);
    EXPECT_EQ(dac, InterfacePalette());
}

class ReviewPointer : public ReviewBackdropScreen, public ::testing::WithParamInterface<uint8_t> {};

TEST_P(ReviewPointer, PointerIsDrawnAgainOverThePicture) {
    Shared.MousePresent = 1;
    Pointer.x = 150;
    Pointer.y = 200;
    ShowPointer();
    ShowScreen(GetParam());
    EXPECT_TRUE(Pointer.visible);
    EXPECT_EQ(At(154, 200), Pointer.colour);
    HidePointer();
    EXPECT_TRUE(PictureShown());
}

INSTANTIATE_TEST_SUITE_P(Kinds, ReviewPointer,
                         ::testing::Values(kScreenReviewBackdrop, kScreenReviewPicture));

// ---------------------------------------------------------------------------------------------
// The program's own backdrop colours against the review page's text

// Relative luminance of a DAC colour.
double Luminance(const std::array<uint8_t, 3>& c) {
    auto linear = [](uint8_t level) {
        const double v = level / 63.0;
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c[0]) + 0.7152 * linear(c[1]) + 0.0722 * linear(c[2]);
}
double Contrast(const std::array<uint8_t, 3>& a, const std::array<uint8_t, 3>& b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

class ReviewText : public ReviewScreen {
  protected:
    void SetUp() override {
        ReviewScreen::SetUp();
        InitFontLocator();
        InitReviewBackdropLocator();
        ShowScreen(kScreenReviewBackdrop);
    }
};

// Text in the writer's colours 1 (labels), 4 (body), 3 and 6 stays readable on every colour of
// the picture as the review screen shows it: green and white with a clear luminance contrast,
// red with a fair one, and blue, which is dark whatever lies behind it, by the picture's blue
// staying at most half of the ink's.
TEST_F(ReviewText, EveryTextColourStandsOutFromEveryPictureColour) {
    struct Ink {
        char code;
        double minContrast; // 0: judged by its blue level instead
    };
    constexpr Ink kInks[] = {{'1', 4.5}, {'4', 7.0}, {'3', 2.0}, {'6', 0}};
    for (const Ink& ink : kInks) {
        std::memset(Mem() + 470 * 360, 0, 10 * 360);
        const char text[] = {'\xFA', ink.code, '\xDB', 0}; // a full block
        DrawText(100, 462, text);
        const uint8_t index = At(104, 470);
        ASSERT_NE(index, 0) << ink.code;
        const auto rgb = Dac(index);
        for (int e = 68; e <= 130; ++e) {
            const auto shown = Dac(e);
            if (ink.minContrast > 0)
                EXPECT_GE(Contrast(rgb, shown), ink.minContrast)
                    << "colour " << ink.code << " on entry " << e;
            else
                EXPECT_LE(2 * shown[2], rgb[2]) << "colour " << ink.code << " on entry " << e;
        }
    }
}

} // namespace
