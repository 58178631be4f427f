// The menu backdrop and the palette backdrops.
#include <algorithm>

#include "screen/backdrop.h"
#include "screen_fixture.h"

namespace {

int PaletteLoadCount = 0;
void CountLoad(const Palette&) {
    ++PaletteLoadCount;
}

class Backdrop : public ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        Layout();
        PaletteLoadCount = 0;
        PaletteLoadWatch = CountLoad;
        std::memset(Mem(), 7, 360 * 480);
    }
    static Palette Dac() {
        Palette p;
        GetPalette(p);
        return p;
    }
    static bool RowIs(int y, uint8_t colour) {
        return std::all_of(Mem() + y * 360, Mem() + (y + 1) * 360,
                           [colour](uint8_t b) { return b == colour; });
    }
    static bool PageIs(uint8_t colour) {
        return std::all_of(Mem(), Mem() + 360 * 480, [colour](uint8_t b) { return b == colour; });
    }
};

struct BandCase {
    int row;
    uint8_t colour;
};

class Bands : public Backdrop, public ::testing::WithParamInterface<BandCase> {};

TEST_P(Bands, RunFromTopToBottom) {
    ShowScreen(3);
    EXPECT_TRUE(RowIs(GetParam().row, GetParam().colour)) << GetParam().row;
}

INSTANTIATE_TEST_SUITE_P(Rows, Bands,
                         ::testing::Values(BandCase{0, 68}, BandCase{14, 68}, BandCase{15, 69},
                                           BandCase{29, 69}, BandCase{30, 70}, BandCase{464, 98},
                                           BandCase{465, 99}, BandCase{479, 99}));

TEST_F(Backdrop, MenuBackgroundOffGivesABlackPage) {
    Shared.settings.menuBackground = 0;
    ShowScreen(3);
    EXPECT_TRUE(PageIs(0));
}

TEST_F(Backdrop, KindTwoClearsWithoutTouchingThePalette) {
    const Palette before = Dac();
    ShowScreen(2);
    EXPECT_TRUE(PageIs(0));
    EXPECT_EQ(Dac(), before);
    EXPECT_EQ(PaletteLoadCount, 0);
}

TEST_F(Backdrop, KindFourLoadsTheInterfacePaletteOnce) {
    ShowScreen(4);
    EXPECT_EQ(Dac(), InterfacePalette());
    EXPECT_EQ(PaletteLoadCount, 1);
    EXPECT_TRUE(PageIs(7));
}

TEST_F(Backdrop, KindFiveClearsLoadsAndDrawsTheBands) {
    ShowScreen(5);
    EXPECT_EQ(Dac(), InterfacePalette());
    EXPECT_EQ(PaletteLoadCount, 1);
    EXPECT_TRUE(RowIs(0, 68));
    EXPECT_TRUE(RowIs(479, 99));
    Shared.settings.menuBackground = 0;
    std::memset(Mem(), 7, 360 * 480);
    ShowScreen(5);
    EXPECT_TRUE(PageIs(0));
}

TEST_F(Backdrop, KindSevenBlanksTheColourTableAtOnce) {
    pc::LoadDac(0, 256, InterfacePalette().data());
    const uint32_t before = pc::Millis();
    ShowScreen(7);
    EXPECT_EQ(Dac(), Palette{});
    EXPECT_EQ(PaletteLoadCount, 0);
    EXPECT_EQ(pc::Millis(), before);
    EXPECT_TRUE(PageIs(7));
}

TEST_F(Backdrop, UnknownKindsDoNothing) {
    const Palette dac = Dac();
    const auto memory = Snapshot();
    for (uint8_t kind : {0, 6, 9, 255})
        ShowScreen(kind);
    EXPECT_EQ(Snapshot(), memory);
    EXPECT_EQ(Dac(), dac);
}

class BackdropPointer : public Backdrop, public ::testing::WithParamInterface<uint8_t> {};

TEST_P(BackdropPointer, PointerIsDrawnAgainOverTheBands) {
    Shared.MousePresent = 1;
    Pointer.x = 100;
    Pointer.y = 12; // over bands 0 and 1
    ShowPointer();
    ShowScreen(GetParam());
    EXPECT_TRUE(Pointer.visible);
    EXPECT_EQ(Mem()[12 * 360 + 104], 33);
    HidePointer();
    EXPECT_TRUE(RowIs(12, 68));
    EXPECT_TRUE(RowIs(15, 69));
    EXPECT_TRUE(RowIs(21, 69));
}

INSTANTIATE_TEST_SUITE_P(Kinds, BackdropPointer, ::testing::Values(3, 5));

} // namespace
