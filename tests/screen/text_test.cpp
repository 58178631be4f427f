// The colour-coded text writer, on a font block made for the tests.
#include <algorithm>
#include <array>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "platform/cp437.h"
#include "platform/textruns.h"
#include "screen_fixture.h"

namespace {

using Pixel = std::tuple<int, int, int>; // x, y, colour
using Pixels = std::set<Pixel>;

// Font 1: 'A' has only its top-left and bottom-right pixels, 'B' fills its cell, 'C' lights
// the middle two pixels of row 8. Font 4: 'A' is one pixel in row 3, column 2. Fonts 2, 3 and
// 5: 'A' is a single pixel at column 8 of rows 1, 2 and 5 respectively. Everything else blank.
std::array<uint8_t, 20480> MakeFonts() {
    std::array<uint8_t, 20480> f{};
    auto glyph = [&f](int font, uint8_t c) { return f.data() + (font - 1) * 4096 + c * 16; };
    glyph(1, 'A')[0] = 0x80;
    glyph(1, 'A')[15] = 0x01;
    for (int r = 0; r < 16; ++r)
        glyph(1, 'B')[r] = 0xFF;
    glyph(1, 'C')[7] = 0x18;
    glyph(4, 'A')[2] = 0x40;
    glyph(2, 'A')[0] = 0x01;
    glyph(3, 'A')[1] = 0x01;
    glyph(5, 'A')[4] = 0x01;
    return f;
}
const std::array<uint8_t, 20480> kTestFonts = MakeFonts();

class Text : public ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        Layout();
        FontBlock = kTestFonts.data();
    }
    void TearDown() override {
        FontBlock = nullptr;
        ScreenTest::TearDown();
    }
    // Every pixel that differs from `background`.
    static Pixels Drawn(uint8_t background = 0) {
        Pixels s;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 360; ++x)
                if (At(x, y) != background) s.insert({x, y, At(x, y)});
        return s;
    }
};

TEST_F(Text, GlyphLandsInItsCell) {
    DrawText(10, 20, "A");
    EXPECT_EQ(Drawn(), (Pixels{{11, 21, 2}, {18, 36, 2}}));
}

TEST_F(Text, CellsFollowEachOtherWithoutSpacing) {
    DrawText(10, 20, "AAC");
    EXPECT_EQ(Drawn(),
              (Pixels{{11, 21, 2}, {18, 36, 2}, {19, 21, 2}, {26, 36, 2}, {30, 28, 2}, {31, 28, 2}}));
}

TEST_F(Text, FullGlyphCoversItsWholeCell) {
    DrawText(100, 200, "BB");
    const Pixels s = Drawn();
    EXPECT_EQ(s.size(), 2u * 8 * 16);
    EXPECT_EQ(*s.begin(), (Pixel{101, 201, 2}));
    EXPECT_EQ(*s.rbegin(), (Pixel{116, 216, 2}));
}

TEST_F(Text, SpaceOccupiesACellAndDrawsNothing) {
    DrawText(0, 0, " A");
    EXPECT_EQ(Drawn(), (Pixels{{9, 1, 2}, {16, 16, 2}}));
}

TEST_F(Text, CodesBetweenCharactersTakeNoCell) {
    DrawText(10, 20, "AA");
    const Pixels plain = Drawn();
    ClearScreen(0);
    DrawText(10, 20,
             "A\xFA"
             "1\xFB"
             "1A");
    EXPECT_EQ(Drawn(), plain);
}

struct InkCase {
    char argument;
    uint8_t value; // CurrentColour afterwards
    uint8_t index; // palette index of the strokes
};

class Inks : public Text, public ::testing::WithParamInterface<InkCase> {};

TEST_P(Inks, ColourCodeSelectsThePaletteIndex) {
    const InkCase& c = GetParam();
    ClearScreen(200);
    DrawText(10, 20, std::string("\xFA") + c.argument + "A");
    EXPECT_EQ(Drawn(200), (Pixels{{11, 21, c.index}, {18, 36, c.index}}));
    EXPECT_EQ(CurrentColour, c.value);
}

INSTANTIATE_TEST_SUITE_P(Arguments, Inks,
                         ::testing::Values(InkCase{'0', 0, 0}, InkCase{'1', 1, 2}, InkCase{'2', 2, 18},
                                           InkCase{'3', 3, 34}, InkCase{'4', 4, 50}, InkCase{'5', 5, 2},
                                           InkCase{'6', 6, 18}, InkCase{'7', 7, 34}, InkCase{'8', 8, 50},
                                           InkCase{'A', 0, 0}, InkCase{' ', 0, 0}, InkCase{'/', 0, 0},
                                           InkCase{':', 0, 0}));

TEST_F(Text, SameColoursDrawIdenticalPixels) {
    for (const auto& [a, b] : {std::pair{'1', '5'}, {'2', '6'}, {'3', '7'}, {'4', '8'}}) {
        ClearScreen(0);
        DrawText(0, 0, std::string("\xFA") + a + "BAC");
        const Pixels first = Drawn();
        ClearScreen(0);
        DrawText(0, 0, std::string("\xFA") + b + "BAC");
        EXPECT_EQ(Drawn(), first) << a << " and " << b;
        EXPECT_FALSE(first.empty());
    }
}

TEST_F(Text, RainbowColourShadesByGlyphRow) {
    DrawText(30, 40,
             "\xFA"
             "9B");
    for (int r = 1; r <= 16; ++r)
        for (int p = 1; p <= 8; ++p)
            EXPECT_EQ(At(30 + p, 40 + r), 127 + r) << r << "," << p;
    EXPECT_EQ(At(31, 41), 128);
    EXPECT_EQ(At(38, 56), 143);
}

TEST_F(Text, ColourPersistsFromOneStringToTheNext) {
    DrawText(0, 0,
             "\xFA"
             "3");
    EXPECT_TRUE(Drawn().empty());
    EXPECT_EQ(CurrentColour, 3);
    DrawText(10, 20, "A");
    EXPECT_EQ(Drawn(), (Pixels{{11, 21, 34}, {18, 36, 34}}));
}

TEST_F(Text, EmptyStringDrawsNothingAndKeepsTheColour) {
    CurrentColour = 6;
    DrawText(10, 20, "");
    EXPECT_TRUE(Drawn().empty());
    EXPECT_EQ(CurrentColour, 6);
}

TEST_F(Text, ViewerColourIsUsedWithoutACode) {
    CurrentColour = 4;
    DrawText(10, 20, "A");
    EXPECT_EQ(Drawn(), (Pixels{{11, 21, 50}, {18, 36, 50}}));
}

struct FontCase {
    char argument;
    Pixels expected; // 'A' drawn at (10, 20)
};

class Fonts : public Text, public ::testing::WithParamInterface<FontCase> {};

TEST_P(Fonts, FontCodeSelectsTheFontForTheRestOfTheString) {
    DrawText(10, 20, std::string("\xFB") + GetParam().argument + "A");
    EXPECT_EQ(Drawn(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Arguments, Fonts,
                         ::testing::Values(FontCase{'1', {{11, 21, 2}, {18, 36, 2}}},
                                           FontCase{'2', {{18, 21, 2}}}, FontCase{'3', {{18, 22, 2}}},
                                           FontCase{'4', {{12, 23, 2}}}, FontCase{'5', {{18, 25, 2}}},
                                           // fonts that do not exist draw nothing
                                           FontCase{'0', {}}, FontCase{'6', {}}, FontCase{'9', {}},
                                           FontCase{'x', {}}));

TEST_F(Text, EveryCallStartsInFontOne) {
    DrawText(10, 20,
             "\xFB"
             "4A");
    DrawText(10, 40, "A");
    EXPECT_EQ(Drawn(), (Pixels{{12, 23, 2}, {11, 41, 2}, {18, 56, 2}}));
}

TEST_F(Text, MissingFontStillTakesACell) {
    DrawText(10, 20,
             "\xFB"
             "0A\xFB"
             "1A");
    EXPECT_EQ(Drawn(), (Pixels{{19, 21, 2}, {26, 36, 2}}));
}

TEST_F(Text, CodeWithoutItsArgumentIsIgnored) {
    CurrentColour = 3;
    DrawText(10, 20, "A\xFA");
    DrawText(10, 60, "A\xFB");
    EXPECT_EQ(Drawn(), (Pixels{{11, 21, 34}, {18, 36, 34}, {11, 61, 34}, {18, 76, 34}}));
    EXPECT_EQ(CurrentColour, 3);
}

TEST_F(Text, PixelsOffTheScreenAreDropped) {
    const std::vector<uint8_t> before = Snapshot();
    DrawText(352, 472, "BB");
    // Only the part of the first cell inside the screen: x 353..359, y 473..479.
    EXPECT_EQ(Drawn().size(), 7u * 7);
    EXPECT_EQ(At(353, 473), 2);
    EXPECT_EQ(At(0, 473), 0); // no wrap into the next row
    const std::vector<uint8_t> after = Snapshot();
    EXPECT_TRUE(std::equal(after.begin() + 360 * 480, after.end(), before.begin() + 360 * 480));
}

TEST_F(Text, PixelsAboveAndLeftOfTheScreenAreDropped) {
    // The first cell covers x -7..0, the second x 1..8; both end on row 0.
    DrawText(-8, -16, "BB");
    Pixels row0;
    for (int x = 0; x <= 8; ++x)
        row0.insert({x, 0, 2});
    EXPECT_EQ(Drawn(), row0);
}

TEST_F(Text, WithoutAFontBlockNothingIsDrawn) {
    FontBlock = nullptr;
    DrawText(10, 20, "AB");
    EXPECT_TRUE(Drawn().empty());
}

TEST_F(Text, PointerIsKeptAboveTheText) {
    Shared.MousePresent = 1;
    Pointer.x = 100;
    Pointer.y = 200;
    ShowPointer();
    ASSERT_TRUE(Pointer.visible);
    DrawText(96, 196, "BB");
    EXPECT_TRUE(Pointer.visible);
    EXPECT_EQ(At(104, 201), 33); // pointer row 1, column 4 over the text
    HidePointer();
    EXPECT_EQ(At(104, 201), 2); // the text was drawn beneath it
    EXPECT_EQ(Drawn().size(), 2u * 8 * 16);
}

struct CellsCase {
    std::string text;
    uint8_t cells;
};

class Cells : public ::testing::TestWithParam<CellsCase> {};

TEST_P(Cells, CountLengthLessTwoPerCodeByte) {
    EXPECT_EQ(TextCells(GetParam().text), GetParam().cells) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    Strings, Cells,
    ::testing::Values(CellsCase{"\xFA"
                                "2# of Releases",
                                13},
                      CellsCase{"\xFB"
                                "4\xFA"
                                "1ABC",
                                3},
                      CellsCase{"", 0}, CellsCase{"Quit", 4},
                      CellsCase{"\xFA"
                                "3",
                                0},
                      // a code byte as argument counts again; too many codes wrap in 8 bits
                      CellsCase{"\xFA\xFA"
                                "A",
                                255},
                      CellsCase{"\xFA", 255}, CellsCase{std::string(255, 'x'), 255}));

// What the writer tells the platform it drew. In the test fonts only A, B and C light pixels.
struct RunSeen {
    int x, y, w;
    std::string text;
    int font, ink;
    pc::RunRole role;
    bool selected;
    bool operator==(const RunSeen&) const = default;
};

std::vector<RunSeen> RunsSeen() {
    std::vector<RunSeen> out;
    for (const pc::TextRun& r : pc::CurrentScreenText().runs) {
        EXPECT_EQ(r.h, 16);
        out.push_back({r.x, r.y, r.w, r.text, r.font, r.ink, r.role, r.selected});
    }
    return out;
}

constexpr auto kText = pc::RunRole::Text;

TEST_F(Text, ReportsARunForEachChangeOfFontOrColourWithoutItsCodes) {
    const std::string c3 = "\xFA"
                           "3",
                      c4 = "\xFA"
                           "4",
                      f4 = "\xFB"
                           "4";
    const struct {
        std::string text;
        std::vector<RunSeen> runs;
    } cases[] = {
        {"ABC", {{11, 21, 24, "ABC", 1, 2, kText, false}}},
        // Codes take no cell and are not part of the text.
        {c3 + "AB" + c3 + "C", {{11, 21, 24, "ABC", 1, 34, kText, false}}},
        {"AB" + c3 + "C", {{11, 21, 16, "AB", 1, 2, kText, false}, {27, 21, 8, "C", 1, 34, kText, false}}},
        {"A" + f4 + "A", {{11, 21, 8, "A", 1, 2, kText, false}, {19, 21, 8, "A", 4, 2, kText, false}}},
        // Glyphs that draw nothing: trimmed at the ends, spaces inside; a colour change among
        // them starts no run of its own.
        {"  A" + c4 + "  " + c3 + "B  ",
         {{27, 21, 8, "A", 1, 2, kText, false}, {51, 21, 8, "B", 1, 34, kText, false}}},
        {"A D C", {{11, 21, 40, "A   C", 1, 2, kText, false}}},
        {"\xFA"
         "9AB",
         {{11, 21, 16, "AB", 1, 128, kText, false}}}, // the rainbow's top row
        {"DEF", {}},
        {"", {}},
    };
    for (const auto& c : cases) {
        ClearScreen(0);
        CurrentColour = 1;
        DrawText(10, 20, c.text);
        EXPECT_EQ(RunsSeen(), c.runs) << pc::Cp437ToUtf8(c.text);
    }
}

TEST_F(Text, ARoleMakesOneRunOfTheWholeString) {
    DrawTextAs(10, 20,
               "\xFA"
               "0A"
               "\xFA"
               "1B"
               "\xFB"
               "4A",
               pc::RunRole::Item, true);
    EXPECT_EQ(RunsSeen(), (std::vector<RunSeen>{{11, 21, 24, "ABA", 1, 0, pc::RunRole::Item, true}}));
}

TEST_F(Text, ARedrawReplacesTheRunAndAFillOrClearDropsIt) {
    DrawTextAs(10, 20,
               "\xFA"
               "0AB",
               pc::RunRole::Item);
    DrawText(10, 60, "C"); // in the colour the item left: black
    DrawTextAs(10, 20,
               "\xFA"
               "1AB",
               pc::RunRole::Item, true);
    EXPECT_EQ(RunsSeen(), (std::vector<RunSeen>{{11, 21, 16, "AB", 1, 2, pc::RunRole::Item, true},
                                                {11, 61, 8, "C", 1, 0, kText, false}}));
    FillBlock(0, 70, 359, 70, 5); // a line through "C"
    EXPECT_EQ(RunsSeen(), (std::vector<RunSeen>{{11, 21, 16, "AB", 1, 2, pc::RunRole::Item, true}}));
    ClearScreen(0);
    EXPECT_TRUE(RunsSeen().empty());
}

TEST_F(Text, VisibleTextOfALabel) {
    EXPECT_EQ(VisibleUtf8("\xFA"
                          "0Caf\x82 "
                          "\xFB"
                          "4Noir"),
              "Caf\xC3\xA9 Noir");
    EXPECT_EQ(VisibleUtf8("Tail\xFA"), "Tail");
}
} // namespace
