// The record of the screen's text: what covers and drops a run, the cells it keeps, its
// characters, and the two forms it is handed on in.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/machine.h"
#include "platform/textruns.h"

using pc::RunCell;
using pc::RunRole;

namespace {

// Cells of a string: every character lights pixels but the blank.
std::vector<RunCell> Cells(const std::string& s) {
    std::vector<RunCell> cells;
    for (const char ch : s)
        cells.push_back(RunCell{static_cast<uint8_t>(ch), ch == ' '});
    return cells;
}

std::vector<std::string> Texts() {
    std::vector<std::string> out;
    for (const pc::TextRun& r : pc::CurrentScreenText().runs)
        out.push_back(r.text);
    return out;
}

class TextRuns : public ::testing::Test {
  protected:
    void SetUp() override {
        pc::ResetMachine();
        pc::SetPlanarLayout(360, 480, 360, 60);
    }
    static void Report(int x, int y, const std::string& s, RunRole role = RunRole::Text,
                       bool selected = false) {
        pc::ReportTextRun(x, y, Cells(s), 1, 2, role, selected);
    }
};

TEST_F(TextRuns, ARunKeepsItsPlaceFontInkAndRole) {
    pc::ReportTextRun(41, 53, Cells("Reviews"), 4, 18, RunRole::Item, true);
    const pc::ScreenText s = pc::CurrentScreenText();
    EXPECT_FALSE(s.textMode);
    EXPECT_EQ(s.w, 360);
    EXPECT_EQ(s.h, 480);
    ASSERT_EQ(s.runs.size(), 1u);
    const pc::TextRun& r = s.runs[0];
    EXPECT_EQ(r.x, 41);
    EXPECT_EQ(r.y, 53);
    EXPECT_EQ(r.w, 56);
    EXPECT_EQ(r.h, 16);
    EXPECT_EQ(r.text, "Reviews");
    EXPECT_EQ(r.font, 4);
    EXPECT_EQ(r.ink, 18);
    EXPECT_EQ(r.role, RunRole::Item);
    EXPECT_TRUE(r.selected);
}

TEST_F(TextRuns, OnlyAnItemIsSelected) {
    Report(10, 10, "Quit", RunRole::Button, true);
    ASSERT_EQ(pc::CurrentScreenText().runs.size(), 1u);
    EXPECT_FALSE(pc::CurrentScreenText().runs[0].selected);
}

TEST_F(TextRuns, BlankCellsAtTheEndsAreLeftOutAndInsideReadAsSpaces) {
    // Blank cells that are not spaces (a glyph with no pixels) read as spaces inside a run.
    std::vector<RunCell> cells = Cells("  Main  Menu   ");
    cells[6].byte = 0xE0; // drawn blank
    pc::ReportTextRun(100, 20, cells, 1, 2, RunRole::Text, false);
    const auto runs = pc::CurrentScreenText().runs;
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].text, "Main  Menu");
    EXPECT_EQ(runs[0].x, 116);
    EXPECT_EQ(runs[0].w, 80);
}

TEST_F(TextRuns, ARunOfBlankCellsIsNoRun) {
    Report(0, 0, "    ");
    pc::ReportTextRun(0, 20, {}, 1, 2, RunRole::Text, false);
    EXPECT_TRUE(pc::CurrentScreenText().runs.empty());
}

TEST_F(TextRuns, CellsNotWhollyOnTheFrameAreLeftOut) {
    const struct {
        int x, y;
        const char* text;
        const char* kept; // nullptr: no run
        int keptX;
    } cases[] = {
        {-12, 100, "ABCD", "CD", 4},     // the first cell wholly off, the second half
        {-8, 100, "ABCD", "BCD", 0},     // exactly one cell off
        {340, 100, "ABCD", "AB", 340},   // 340..355 fit, 356..363 does not
        {344, 100, "ABCD", "AB", 344},   // 344..359 fits exactly
        {0, 465, "ABCD", nullptr, 0},    // the cell's rows past the bottom
        {0, 464, "ABCD", "ABCD", 0},     // its last row the frame's last
        {0, -1, "ABCD", nullptr, 0},     // above the top
        {400, 100, "ABCD", nullptr, 0},  // wholly off
        {336, 100, "A B C", "A B", 336}, // the blank before the cut is trimmed with it
    };
    for (const auto& c : cases) {
        pc::DropTextRuns();
        Report(c.x, c.y, c.text);
        const auto runs = pc::CurrentScreenText().runs;
        if (c.kept == nullptr) {
            EXPECT_TRUE(runs.empty()) << c.x << "," << c.y;
            continue;
        }
        ASSERT_EQ(runs.size(), 1u) << c.x << "," << c.y;
        EXPECT_EQ(runs[0].text, c.kept) << c.x << "," << c.y;
        EXPECT_EQ(runs[0].x, c.keptX) << c.x << "," << c.y;
        EXPECT_EQ(runs[0].w, 8 * static_cast<int>(std::string(c.kept).size())) << c.x << "," << c.y;
    }
}

TEST_F(TextRuns, CodePage437ReadsAsUnicode) {
    const struct {
        std::string bytes;
        std::string utf8;
    } cases[] = {
        {"Caf\x82", "Caf\xC3\xA9"}, // é
        {"\x9C"
         "5",
         "\xC2\xA3"
         "5"},                                                    // £
        {"\xC9\xCD\xBB", "\xE2\x95\x94\xE2\x95\x90\xE2\x95\x97"}, // box drawing
        {"\x01", "\xE2\x98\xBA"},                                 // a control byte's glyph
        {"a\xF9"
         "b",
         "ab"}, // the hot-key dot between letters
        {"1\xF9"
         "2",
         "1\xE2\x88\x99"
         "2"},                            // not between letters: a dot
        {"a \xF9 b", "a \xE2\x88\x99 b"}, // between blanks: a dot
        {"\xF9"
         "ab",
         "\xE2\x88\x99"
         "ab"}, // at the start
    };
    for (const auto& c : cases) {
        pc::DropTextRuns();
        Report(0, 0, c.bytes);
        ASSERT_EQ(Texts().size(), 1u);
        EXPECT_EQ(Texts()[0], c.utf8);
    }
}

TEST_F(TextRuns, ALaterRunOverMostOfARowDropsTheOne) {
    const struct {
        int x, y;
        bool kept;
    } cases[] = {
        {0, 0, false},  // the same cells: a redraw
        {4, 1, false},  // a shadow a pixel off
        {0, 8, false},  // half the rows
        {0, 9, true},   // seven rows: lines closer than a cell
        {0, -9, true},  // the same from above
        {32, 0, true},  // beside it
        {31, 0, false}, // one column into it
        {-40, 0, true}, // ends just before it
    };
    for (const auto& c : cases) {
        pc::DropTextRuns();
        Report(100, 100, "ABCD"); // 100..131, 100..115
        Report(100 + c.x, 100 + c.y, "WXYZW");
        EXPECT_EQ(Texts().size(), c.kept ? 2u : 1u) << c.x << "," << c.y;
        EXPECT_EQ(Texts().back() == "ABCD" || Texts().front() == "ABCD", c.kept) << c.x << "," << c.y;
    }
}

TEST_F(TextRuns, AFillOverAnyOfARunDropsIt) {
    const struct {
        int x1, y1, x2, y2;
        bool kept;
    } cases[] = {
        {131, 115, 200, 200, false}, // its last pixel
        {132, 100, 200, 115, true},  // the column after it
        {0, 0, 99, 479, true},       // the columns before it
        {0, 116, 359, 479, true},    // the rows below it
        {200, 200, 131, 115, false}, // corners in either order
        {110, 0, 110, 479, false},   // a line through it
    };
    for (const auto& c : cases) {
        pc::DropTextRuns();
        Report(100, 100, "ABCD");
        Report(10, 300, "Other");
        pc::CoverTextRuns(c.x1, c.y1, c.x2, c.y2);
        const auto texts = Texts();
        EXPECT_EQ(std::count(texts.begin(), texts.end(), "ABCD"), c.kept ? 1 : 0)
            << c.x1 << "," << c.y1 << ".." << c.x2 << "," << c.y2;
    }
}

TEST_F(TextRuns, ClearsAndModeSetsDropEverything) {
    Report(10, 10, "One");
    Report(10, 40, "Two");
    pc::DescribePicture("A shot", 0, 0, 359, 479);
    pc::DropTextRuns();
    EXPECT_TRUE(pc::CurrentScreenText().runs.empty());
    EXPECT_EQ(pc::CurrentScreenText().picture, "");

    Report(10, 10, "One");
    pc::DescribePicture("A shot", 0, 0, 359, 479);
    const uint64_t modes = pc::TextModeSerial();
    pc::BiosSetMode(0x13);
    EXPECT_GT(pc::TextModeSerial(), modes);
    const pc::ScreenText s = pc::CurrentScreenText();
    EXPECT_TRUE(s.runs.empty());
    EXPECT_EQ(s.picture, "");
    EXPECT_EQ(s.w, 320);
    EXPECT_EQ(s.h, 200);
}

TEST_F(TextRuns, APictureDescriptionGoesWithAFillOverItsArea) {
    pc::DescribePicture("The Lamplit Vault BBS", 20, 45, 300, 444);
    pc::CoverTextRuns(0, 0, 359, 44); // above it
    EXPECT_EQ(pc::CurrentScreenText().picture, "The Lamplit Vault BBS");
    pc::CoverTextRuns(0, 440, 359, 454);
    EXPECT_EQ(pc::CurrentScreenText().picture, "");
}

TEST_F(TextRuns, ReadingOrderIsTopToBottomThenLeftToRight) {
    Report(200, 50, "C");
    Report(10, 80, "D");
    Report(100, 20, "B");
    Report(10, 20, "A");
    EXPECT_EQ(Texts(), (std::vector<std::string>{"A", "B", "C", "D"}));
}

TEST_F(TextRuns, EveryChangeCounts) {
    uint64_t serial = pc::TextRunsSerial();
    auto changed = [&serial] {
        const uint64_t now = pc::TextRunsSerial();
        const bool moved = now != serial;
        serial = now;
        return moved;
    };
    Report(10, 10, "One");
    EXPECT_TRUE(changed());
    pc::CoverTextRuns(200, 200, 210, 210); // over nothing
    EXPECT_FALSE(changed());
    pc::CoverTextRuns(10, 10, 12, 12);
    EXPECT_TRUE(changed());
    pc::DropTextRuns(); // nothing left to drop
    EXPECT_FALSE(changed());
    pc::DescribePicture("x", 0, 0, 1, 1);
    EXPECT_TRUE(changed());
}

TEST_F(TextRuns, TheTextScreenIsReadFromItsCells) {
    pc::BiosSetMode(3);
    uint8_t* t = pc::TextMemory();
    auto put = [t](int row, int col, const std::string& s, uint8_t attr) {
        for (size_t i = 0; i < s.size(); ++i) {
            t[2 * (row * 80 + col + static_cast<int>(i))] = static_cast<uint8_t>(s[i]);
            t[2 * (row * 80 + col + static_cast<int>(i)) + 1] = attr;
        }
    };
    put(0, 0, "Mouse Detected", 0x0F);
    put(2, 3, "one two  three", 0x1A); // two blanks part the stretch
    put(24, 76, "\x82nd", 0x07);       // the last cells of the screen
    const pc::ScreenText s = pc::CurrentScreenText();
    EXPECT_TRUE(s.textMode);
    EXPECT_EQ(s.w, 640);
    EXPECT_EQ(s.h, 400);
    ASSERT_EQ(s.runs.size(), 4u);
    const struct {
        int x, y, w;
        const char* text;
        int ink;
    } expected[] = {
        {0, 0, 112, "Mouse Detected", 15},
        {24, 32, 56, "one two", 10},
        {96, 32, 40, "three", 10},
        {608, 384, 24, "\xC3\xA9nd", 7},
    };
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(s.runs[i].x, expected[i].x) << i;
        EXPECT_EQ(s.runs[i].y, expected[i].y) << i;
        EXPECT_EQ(s.runs[i].w, expected[i].w) << i;
        EXPECT_EQ(s.runs[i].h, 16) << i;
        EXPECT_EQ(s.runs[i].text, expected[i].text) << i;
        EXPECT_EQ(s.runs[i].ink, expected[i].ink) << i;
        EXPECT_EQ(s.runs[i].font, 0) << i;
        EXPECT_EQ(s.runs[i].role, RunRole::Text) << i;
    }
}

TEST_F(TextRuns, TheCaptureAndThePageForms) {
    pc::ReportTextRun(40, 52, Cells("Re\"vi\\ews"), 1, 2, RunRole::Item, true);
    Report(11, 451, "Quit", RunRole::Button);
    pc::DescribePicture("Tab\there", 0, 0, 1, 1);
    const pc::ScreenText s = pc::CurrentScreenText();
    EXPECT_EQ(pc::ScreenTextLines(s), "graphics 360 480\tTab here\n"
                                      "40 52 72 16 1 2 item 1\tRe\"vi\\ews\n"
                                      "11 451 32 16 1 2 button 0\tQuit\n");
    EXPECT_EQ(pc::ScreenTextJson(s),
              "{\"w\":360,\"h\":480,\"mode\":\"graphics\",\"picture\":\"Tab\\u0009here\",\"runs\":["
              "{\"x\":40,\"y\":52,\"w\":72,\"h\":16,\"text\":\"Re\\\"vi\\\\ews\",\"font\":1,\"ink\":2,"
              "\"role\":\"item\",\"selected\":true},"
              "{\"x\":11,\"y\":451,\"w\":32,\"h\":16,\"text\":\"Quit\",\"font\":1,\"ink\":2,"
              "\"role\":\"button\",\"selected\":false}]}");
    pc::BiosSetMode(3);
    EXPECT_EQ(pc::ScreenTextJson(pc::CurrentScreenText()),
              "{\"w\":640,\"h\":400,\"mode\":\"text\",\"picture\":\"\",\"runs\":[]}");
}

} // namespace
