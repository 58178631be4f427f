// The text writer on the fonts built into the program.
#include "embedded/builtin.h"
#include "screen_fixture.h"

namespace {

class BuiltInFonts : public ScreenTest, public ::testing::WithParamInterface<int> {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        Layout();
        InitFontLocator();
    }
    void TearDown() override {
        FontBlock = nullptr;
        ScreenTest::TearDown();
    }
};

TEST_F(BuiltInFonts, LocatorPointsAtTheFiveFonts) {
    EXPECT_EQ(FontBlock, kFontData);
}

TEST_P(BuiltInFonts, LettersStayInsideTheirCellsAndSpaceIsBlank) {
    const std::string font = std::string("\xFB") + static_cast<char>('0' + GetParam());
    DrawText(100, 200, font + " ");
    DrawText(100, 300, font + "A");
    int lit = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 360; ++x)
            if (At(x, y) != 0) {
                ++lit;
                EXPECT_TRUE(x >= 101 && x <= 108 && y >= 301 && y <= 316) << x << "," << y;
            }
    EXPECT_GT(lit, 0);
}

INSTANTIATE_TEST_SUITE_P(Fonts, BuiltInFonts, ::testing::Values(1, 2, 3, 4, 5));

} // namespace
