// The console driver at the level of text memory, and the user break it notices.
#include "platform/console.h"
#include "platform/display.h"
#include "platform/halt.h"
#include "platform/input.h"
#include "platform_fixture.h"

namespace {

class Console : public ::testing::Test {
  protected:
    void SetUp() override {
        StartMachine();
        pc::ConsoleInit();
    }
    static uint8_t Char(int col, int row) { return pc::TextMemory()[2 * ((row - 1) * 80 + col - 1)]; }
    static uint8_t Attr(int col, int row) { return pc::TextMemory()[2 * ((row - 1) * 80 + col - 1) + 1]; }
    static void Write(const std::string& s) {
        for (char c : s)
            pc::ConsoleWrite(static_cast<uint8_t>(c));
    }
    static const std::string& Transcript() { return pc::TheMachine().consoleTranscript; }
};

TEST_F(Console, TextModeStartsBlankWithTheCursorHome) {
    pc::ConsoleGotoXY(40, 12);
    Write("x");
    pc::BiosSetMode(3);
    EXPECT_EQ(pc::ConsoleColumn(), 1);
    EXPECT_EQ(pc::ConsoleRow(), 1);
    EXPECT_EQ(Char(40, 12), 0x20);
    EXPECT_EQ(Attr(40, 12), 0x07);
}

TEST_F(Console, InitTakesTheAttributeUnderTheCursorWithoutBlink) {
    pc::TextMemory()[2 * (2 * 80 + 4) + 1] = 0x9E; // column 5, row 3: blinking yellow on blue
    pc::ConsoleGotoXY(5, 3);
    pc::ConsoleInit();
    EXPECT_EQ(pc::ConsoleAttr(), 0x1E);
    Write("A");
    EXPECT_EQ(Char(5, 3), 'A');
    EXPECT_EQ(Attr(5, 3), 0x1E);
}

TEST_F(Console, WritingPastColumn80WrapsToTheNextRow) {
    pc::SetConsoleAttr(0x4F);
    pc::ConsoleGotoXY(79, 1);
    Write("abc");
    EXPECT_EQ(Char(79, 1), 'a');
    EXPECT_EQ(Char(80, 1), 'b');
    EXPECT_EQ(Char(1, 2), 'c');
    EXPECT_EQ(Attr(1, 2), 0x4F);
    EXPECT_EQ(pc::ConsoleColumn(), 2);
    EXPECT_EQ(pc::ConsoleRow(), 2);
    EXPECT_EQ(Transcript(), "abc"); // a wrap is not a line end
}

TEST_F(Console, TheLastRowScrollsTheScreenUp) {
    pc::ConsoleGotoXY(1, 2);
    Write("second");
    pc::ConsoleGotoXY(1, 25);
    pc::SetConsoleAttr(0x1F);
    Write("bottom");
    pc::ConsoleLineEnd();
    EXPECT_EQ(Char(1, 1), 's');   // row 2 moved to row 1
    EXPECT_EQ(Char(1, 24), 'b');  // the bottom row moved up
    EXPECT_EQ(Char(1, 25), 0x20); // a new blank row in the current attribute
    EXPECT_EQ(Attr(80, 25), 0x1F);
    EXPECT_EQ(pc::ConsoleRow(), 25);
    EXPECT_EQ(pc::ConsoleColumn(), 1);

    pc::ConsoleGotoXY(80, 25); // writing the very last cell scrolls as well
    Write("z");
    EXPECT_EQ(Char(80, 24), 'z');
    EXPECT_EQ(pc::ConsoleRow(), 25);
}

TEST_F(Console, ControlBytesActAsOnTheDosConsole) {
    pc::ConsoleGotoXY(1, 5);
    Write("abc\b\bX\rY\nZ");
    EXPECT_EQ(Char(1, 5), 'Y');
    EXPECT_EQ(Char(2, 5), 'X');
    EXPECT_EQ(Char(3, 5), 'c');
    EXPECT_EQ(Char(2, 6), 'Z'); // line feed keeps the column
    EXPECT_EQ(Transcript(), "abcXY\nZ");
}

TEST_F(Console, TheTranscriptIsUtf8WithLineEnds) {
    Write("\xC9\xCD\xBB");
    pc::ConsoleLineEnd();
    Write("\x01 ok");
    EXPECT_EQ(Transcript(), "╔═╗\n☺ ok");
}

TEST_F(Console, GotoOutsideTheScreenIsIgnored) {
    pc::ConsoleGotoXY(10, 10);
    pc::ConsoleGotoXY(81, 3);
    pc::ConsoleGotoXY(3, 0);
    EXPECT_EQ(pc::ConsoleColumn(), 10);
    EXPECT_EQ(pc::ConsoleRow(), 10);
}

// A user break is noticed at the next console write or key read: the keyboard buffer is
// emptied, "^C" and a line end are written, and the program stops with 255.
TEST_F(Console, UserBreakAtTheNextWriteOrRead) {
    struct Case {
        const char* what;
        void (*poke)();
    };
    const Case cases[] = {
        {"console write", [] { pc::ConsoleWrite('x'); }},
        {"line end", [] { pc::ConsoleLineEnd(); }},
        {"key read", [] { pc::ReadKey(); }},
    };
    for (const Case& c : cases) {
        StartMachine();
        pc::ConsoleInit();
        pc::PushKey('a');
        pc::PushExtendedKey(72);
        pc::RequestBreak();
        EXPECT_TRUE(pc::KeyPressed()) << c.what;
        int16_t code = 0;
        try {
            c.poke();
        } catch (const pc::ProgramExit& e) {
            code = e.code;
        }
        EXPECT_EQ(code, 255) << c.what;
        EXPECT_TRUE(pc::TheMachine().keys.empty()) << c.what;
        EXPECT_EQ(Transcript(), "^C\n") << c.what;
        EXPECT_EQ(Char(1, 1), '^') << c.what;
        EXPECT_EQ(Char(2, 1), 'C') << c.what;
        EXPECT_EQ(pc::ConsoleRow(), 2) << c.what;
    }
}

TEST_F(Console, UserBreakEndsTheProgramWith255) {
    testing::internal::CaptureStderr();
    const int status = pc::RunProgram(
        [] {
            pc::RequestBreak();
            for (;;)
                if (pc::KeyPressed()) pc::ReadKey();
        },
        [] {});
    EXPECT_EQ(status, 255);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), ""); // a stop, not a run-time error
}

} // namespace
