// The console line writer and its colour codes.
#include <string>
#include <vector>

#include "../support/test_machine.h"
#include "core/consoleline.h"
#include "core/shared.h"
#include "platform/console.h"
#include "platform/machine.h"

namespace {

using testing_support::TextAttr;
using testing_support::TextRow;

class ConsoleLine : public ::testing::Test {
  protected:
    void SetUp() override {
        testing_support::StartIdleMachine();
        ResetShared();
        pc::ConsoleInit();
        pc::ConsoleGotoXY(1, 1);
    }
};

} // namespace

namespace {

// Test notation: '%' stands for the foreground code 0xF9, '&' for the background code 0xFE.
std::string Coded(std::string s) {
    for (char& c : s)
        if (c == '%')
            c = static_cast<char>(0xF9);
        else if (c == '&')
            c = static_cast<char>(0xFE);
    return s;
}

} // namespace

TEST_F(ConsoleLine, CodesTable) {
    const struct {
        uint8_t startAttr;
        const char* line;
        const char* written; // characters in row 0, same notation
        std::vector<uint8_t> attrs;
        uint8_t attrAfter;
    } cases[] = {
        {0x17, "AB", "AB", {0x17, 0x17}, 0x17},
        {0x17, "%Cx", "x", {0x1C}, 0x1C},
        {0x17, "%0x", "x", {0x10}, 0x10},
        {0x17, "%9x", "x", {0x19}, 0x19},
        {0x17, "%Ax", "x", {0x1A}, 0x1A},
        {0x17, "%Fx", "x", {0x1F}, 0x1F},
        {0x17, "%fx", "x", {0x17}, 0x17}, // lower case: nothing
        {0x17, "%Gx", "x", {0x17}, 0x17},
        {0x17, "%%x", "%x", {0x17, 0x17}, 0x17},
        {0x17, "%&3x", "3x", {0x17, 0x17}, 0x17}, // the argument is consumed
        {0x17, "&3x", "x", {0x37}, 0x37},
        {0x17, "&0x", "x", {0x07}, 0x07},
        {0x17, "&7x", "x", {0x77}, 0x77},
        {0x17, "&8x", "x", {0x17}, 0x17},
        {0x17, "&Ax", "x", {0x17}, 0x17},
        {0x17, "&&", "&", {0x17}, 0x17},
        {0x17, "a%E&2b", "ab", {0x17, 0x2E}, 0x2E},
        {0x9C, "%2x", "x", {0x12}, 0x12},        // the foreground clears blink
        {0x9C, "&1x", "x", {0x9C}, 0x9C},        // the background keeps it
        {0x17, "ab%", "ab", {0x17, 0x17}, 0x17}, // a code as the last byte: the line ends
        {0x17, "ab&", "ab", {0x17, 0x17}, 0x17},
        {0x17, "", "", {}, 0x17},
    };
    for (const auto& c : cases) {
        pc::ResetMachine();
        pc::ConsoleInit();
        pc::ConsoleGotoXY(1, 1);
        pc::SetConsoleAttr(c.startAttr);
        WriteConsoleLine(Coded(c.line));
        EXPECT_EQ(TextRow(0), Coded(c.written)) << "line " << c.line;
        for (size_t i = 0; i < c.attrs.size(); ++i)
            EXPECT_EQ(TextAttr(0, static_cast<int>(i)), c.attrs[i]) << "line " << c.line << " cell " << i;
        EXPECT_EQ(pc::ConsoleAttr(), c.attrAfter) << "line " << c.line;
        EXPECT_EQ(pc::ConsoleRow(), 2) << "line " << c.line;
        EXPECT_EQ(pc::ConsoleColumn(), 1) << "line " << c.line;
    }
}

TEST_F(ConsoleLine, OnlyTheFirst255BytesCount) {
    WriteConsoleLine(std::string(300, 'q'));
    // 255 characters fill three rows of 80 and 15 of the fourth; then the line ends.
    EXPECT_EQ(TextRow(0), std::string(80, 'q'));
    EXPECT_EQ(TextRow(2), std::string(80, 'q'));
    EXPECT_EQ(TextRow(3), std::string(15, 'q'));
    EXPECT_EQ(pc::ConsoleRow(), 5);
}

TEST_F(ConsoleLine, ColoursCarryOverToTheNextLine) {
    pc::SetConsoleAttr(0x07);
    WriteConsoleLine(Coded("%E&4one"));
    WriteConsoleLine("two");
    EXPECT_EQ(TextRow(0), "one");
    EXPECT_EQ(TextRow(1), "two");
    EXPECT_EQ(TextAttr(1, 0), 0x4E);
}
