// Mode switching, pixel operations, palettes and fades.
#include <algorithm>

#include "screen_fixture.h"

namespace {

struct ModeCase {
    uint8_t layout;
    uint16_t width, height;
    uint8_t pages;
    bool accepted;
    uint16_t recordedWidth; // after rounding down to a multiple of 8
};

class ModeAcceptance : public ScreenTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(ModeAcceptance, AcceptsOnlyWhatFitsTheLayout) {
    const ModeCase& c = GetParam();
    EXPECT_EQ(SetTweakedMode(c.layout, c.width, c.height, c.pages), c.accepted);
    if (c.accepted) {
        EXPECT_EQ(TheModeState.width, c.recordedWidth);
        EXPECT_EQ(TheModeState.height, c.height);
        EXPECT_EQ(TheModeState.bytesPerLine, c.recordedWidth / 4);
        EXPECT_EQ(TheModeState.pageSize, c.recordedWidth / 4 * c.height);
        EXPECT_EQ(TheModeState.pages, c.pages);
    } else {
        EXPECT_EQ(TheModeState.pageSize, 0);
        EXPECT_EQ(TheModeState.width, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, ModeAcceptance,
                         ::testing::Values(
                             // the interface layout and its neighbours
                             ModeCase{7, 360, 480, 1, true, 360}, ModeCase{7, 360, 480, 2, false, 0},
                             ModeCase{7, 365, 480, 1, true, 360}, ModeCase{7, 359, 480, 1, false, 0},
                             ModeCase{7, 360, 479, 1, false, 0}, ModeCase{7, 360, 480, 0, false, 0},
                             ModeCase{8, 360, 480, 1, false, 0}, ModeCase{255, 360, 480, 1, false, 0},
                             // largest virtual sizes
                             ModeCase{7, 544, 480, 1, true, 544}, ModeCase{7, 551, 480, 1, true, 544},
                             ModeCase{7, 552, 480, 1, false, 0}, ModeCase{7, 360, 728, 1, true, 360},
                             ModeCase{7, 360, 729, 1, false, 0}, ModeCase{0, 1303, 200, 1, true, 1296},
                             ModeCase{0, 1304, 200, 1, false, 0}, ModeCase{0, 320, 816, 1, true, 320},
                             ModeCase{0, 320, 817, 1, false, 0}, ModeCase{4, 320, 818, 1, true, 320},
                             // both sizes within the layout but a page beyond 16 bits
                             ModeCase{7, 544, 728, 1, false, 0}, ModeCase{6, 368, 240, 3, false, 0},
                             ModeCase{6, 360, 240, 3, true, 360}, ModeCase{0, 328, 200, 4, false, 0},
                             // page counts of the other layouts
                             ModeCase{0, 320, 200, 4, true, 320}, ModeCase{0, 320, 200, 5, false, 0},
                             ModeCase{1, 320, 400, 2, true, 320}, ModeCase{1, 320, 400, 3, false, 0},
                             ModeCase{2, 360, 200, 3, true, 360}, ModeCase{2, 360, 200, 4, false, 0},
                             ModeCase{3, 360, 400, 1, true, 360}, ModeCase{3, 360, 400, 2, false, 0},
                             ModeCase{4, 320, 240, 3, true, 320}, ModeCase{5, 320, 480, 1, true, 320},
                             ModeCase{5, 320, 480, 2, false, 0}, ModeCase{5, 541, 480, 1, true, 536},
                             ModeCase{5, 548, 480, 1, false, 0}));

struct DisplayCase {
    uint8_t layout;
    uint16_t width, height;
    uint8_t pages;
    uint16_t shownWidth, shownHeight;
    uint8_t refresh;
};

class ModeDisplay : public ScreenTest, public ::testing::WithParamInterface<DisplayCase> {};

TEST_P(ModeDisplay, ShowsTheDisplayedSizeAtTheVirtualStride) {
    const DisplayCase& c = GetParam();
    ASSERT_TRUE(SetTweakedMode(c.layout, c.width, c.height, c.pages));
    const pc::DisplayState& d = pc::Display();
    EXPECT_EQ(d.kind, pc::DisplayKind::Graphics);
    EXPECT_EQ(d.width, c.shownWidth);
    EXPECT_EQ(d.height, c.shownHeight);
    EXPECT_EQ(d.stride, TheModeState.width);
    EXPECT_EQ(d.refreshHz, c.refresh);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, ModeDisplay,
    ::testing::Values(DisplayCase{7, 365, 480, 1, 360, 480, 60}, DisplayCase{7, 544, 480, 1, 360, 480, 60},
                      DisplayCase{6, 360, 240, 2, 360, 240, 60}, DisplayCase{4, 320, 240, 1, 320, 240, 60},
                      DisplayCase{3, 360, 400, 1, 360, 400, 70}, DisplayCase{0, 320, 200, 4, 320, 200, 70}));

using Video = ScreenTest;

TEST_F(Video, ModeStateRecordsEveryPage) {
    ASSERT_TRUE(SetTweakedMode(0, 320, 200, 4));
    EXPECT_EQ(TheModeState.pageSize, 16000);
    EXPECT_EQ(TheModeState.base, 0u);
    const uint32_t starts[4] = {0, 64000, 128000, 192000};
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(TheModeState.pageStart[k], starts[k]) << k;
}

TEST_F(Video, RejectedModeChangesNothing) {
    Layout();
    PutPixel(7, 9, 42);
    const ModeState before = TheModeState;
    const auto memory = Snapshot();
    const pc::DisplayState display = pc::Display();

    EXPECT_FALSE(SetTweakedMode(7, 360, 480, 2));
    EXPECT_FALSE(SetTweakedMode(9, 360, 480, 1));

    EXPECT_EQ(TheModeState.width, before.width);
    EXPECT_EQ(TheModeState.pageSize, before.pageSize);
    EXPECT_EQ(TheModeState.pages, before.pages);
    EXPECT_EQ(Snapshot(), memory);
    EXPECT_EQ(pc::Display().biosMode, display.biosMode);
    EXPECT_EQ(pc::Display().stride, display.stride);
}

TEST_F(Video, InterfaceLayoutClearsAllOfVideoMemory) {
    std::memset(Mem(), 0x5A, pc::kVideoMemorySize);
    SetVideoMode(0xFF);
    EXPECT_EQ(TheModeState.width, 360);
    EXPECT_EQ(TheModeState.height, 480);
    EXPECT_EQ(TheModeState.pageSize, 43200);
    const auto memory = Snapshot();
    EXPECT_TRUE(std::all_of(memory.begin(), memory.end(), [](uint8_t b) { return b == 0; }));
    EXPECT_EQ(GetPixel(359, 479), 0);
}

TEST_F(Video, OtherModesGoToTheBios) {
    SetVideoMode(0x13);
    EXPECT_EQ(pc::Display().biosMode, 0x13);
    EXPECT_EQ(pc::Display().width, 320);
    SetVideoMode(3);
    EXPECT_EQ(pc::Display().kind, pc::DisplayKind::Text);
}

TEST_F(Video, NothingIsDrawnBeforeTheFirstMode) {
    std::memset(Mem(), 5, pc::kVideoMemorySize);
    const auto memory = Snapshot();
    ClearScreen(9);
    PutPixel(0, 0, 9);
    FillBlock(0, 0, 10, 10, 9);
    DrawLine(0, 0, 5, 0, 9);
    EXPECT_EQ(Snapshot(), memory);
}

TEST_F(Video, ClearScreenFillsPageZeroOnly) {
    ASSERT_TRUE(SetTweakedMode(0, 320, 200, 2));
    ClearScreen(7);
    EXPECT_EQ(Mem()[0], 7);
    EXPECT_EQ(Mem()[63999], 7);
    EXPECT_EQ(Mem()[64000], 0); // page 1
}

struct PixelCase {
    int16_t x, y;
};

class PixelCorners : public ScreenTest, public ::testing::WithParamInterface<PixelCase> {};

TEST_P(PixelCorners, WrittenWhereTheLayoutPutsThem) {
    Layout();
    const PixelCase& c = GetParam();
    PutPixel(c.x, c.y, 77);
    EXPECT_EQ(GetPixel(c.x, c.y), 77);
    EXPECT_EQ(Mem()[c.y * 360 + c.x], 77);
    const auto memory = Snapshot();
    EXPECT_EQ(std::count(memory.begin(), memory.end(), 77), 1);
}

INSTANTIATE_TEST_SUITE_P(Corners, PixelCorners,
                         ::testing::Values(PixelCase{0, 0}, PixelCase{359, 0}, PixelCase{0, 479},
                                           PixelCase{359, 479}, PixelCase{3, 4}));

class PixelOutside : public ScreenTest, public ::testing::WithParamInterface<PixelCase> {};

TEST_P(PixelOutside, NeitherWrittenNorRead) {
    Layout();
    const auto memory = Snapshot();
    const PixelCase& c = GetParam();
    PutPixel(c.x, c.y, 77);
    EXPECT_EQ(Snapshot(), memory);
    EXPECT_EQ(GetPixel(c.x, c.y), 0);
}

INSTANTIATE_TEST_SUITE_P(Outside, PixelOutside,
                         ::testing::Values(PixelCase{-1, 0}, PixelCase{360, 0}, PixelCase{0, 480},
                                           PixelCase{0, -1}, PixelCase{32767, 32767},
                                           PixelCase{-32768, 100}));

// The rectangle of pixels that hold `colour`, checked to be solid.
struct Box {
    int x1 = 1000, y1 = 1000, x2 = -1, y2 = -1, count = 0;
};
Box Extent(uint8_t colour) {
    Box b;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 360; ++x)
            if (GetPixel(static_cast<int16_t>(x), static_cast<int16_t>(y)) == colour) {
                b.x1 = std::min(b.x1, x);
                b.y1 = std::min(b.y1, y);
                b.x2 = std::max(b.x2, x);
                b.y2 = std::max(b.y2, y);
                ++b.count;
            }
    return b;
}

// A shape between two corners and the extent of the pixels it must draw (count: how many).
struct ShapeCase {
    int16_t x1, y1, x2, y2;
    Box expected;
};

void ExpectExtent(uint8_t colour, const Box& expected) {
    const Box b = Extent(colour);
    EXPECT_EQ(b.x1, expected.x1);
    EXPECT_EQ(b.y1, expected.y1);
    EXPECT_EQ(b.x2, expected.x2);
    EXPECT_EQ(b.y2, expected.y2);
    EXPECT_EQ(b.count, expected.count);
}

using BlockCase = ShapeCase;
class Blocks : public ScreenTest, public ::testing::WithParamInterface<BlockCase> {};

TEST_P(Blocks, FillTheRectangleBetweenTheCorners) {
    Layout();
    const BlockCase& c = GetParam();
    FillBlock(c.x1, c.y1, c.x2, c.y2, 9);
    ExpectExtent(9, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Corners, Blocks,
    ::testing::Values(BlockCase{3, 2, 10, 5, {3, 2, 10, 5, 32}}, BlockCase{10, 5, 3, 2, {3, 2, 10, 5, 32}},
                      BlockCase{10, 2, 3, 5, {3, 2, 10, 5, 32}},
                      // inside one 4-pixel group
                      BlockCase{5, 0, 6, 0, {5, 0, 6, 0, 2}}, BlockCase{4, 7, 7, 7, {4, 7, 7, 7, 4}},
                      BlockCase{8, 1, 8, 1, {8, 1, 8, 1, 1}},
                      // clipped at the edges; negative corners compared as signed numbers
                      BlockCase{-5, -5, 3, 3, {0, 0, 3, 3, 16}},
                      BlockCase{400, 500, 350, 470, {350, 470, 359, 479, 100}},
                      BlockCase{0, 0, 359, 479, {0, 0, 359, 479, 360 * 480}}));

TEST_F(Video, BlockBeyondTheScreenWritesNothing) {
    Layout();
    const auto memory = Snapshot();
    FillBlock(360, 0, 400, 10, 9);
    FillBlock(0, 480, 10, 600, 9);
    FillBlock(-10, -10, -1, -1, 9);
    EXPECT_EQ(Snapshot(), memory);
}

using LineCase = ShapeCase;
class Lines : public ScreenTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(Lines, CoverEveryPixelBetweenTheEnds) {
    Layout();
    const LineCase& c = GetParam();
    DrawLine(c.x1, c.y1, c.x2, c.y2, 9);
    ExpectExtent(9, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Straight, Lines,
                         ::testing::Values(LineCase{5, 7, 20, 7, {5, 7, 20, 7, 16}},
                                           LineCase{20, 7, 5, 7, {5, 7, 20, 7, 16}},
                                           LineCase{9, 30, 9, 3, {9, 3, 9, 30, 28}},
                                           LineCase{4, 4, 4, 4, {4, 4, 4, 4, 1}},
                                           LineCase{350, 0, 400, 0, {350, 0, 359, 0, 10}}));

TEST_F(Video, DiagonalLineIncludesBothEnds) {
    Layout();
    DrawLine(2, 3, 12, 8, 9);
    EXPECT_EQ(GetPixel(2, 3), 9);
    EXPECT_EQ(GetPixel(12, 8), 9);
    const Box b = Extent(9);
    EXPECT_EQ(b.count, 11); // one pixel a column along the longer axis
    EXPECT_EQ(b.x1, 2);
    EXPECT_EQ(b.y2, 8);
}

// Every palette loaded with SetPalette, in order.
std::vector<Palette> Loads;
void RecordLoad(const Palette& p) {
    Loads.push_back(p);
}

class Palettes : public ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        Loads.clear();
        PaletteLoadWatch = RecordLoad;
    }
    static Palette Dac() {
        Palette p;
        GetPalette(p);
        return p;
    }
};

TEST_F(Palettes, SetPaletteLoadsAllEntriesAfterARetrace) {
    Palette p;
    for (size_t i = 0; i < p.size(); ++i)
        p[i] = static_cast<uint8_t>(i % 64);
    const uint32_t before = pc::Millis();
    SetPalette(p);
    EXPECT_EQ(Dac(), p);
    EXPECT_EQ(Loads.size(), 1u);
    EXPECT_GT(pc::Millis(), before); // it waited for the display
}

TEST_F(Palettes, FadeOutLoadsSixtyFourTimesEvenWhenBlackEarlier) {
    Palette start{};
    start[0] = 40;   // entry 0 red
    start[767] = 17; // entry 255 blue
    start[400] = 1;
    pc::LoadDac(0, 256, start.data());

    FadeOut();

    ASSERT_EQ(Loads.size(), 64u);
    EXPECT_EQ(Loads[0][0], 39);
    EXPECT_EQ(Loads[0][400], 0);
    EXPECT_EQ(Loads[16][767], 0);
    EXPECT_EQ(Loads[15][767], 1);
    EXPECT_EQ(Loads[38][0], 1);      // step 39
    EXPECT_EQ(Loads[39], Palette{}); // black after 40 steps
    EXPECT_EQ(Loads[63], Palette{});
    EXPECT_EQ(Dac(), Palette{});
}

TEST_F(Palettes, FadeInReachesEachLevelAndEndsOnTheTarget) {
    Palette target{};
    target[0] = 63;
    target[1] = 1;
    target[5] = 30;
    pc::LoadDac(0, 256, InterfacePalette().data());

    FadeIn(target);

    ASSERT_EQ(Loads.size(), 64u);
    EXPECT_EQ(Loads[0], Palette{}); // from black
    EXPECT_EQ(Loads[62][0], 62);    // step 63: not yet
    EXPECT_EQ(Loads[63][0], 63);    // step 64: exactly there
    EXPECT_EQ(Loads[1][1], 1);
    EXPECT_EQ(Loads[30][5], 30);
    EXPECT_EQ(Loads[29][5], 29);
    EXPECT_EQ(Loads[63][5], 30); // never above its target
    EXPECT_EQ(Dac(), target);
}

TEST_F(Palettes, FadeInOfTheInterfacePaletteLoadsItExactly) {
    FadeIn(InterfacePalette());
    EXPECT_EQ(Dac(), InterfacePalette());
}

struct ColourCase {
    int index;
    uint8_t r, g, b;
};

class InterfaceColours : public ::testing::TestWithParam<ColourCase> {};

TEST_P(InterfaceColours, MatchTheTable) {
    const ColourCase& c = GetParam();
    const Palette& p = InterfacePalette();
    EXPECT_EQ(p[c.index * 3], c.r) << c.index;
    EXPECT_EQ(p[c.index * 3 + 1], c.g) << c.index;
    EXPECT_EQ(p[c.index * 3 + 2], c.b) << c.index;
}

INSTANTIATE_TEST_SUITE_P(
    Samples, InterfaceColours,
    ::testing::Values(ColourCase{0, 0, 0, 0}, ColourCase{1, 0, 63, 0}, ColourCase{2, 0, 59, 0},
                      ColourCase{16, 0, 3, 0}, ColourCase{17, 0, 0, 63}, ColourCase{18, 0, 0, 59},
                      ColourCase{32, 0, 0, 3}, ColourCase{33, 63, 0, 0}, ColourCase{34, 59, 0, 0},
                      ColourCase{48, 3, 0, 0}, ColourCase{49, 63, 63, 63}, ColourCase{50, 59, 59, 59},
                      ColourCase{64, 3, 3, 3}, ColourCase{65, 63, 63, 63}, ColourCase{66, 48, 48, 48},
                      ColourCase{67, 33, 33, 33}, ColourCase{68, 0, 0, 0}, ColourCase{69, 2, 0, 0},
                      ColourCase{99, 62, 0, 0}, ColourCase{100, 0, 0, 0}, ColourCase{101, 45, 58, 63},
                      ColourCase{102, 45, 54, 63}, ColourCase{103, 45, 49, 63},
                      // the default hue wheels: first, turning points and last of each
                      ColourCase{104, 0, 0, 28}, ColourCase{105, 7, 0, 28}, ColourCase{108, 28, 0, 28},
                      ColourCase{112, 28, 0, 0}, ColourCase{116, 28, 28, 0}, ColourCase{120, 0, 28, 0},
                      ColourCase{124, 0, 28, 28}, ColourCase{127, 0, 7, 28}, ColourCase{128, 14, 14, 28},
                      ColourCase{140, 28, 28, 14}, ColourCase{151, 14, 17, 28}, ColourCase{152, 20, 20, 28},
                      ColourCase{175, 20, 22, 28}, ColourCase{176, 0, 0, 16}, ColourCase{184, 16, 0, 0},
                      ColourCase{200, 8, 8, 16}, ColourCase{215, 10, 16, 8}, ColourCase{224, 11, 11, 16},
                      ColourCase{241, 11, 16, 12}, ColourCase{247, 11, 12, 16}, ColourCase{248, 0, 0, 0},
                      ColourCase{255, 0, 0, 0}));

} // namespace
