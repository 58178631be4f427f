// The console line writer and its colour codes.
#include <string>
#include <vector>

#include "frame/consoleline.h"
#include "frame_fixture.h"
#include "platform/console.h"

namespace {

// Checks what WriteConsoleLine leaves on the emulated text screen: characters, cell attributes,
// cursor and current attribute. The fixture puts the cursor at the top left before each test, and
// the table test repeats that for each case. Console positions count from 1, while TextRow and
// TextAttr count from 0.
class ConsoleLine : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        pc::ConsoleInit();
        pc::ConsoleGotoXY(1, 1);
    }
};

} // namespace

TEST_F(ConsoleLine, CodesTable) {
    const struct {
        uint8_t startAttr;
        // Literals are split after a code byte because a hex escape takes every hex digit that
        // follows: "\xF9Cx" would read as one escape, F9C.
        std::string line;
        std::string written;   // characters in row 0
        // One entry per written character; the loop below checks just these cells, so an empty
        // list checks none.
        std::vector<uint8_t> attrs;
        uint8_t attrAfter;
    } cases[] = {
        {0x17, "AB", "AB", {0x17, 0x17}, 0x17},
        {0x17, "\xF9" "Cx", "x", {0x1C}, 0x1C},
        {0x17, "\xF9" "0x", "x", {0x10}, 0x10},
        {0x17, "\xF9" "9x", "x", {0x19}, 0x19},
        {0x17, "\xF9" "Ax", "x", {0x1A}, 0x1A},
        {0x17, "\xF9" "Fx", "x", {0x1F}, 0x1F},
        {0x17, "\xF9" "fx", "x", {0x17}, 0x17},        // lower case: nothing
        {0x17, "\xF9" "Gx", "x", {0x17}, 0x17},
        {0x17, "\xF9\xF9" "x", "\xF9x", {0x17, 0x17}, 0x17},
        {0x17, "\xF9\xFE" "3x", "3x", {0x17, 0x17}, 0x17},   // the argument is consumed
        {0x17, "\xFE" "3x", "x", {0x37}, 0x37},
        {0x17, "\xFE" "0x", "x", {0x07}, 0x07},
        {0x17, "\xFE" "7x", "x", {0x77}, 0x77},
        {0x17, "\xFE" "8x", "x", {0x17}, 0x17},
        {0x17, "\xFE" "Ax", "x", {0x17}, 0x17},
        {0x17, "\xFE\xFE", "\xFE", {0x17}, 0x17},
        {0x17, "a\xF9" "E\xFE" "2b", "ab", {0x17, 0x2E}, 0x2E},
        {0x9C, "\xF9" "2x", "x", {0x12}, 0x12},        // the foreground clears blink
        {0x9C, "\xFE" "1x", "x", {0x9C}, 0x9C},        // the background keeps it
        {0x17, "ab\xF9", "ab", {0x17, 0x17}, 0x17},    // a code as the last byte: the line ends
        {0x17, "ab\xFE", "ab", {0x17, 0x17}, 0x17},
        {0x17, "", "", {}, 0x17},
    };
    for (const auto& c : cases) {
        // A fresh machine per case keeps the previous case's text and colours out of row 0.
        pc::ResetMachine();
        pc::ConsoleInit();
        pc::ConsoleGotoXY(1, 1);
        pc::SetConsoleAttr(c.startAttr);
        WriteConsoleLine(c.line);
        EXPECT_EQ(TextRow(0), c.written) << "line " << ::testing::PrintToString(c.line);
        for (size_t i = 0; i < c.attrs.size(); ++i)
            EXPECT_EQ(TextAttr(0, static_cast<int>(i)), c.attrs[i]) << "line " << ::testing::PrintToString(c.line) << " cell " << i;
        EXPECT_EQ(pc::ConsoleAttr(), c.attrAfter) << "line " << ::testing::PrintToString(c.line);
        // Even an empty line, or one ending in a bare code, must move the cursor down one row.
        EXPECT_EQ(pc::ConsoleRow(), 2) << "line " << ::testing::PrintToString(c.line);
        EXPECT_EQ(pc::ConsoleColumn(), 1);
    }
}

TEST_F(ConsoleLine, OnlyTheFirst255BytesCount) {
    WriteConsoleLine(std::string(300, 'q'));
    // 255 characters fill three rows of 80 and 15 of the fourth; then the line ends.
    EXPECT_EQ(TextRow(0), std::string(80, 'q'));
    EXPECT_EQ(TextRow(2), std::string(80, 'q'));
    // Without the cut, 300 - 240 = 60 characters would stand here.
    EXPECT_EQ(TextRow(3), std::string(15, 'q'));
    // Row index 3 is console row 4, and the line end moves on to 5.
    EXPECT_EQ(pc::ConsoleRow(), 5);
}

TEST_F(ConsoleLine, ColoursCarryOverToTheNextLine) {
    pc::SetConsoleAttr(0x07);
    WriteConsoleLine("\xF9" "E\xFE" "4one");
    WriteConsoleLine("two");
    EXPECT_EQ(TextRow(0), "one");
    EXPECT_EQ(TextRow(1), "two");
    // 0x07 becomes 0x0E with foreground E, then 0x4E with background 4; the second line holds no
    // codes, so it shows what was kept.
    EXPECT_EQ(TextAttr(1, 0), 0x4E);
}
