// The headless harness: script parsing, the idle moments where the script acts, the virtual
// clock, and the captures.
#include <fcntl.h>
#include <png.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "../support/child_process.h"
#include "platform/console.h"
#include "platform/display.h"
#include "platform/halt.h"
#include "platform/input.h"
#include "platform/present.h"
#include "platform/timing.h"
#include "platform_fixture.h"

namespace {

using pc::headless::Command;
using pc::headless::CommandKind;

std::vector<Command> Parse(const std::string& script, std::string& error) {
    std::vector<Command> commands;
    error.clear();
    if (!pc::headless::ParseScript(script, "s.txt", commands, error)) commands.clear();
    return commands;
}

TEST(Script, KeysAndCommandsParse) {
    struct Case {
        const char* line;
        CommandKind kind;
        std::vector<uint8_t> bytes;
        uint32_t count;
        int x = 0, y = 0;
    };
    const Case cases[] = {
        {"key Enter", CommandKind::Key, {13}, 1},
        {"key Enter 100000", CommandKind::Key, {13}, 100000},
        {"key Esc 2\r", CommandKind::Key, {27}, 2}, // a line as a DOS editor ends it
        {"key 0 10", CommandKind::Key, {'0'}, 10},
        {"\xEF\xBB\xBFkey Tab", CommandKind::Key, {9}, 1}, // a byte-order mark before the first line
        {"key Esc 3", CommandKind::Key, {27}, 3},
        {"key ShiftTab", CommandKind::Key, {0, 15}, 1},
        {"key PgDn", CommandKind::Key, {0, 81}, 1},
        {"key Del", CommandKind::Key, {0, 83}, 1},
        {"key F1", CommandKind::Key, {0, 59}, 1},
        {"key F10", CommandKind::Key, {0, 68}, 1},
        {"key F12", CommandKind::Key, {0, 134}, 1},
        {"key AltE", CommandKind::Key, {0, 18}, 1},
        {"key +", CommandKind::Key, {'+'}, 1},
        {"key Space", CommandKind::Key, {' '}, 1},
        {"type No Music", CommandKind::Type, {'N', 'o', ' ', 'M', 'u', 's', 'i', 'c'}, 1},
        {"type ü½", CommandKind::Type, {0x81, 0xAB}, 1},
        {"wait 250", CommandKind::Wait, {}, 250},
        {"wait 0", CommandKind::Wait, {}, 0},
        {"wait 100000000", CommandKind::Wait, {}, 100000000},
        {"mouse 0 0", CommandKind::Mouse, {}, 1, 0, 0},
        {"mouse 639 199", CommandKind::Mouse, {}, 1, 639, 199},
        {"point 359 479", CommandKind::Point, {}, 1, 359, 479},
        {"point 10\t20", CommandKind::Point, {}, 1, 10, 20},
        {"  click   # a comment", CommandKind::Click, {}, 1},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto commands = Parse(c.line, error);
        ASSERT_EQ(commands.size(), 1u) << c.line << ": " << error;
        EXPECT_EQ(commands[0].kind, c.kind) << c.line;
        EXPECT_EQ(commands[0].bytes, c.bytes) << c.line;
        EXPECT_EQ(commands[0].count, c.count) << c.line;
        EXPECT_EQ(commands[0].x, c.x) << c.line;
        EXPECT_EQ(commands[0].y, c.y) << c.line;
    }
    std::string error;
    EXPECT_EQ(Parse("# only a comment\n\n   \n", error).size(), 0u);
    EXPECT_EQ(error, "");
    EXPECT_EQ(Parse("\xEF\xBB\xBF\n", error).size(), 0u) << error;
}

// Every key name the README lists, the aliases beside the short names, in any case.
TEST(Script, KeyNamesGiveTheBytesOfOnePress) {
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {"Enter", {13}},   {"Return", {13}},    {"Esc", {27}},         {"Escape", {27}},
        {"Tab", {9}},      {"Space", {32}},     {"Backspace", {8}},    {"ShiftTab", {0, 15}},
        {"Up", {0, 72}},   {"Down", {0, 80}},   {"Left", {0, 75}},     {"Right", {0, 77}},
        {"PgUp", {0, 73}}, {"PageUp", {0, 73}}, {"PgDn", {0, 81}},     {"PageDown", {0, 81}},
        {"Home", {0, 71}}, {"End", {0, 79}},    {"Ins", {0, 82}},      {"Insert", {0, 82}},
        {"Del", {0, 83}},  {"Delete", {0, 83}}, {"F1", {0, 59}},       {"F5", {0, 63}},
        {"F10", {0, 68}},  {"F11", {0, 133}},   {"F12", {0, 134}},     {"AltQ", {0, 16}},
        {"AltE", {0, 18}}, {"escape", {27}},    {"PAGEDOWN", {0, 81}}, {"backSpace", {8}},
        {"f3", {0, 61}},   {"q", {'q'}},        {"F", {'F'}},          {"/", {'/'}},
        {"ü", {0x81}},     {"½", {0xAB}},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto commands = Parse(std::string("key ") + c.name, error);
        ASSERT_EQ(commands.size(), 1u) << c.name << ": " << error;
        EXPECT_EQ(commands[0].kind, CommandKind::Key) << c.name;
        EXPECT_EQ(commands[0].bytes, c.bytes) << c.name;
    }
}

TEST(Script, AFaultyLineIsOneMessageNamingIt) {
    struct Case {
        const char* script;
        const char* error;
    };
    const Case cases[] = {
        {"key Esc\njump 3", "s.txt:2: unknown command \"jump\""},
        {"key Escp", "s.txt:1: unknown key \"Escp\""},
        {"key PageLeft", "s.txt:1: unknown key \"PageLeft\""},
        {"key ab", "s.txt:1: unknown key \"ab\""},
        {"key €", "s.txt:1: unknown key \"€\""},
        {"key F13", "s.txt:1: unknown key \"F13\""},
        {"key Up 0", "s.txt:1: bad count \"0\""},
        {"mouse 640 10", "s.txt:1: usage: mouse X Y (0..639, 0..199)"},
        {"point 10", "s.txt:1: usage: point X Y (0..359, 0..479)"},
        {"\nshot", "s.txt:2: usage: shot FILE"},
        {"wait soon", "s.txt:1: usage: wait MS"},
        {"click twice", "s.txt:1: usage: click"},
        {"type €", "s.txt:1: text not in code page 437"},
        {"type ok \xC3(", "s.txt:1: text is not UTF-8"},
        {"type \xC0\xA0", "s.txt:1: text is not UTF-8"}, // an overlong blank
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_TRUE(Parse(c.script, error).empty()) << c.script;
        EXPECT_EQ(error, c.error) << c.script;
    }
}

class Harness : public ScratchDir {
  protected:
    struct Started {
        int status = -1;
        std::string error; // what it wrote to standard error
    };
    // Start with these arguments, in a child process: a script file that would block the start
    // or fill the memory must not take the tests with it (a child that has not returned within
    // the bound shows as testing_support::kChildHung). The child has 2 GiB of address space.
    static Started StartInChild(const std::vector<std::string>& args) {
        Started started;
        started.status = testing_support::InChild(
            [&] {
                const int fd = open("start.err", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
                if (fd < 0 || dup2(fd, STDERR_FILENO) < 0) return 99;
                testing_support::LimitAddressSpace(uint64_t{2} << 30);
                std::vector<char*> argv{const_cast<char*>("diskmag-headless")};
                for (const std::string& a : args)
                    argv.push_back(const_cast<char*>(a.c_str()));
                argv.push_back(nullptr);
                return pc::headless::Start(static_cast<int>(argv.size() - 1), argv.data());
            },
            10);
        started.error = ReadFile("start.err");
        std::filesystem::remove("start.err");
        return started;
    }
};

// Each faulty line stops the run before it starts, with one message that names the line and
// shows the faulty word as it is: control bytes and what is not UTF-8 as escapes, a long word
// cut after 80 characters.
TEST_F(Harness, AFaultyLineStopsBeforeTheRunWithStatus2AndNamesIt) {
    struct Case {
        std::string script;
        std::string error; // after "diskmag-headless: bad.txt:"
    };
    const std::string x80(80, 'x');
    std::string e80; // 80 characters of two bytes each
    for (int i = 0; i < 80; ++i)
        e80 += "é";
    const Case cases[] = {
        {"key Esc\nfrobnicate\n", "2: unknown command \"frobnicate\""},
        // Numbers are plain decimal digits, and so is the number of a function key.
        {"key F+1", "1: unknown key \"F+1\""},
        {"key F01", "1: unknown key \"F01\""},
        {"key F0", "1: unknown key \"F0\""},
        {"key F-1", "1: unknown key \"F-1\""},
        {"key Enter 007", "1: bad count \"007\""},
        {"key Enter 00", "1: bad count \"00\""},
        {"key Enter +3", "1: bad count \"+3\""},
        {"key Enter 3x", "1: bad count \"3x\""},
        {"key Enter 100001", "1: bad count \"100001\""},
        {"key Enter 99999999999999999999", "1: bad count \"99999999999999999999\""},
        {"wait +20", "1: usage: wait MS"},
        {"wait 020", "1: usage: wait MS"},
        {"wait -1", "1: usage: wait MS"},
        {"wait 100000001", "1: usage: wait MS"},
        {"mouse +1 +2", "1: usage: mouse X Y (0..639, 0..199)"},
        {"mouse 1 02", "1: usage: mouse X Y (0..639, 0..199)"},
        {"point 0x10 5", "1: usage: point X Y (0..359, 0..479)"},
        // Control bytes and what is not UTF-8, escaped; the quote and the backslash too.
        {"key \x01", "1: unknown key \"\\x01\""},
        {"\x7F", "1: unknown command \"\\x7F\""},
        {"key \x1B[2J", "1: unknown key \"\\x1B[2J\""},
        {"key Esc\rEnter", "1: unknown key \"Esc\\x0DEnter\""},
        {"key \xC2\x9B"
         "1m",
         "1: unknown key \"\\xC2\\x9B1m\""}, // a C1 control
        {"key \xFF\xFE", "1: unknown key \"\\xFF\\xFE\""},
        {"key a\"b\\", "1: unknown key \"a\\\"b\\\\\""},
        {"key Esc\n\xEF\xBB\xBFkey Esc",
         "2: unknown command \"\\xEF\\xBB\\xBFkey\""}, // a mark past the start
        // Long words: 80 characters are shown whole, more are cut there.
        {"key " + x80, "1: unknown key \"" + x80 + "\""},
        {"key " + x80 + "y", "1: unknown key \"" + x80 + "...\""},
        {"key " + e80 + "é", "1: unknown key \"" + e80 + "...\""},
        {"key " + std::string(30, '\x01'), "1: unknown key \"" +
                                               [] {
                                                   std::string s;
                                                   for (int i = 0; i < 20; ++i)
                                                       s += "\\x01";
                                                   return s;
                                               }() +
                                               "...\""},
    };
    for (const Case& c : cases) {
        WriteFile("bad.txt", c.script);
        const Started started = StartInChild({"--no-mouse", "bad.txt"});
        EXPECT_EQ(started.status, pc::headless::kUsageStatus) << c.script;
        EXPECT_EQ(started.error, "diskmag-headless: bad.txt:" + c.error + "\n") << c.script;
    }
}

// A script is a regular file of at most 16 MiB. Anything else stops before the run with one
// message naming it, at once: a device that never ends, a FIFO that no one writes, a file too
// large to be a script, a directory (which used to run as an empty script).
TEST_F(Harness, AScriptThatCannotBeReadStopsBeforeTheRunWithStatus2) {
    std::filesystem::create_directory("scripts");
    WriteFile("locked.txt", "key Esc\n");
    std::filesystem::permissions("locked.txt", std::filesystem::perms::none);
    ASSERT_EQ(mkfifo("fifo", 0600), 0);
    ASSERT_EQ(truncate("large.txt", 0), -1); // not there yet
    for (const auto& [name, size] : {std::pair{"large.txt", pc::headless::kMaxScriptBytes + 1},
                                     std::pair{"limit.txt", pc::headless::kMaxScriptBytes}}) {
        WriteFile(name, "");
        ASSERT_EQ(truncate(name, static_cast<off_t>(size)), 0); // zero bytes, holding no disk
    }
    std::string nuls; // what the line of zero bytes in limit.txt shows
    for (int i = 0; i < 20; ++i)
        nuls += "\\x00";
    struct Case {
        std::string path;
        std::string error; // after "diskmag-headless: "
    };
    auto cannotRead = [](const std::string& path, const std::string& why) {
        return "cannot read script " + path + ": " + why;
    };
    const Case cases[] = {
        {"scripts", cannotRead("scripts", std::strerror(EISDIR))},
        {"missing.txt", cannotRead("missing.txt", std::strerror(ENOENT))},
        {"missing\x01.txt", cannotRead("missing\\x01.txt", std::strerror(ENOENT))},
        {"locked.txt", cannotRead("locked.txt", std::strerror(EACCES))}, // not for root, who reads anything
        {"/proc/self/mem",
         cannotRead("/proc/self/mem", std::strerror(EIO))}, // opens; reading address 0 fails
        {"/dev/zero", cannotRead("/dev/zero", "not a regular file (a character device)")},
        {"fifo", cannotRead("fifo", "not a regular file (a FIFO)")},
        {"large.txt", cannotRead("large.txt", "larger than 16 MiB")},
        // The largest script is read, and then is a bad line.
        {"limit.txt", "limit.txt:1: unknown command \"" + nuls + "...\""},
    };
    for (const Case& c : cases) {
        if (c.path == "locked.txt" && geteuid() == 0) continue;
        const Started started = StartInChild({c.path});
        EXPECT_EQ(started.status, pc::headless::kUsageStatus)
            << c.path
            << (started.status == testing_support::kChildHung    ? ": did not end"
                : started.status == testing_support::kChildThrew ? ": threw"
                                                                 : "");
        EXPECT_EQ(started.error, "diskmag-headless: " + c.error + "\n") << c.path;
    }
}

// A capture file named on the command line that cannot be written stops the run before it
// starts, not after it. Finding out leaves nothing behind: no new file, an old one unchanged.
TEST_F(Harness, ACaptureFileThatCannotBeWrittenStopsBeforeTheRun) {
    WriteFile("s.txt", "key Esc\n");
    WriteFile("plain.txt", "old");
    WriteFile("locked.txt", "old");
    std::filesystem::permissions("locked.txt", std::filesystem::perms::owner_read);
    std::filesystem::create_directory("captures");
    struct Case {
        const char* option;
        const char* file;
        std::string error; // empty: the run starts
    };
    const Case cases[] = {
        {"--console", "captures",
         std::string("cannot write the console transcript captures: ") + std::strerror(EISDIR)},
        {"--audio", "captures",
         std::string("cannot write the audio capture captures: ") + std::strerror(EISDIR)},
        {"--audio", "captures/",
         std::string("cannot write the audio capture captures/: ") + std::strerror(EISDIR)},
        {"--console", "nowhere/c.txt",
         std::string("cannot write the console transcript nowhere/c.txt: ") + std::strerror(ENOENT)},
        {"--audio", "plain.txt/a.wav",
         std::string("cannot write the audio capture plain.txt/a.wav: ") + std::strerror(ENOTDIR)},
        {"--console", "locked.txt",
         std::string("cannot write the console transcript locked.txt: ") +
             std::strerror(EACCES)}, // not for root, who writes anything
        {"--console", "new.txt", ""},
        {"--audio", "captures/new.wav", ""},
        {"--console", "plain.txt", ""},
        {"--audio", "/dev/null", ""},
    };
    for (const Case& c : cases) {
        if (std::string(c.file) == "locked.txt" && geteuid() == 0) continue;
        const Started started = StartInChild({c.option, c.file, "s.txt"});
        if (c.error.empty()) {
            EXPECT_EQ(started.status, 0) << c.file << ": " << started.error;
            EXPECT_EQ(started.error, "") << c.file;
        } else {
            EXPECT_EQ(started.status, pc::headless::kUsageStatus) << c.file;
            EXPECT_EQ(started.error, "diskmag-headless: " + c.error + "\n") << c.file;
        }
    }
    EXPECT_FALSE(std::filesystem::exists("new.txt"));
    EXPECT_FALSE(std::filesystem::exists("nowhere"));
    EXPECT_TRUE(std::filesystem::is_empty("captures"));
    EXPECT_EQ(ReadFile("plain.txt"), "old");
    EXPECT_EQ(ReadFile("locked.txt"), "old");
}

TEST_F(Harness, OptionsAreRead) {
    const char* argv[] = {"diskmag-headless", "--no-vesa", "--heap",        "4096", "--console", "c.txt",
                          "--audio",          "a.wav",     "--max-seconds", "5",    "s.txt"};
    pc::headless::Options o;
    std::string error;
    ASSERT_TRUE(pc::headless::ParseOptions(11, const_cast<char**>(argv), o, error)) << error;
    EXPECT_TRUE(o.noVesa);
    EXPECT_FALSE(o.noMouse);
    EXPECT_EQ(o.heapCap, 4096u);
    EXPECT_EQ(o.consoleFile, "c.txt");
    EXPECT_EQ(o.audioFile, "a.wav");
    EXPECT_EQ(o.maxSeconds, 5u);
    EXPECT_EQ(o.scriptFile, "s.txt");
    const char* unknown[] = {"diskmag-headless", "--fast", "s.txt"};
    EXPECT_FALSE(pc::headless::ParseOptions(3, const_cast<char**>(unknown), o, error));
    const char* none[] = {"diskmag-headless", "--no-mouse"};
    EXPECT_FALSE(pc::headless::ParseOptions(2, const_cast<char**>(none), o, error));
    // Their numbers are plain decimal digits as the script's are.
    struct Number {
        const char* option;
        const char* value;
        const char* error; // nullptr: taken
    };
    const Number numbers[] = {
        {"--heap", "0", nullptr},
        {"--heap", "2147483647", nullptr},
        {"--max-seconds", "1", nullptr},
        {"--heap", "007", "bad heap size \"007\""},
        {"--heap", "+4096", "bad heap size \"+4096\""},
        {"--heap", " 4096", "bad heap size \" 4096\""},
        {"--heap", "2147483648", "bad heap size \"2147483648\""},
        {"--max-seconds", "05", "bad time limit \"05\""},
        {"--max-seconds", "0", "bad time limit \"0\""},
        {"--max-seconds", "1e3", "bad time limit \"1e3\""},
    };
    for (const Number& n : numbers) {
        const char* args[] = {"diskmag-headless", n.option, n.value, "s.txt"};
        error.clear();
        EXPECT_EQ(pc::headless::ParseOptions(4, const_cast<char**>(args), o, error), n.error == nullptr)
            << n.option << " " << n.value;
        EXPECT_EQ(error, n.error ? n.error : "") << n.option << " " << n.value;
    }
}

// Runs body under the harness; the status of the program or of the harness's own end.
int RunHarnessed(
    void (*body)(), void (*onClose)() = [] {}) {
    try {
        return pc::RunProgram(body, onClose);
    } catch (const pc::headless::HarnessEnd& end) {
        return end.status;
    }
}

// A program that waits for keys and, for each, fills the 320x200 screen with the number of
// keys read so far and notes what it read and when.
struct Log {
    std::vector<std::vector<uint8_t>> presses; // the bytes waiting each time a key was seen
    std::vector<uint32_t> times;
} logged;

void KeyCountingProgram() {
    pc::BiosSetMode(0x13);
    for (uint8_t n = 1;; ++n) {
        // Polls as the menus do: keyboard, then mouse.
        while (!pc::KeyPressed())
            pc::MouseLeftPresses();
        const auto& keys = pc::TheMachine().keys;
        logged.presses.emplace_back(keys.begin(), keys.end());
        logged.times.push_back(pc::Millis());
        if (pc::ReadKey() == 0) pc::ReadKey();
        std::memset(pc::VideoMemory(), n, 64000);
        pc::Delay(20); // drawing takes time; the capture must wait for it
    }
}

TEST_F(Harness, EachInputEventArrivesAtItsOwnIdleMomentAndTheScriptRunsOut) {
    StartMachine("key a\ntype bc\nkey Up 2\nwait 500\nkey z\n");
    logged = Log{};
    EXPECT_EQ(RunHarnessed(KeyCountingProgram), pc::headless::kTimeoutStatus);
    const std::vector<std::vector<uint8_t>> expected = {{'a'}, {'b'}, {'c'}, {0, 72}, {0, 72}, {'z'}};
    EXPECT_EQ(logged.presses, expected);
    ASSERT_EQ(logged.times.size(), 6u);
    EXPECT_GE(logged.times[5] - logged.times[4], 500u);
    EXPECT_LT(logged.times[4] - logged.times[3], 100u);
}

TEST_F(Harness, DumpsShowTheFinishedScreenBeforeTheNextInput) {
    StartMachine("key a\ndump one\nkey b\ndump two\nshot two.png\n");
    logged = Log{};
    RunHarnessed(KeyCountingProgram);
    for (const auto& [name, colour] : {std::pair{"one", 1}, std::pair{"two", 2}}) {
        const std::string pgm = ReadFile(std::string(name) + ".pgm");
        const std::string head = "P5\n320 200\n255\n";
        ASSERT_EQ(pgm.size(), head.size() + 64000) << name;
        EXPECT_EQ(pgm.substr(0, head.size()), head);
        EXPECT_EQ(pgm.find_first_not_of(static_cast<char>(colour), head.size()), std::string::npos) << name;
    }
    // The palette as loaded: the adapter's default table, 6-bit levels (entry 2 green, 42).
    const std::string pal = ReadFile("two.pal");
    ASSERT_EQ(pal.size(), 768u);
    EXPECT_EQ(pal.substr(6, 3), std::string("\0\x2A\0", 3));

    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, "two.png"));
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr));
    EXPECT_EQ(image.width, 320u);
    EXPECT_EQ(image.height, 200u);
    EXPECT_EQ(rgb[0], 0);
    EXPECT_EQ(rgb[1], 0xAA); // level 42 is (42 << 2) | (42 >> 4)
    EXPECT_EQ(rgb[2], 0);
}

TEST_F(Harness, TextModeIsCapturedThroughFontAndAttributes) {
    // A character set of blanks but for 0xDD, the left half block.
    static uint8_t font[256 * 16] = {};
    for (int row = 0; row < 16; ++row)
        font[0xDD * 16 + row] = 0xF0;
    pc::SetAdapterFont(font);
    StartMachine();
    pc::TextMemory()[0] = 0xDD; // left half block, yellow on blue
    pc::TextMemory()[1] = 0x1E;
    pc::TextMemory()[2] = ' '; // blank, light grey on brown with the blink bit
    pc::TextMemory()[3] = 0xE7;
    std::vector<uint8_t> indices;
    int width = 0, height = 0;
    pc::RenderIndices(indices, width, height);
    ASSERT_EQ(width, 640);
    ASSERT_EQ(height, 400);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            ASSERT_EQ(indices[y * 640 + x], x < 4 ? 62 : x < 8 ? 1 : 20) << x << "," << y;
    // Colour 14 is DAC entry 62: bright yellow in the text palette.
    uint8_t rgb[3];
    pc::ReadDac(62, 1, rgb);
    EXPECT_EQ(std::vector<uint8_t>(rgb, rgb + 3), (std::vector<uint8_t>{63, 63, 21}));
    pc::ReadDac(20, 1, rgb); // colour 6, brown
    EXPECT_EQ(std::vector<uint8_t>(rgb, rgb + 3), (std::vector<uint8_t>{42, 21, 0}));
    pc::SetAdapterFont(nullptr);
}

TEST_F(Harness, TheTextScreenAsDosLeavesIt) {
    StartMachine();
    pc::ConsoleInit();
    pc::SetConsoleAttr(0x1E);
    for (char c : std::string("AB  "))
        pc::ConsoleWrite(static_cast<uint8_t>(c));
    pc::ConsoleLineEnd();
    pc::SetConsoleAttr(0x07);
    pc::ConsoleWrite(0xCD);
    pc::ConsoleLineEnd();
    pc::ConsoleLineEnd(); // an empty line: the cursor stays below it
    for (const bool ansi : {false, true}) {
        testing::internal::CaptureStdout();
        pc::PrintTextScreen(stdout, ansi);
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(out, ansi ? "\x1b[0;93;44mAB\x1b[0m\n\x1b[0;37m═\x1b[0m\n\n" : "AB\n═\n\n");
    }
    EXPECT_EQ(pc::TextScreenUtf8().substr(0, 8), "AB\n═\n\n");
}

TEST_F(Harness, RefreshesFollowTheModesRate) {
    StartMachine();
    const uint64_t t0 = pc::headless::Now();
    for (int i = 0; i < 70; ++i)
        pc::WaitRetrace(); // text mode: 70 Hz
    EXPECT_EQ(pc::headless::Now() - t0, 1000000u);
    pc::SetPlanarLayout(360, 480, 360, 60);
    for (int i = 0; i < 60; ++i)
        pc::WaitRetrace();
    EXPECT_EQ(pc::headless::Now() - t0, 2000000u);
    pc::Delay(250);
    EXPECT_EQ(pc::Millis(), 2250u);
}

// The window presents only what FrameChanged reports, and the program writes video memory
// without telling anyone: each visible change must be seen, a change out of sight must not.
TEST_F(Harness, FrameChangedSeesEveryVisibleChangeAndNothingElse) {
    struct Case {
        const char* what;
        void (*change)();
        bool visible;
    };
    const Case cases[] = {
        {"first pixel", [] { pc::VideoMemory()[0] ^= 1; }, true},
        {"last visible byte", [] { pc::VideoMemory()[360 * 480 - 1] ^= 1; }, true},
        {"memory past the visible lines", [] { pc::VideoMemory()[360 * 480] ^= 1; }, false},
        {"text memory while in graphics", [] { pc::TextMemory()[0] ^= 1; }, false},
        {"a DAC entry",
         [] {
             const uint8_t rgb[3] = {1, 2, 3};
             pc::LoadDac(255, 1, rgb);
         },
         true},
        {"a hint alone", [] { pc::MarkDirty(); }, false},
        {"the stride", [] { pc::SetPlanarLayout(360, 480, 368, 60); }, true},
        {"the mode", [] { pc::BiosSetMode(0x13); }, true},
    };
    for (const Case& c : cases) {
        StartMachine();
        pc::SetPlanarLayout(360, 480, 360, 60);
        pc::MarkFramePresented();
        EXPECT_FALSE(pc::FrameChanged()) << c.what;
        c.change();
        EXPECT_EQ(pc::FrameChanged(), c.visible) << c.what;
        pc::MarkFramePresented();
        EXPECT_FALSE(pc::FrameChanged()) << c.what;
    }
    StartMachine();
    EXPECT_TRUE(pc::FrameChanged()) << "nothing presented yet";
    pc::MarkFramePresented();
    pc::TextMemory()[2 * 80 * 25 - 1] ^= 0x10;
    EXPECT_TRUE(pc::FrameChanged()) << "the last text attribute";
}

TEST_F(Harness, TheTimeLimitEndsABusyProgram) {
    pc::headless::Options options;
    options.maxSeconds = 2;
    StartMachine("", options);
    EXPECT_EQ(RunHarnessed([] {
                  for (;;)
                      pc::WaitRetrace();
              }),
              pc::headless::kTimeoutStatus);
    EXPECT_GT(pc::headless::Now(), 2000000u);
    EXPECT_LT(pc::headless::Now(), 2100000u);
}

TEST_F(Harness, BreakAndCloseFromTheScript) {
    StartMachine("break\n");
    EXPECT_EQ(RunHarnessed([] {
                  for (;;)
                      if (pc::KeyPressed()) pc::ReadKey();
              }),
              255);
    EXPECT_EQ(pc::TheMachine().consoleTranscript, "^C\n");

    StartMachine("close\n");
    static int closes = 0;
    EXPECT_EQ(RunHarnessed(
                  [] {
                      pc::AllowCloseRequest(true);
                      for (;;)
                          pc::KeyPressed();
                  },
                  [] { ++closes; }),
              0);
    EXPECT_EQ(closes, 1);
}

TEST_F(Harness, PointAndClickReachThePointer) {
    StartMachine("point 100 200\nclick\n");
    static uint16_t cx = 0, dx = 0;
    EXPECT_EQ(RunHarnessed([] {
                  while (pc::MouseLeftPresses() == 0)
                      pc::MousePosition(cx, dx);
                  pc::Halt(7);
              }),
              7);
    uint16_t wantX = 0, wantY = 0;
    pc::DriverUnitsForPixel(100, 200, wantX, wantY);
    EXPECT_EQ(cx, wantX);
    EXPECT_EQ(dx, wantY);
}

// The speaker as a 22,050 Hz square wave on the virtual clock, silence between tones.
TEST_F(Harness, TheAudioCaptureRecordsTheSpeaker) {
    pc::headless::Options options;
    options.audioFile = "a.wav";
    StartMachine("", options);
    pc::Delay(100);
    pc::SpeakerOn(1000);
    pc::Delay(100);
    pc::SpeakerOff();
    pc::Delay(100);
    EXPECT_EQ(pc::headless::Finish(0, false), 0);
    const std::string wav = ReadFile("a.wav");
    ASSERT_EQ(wav.size(), 44u + 2 * 6615);
    EXPECT_EQ(wav.substr(0, 4), "RIFF");
    EXPECT_EQ(wav.substr(36, 4), "data");
    auto sample = [&wav](size_t i) {
        return static_cast<int16_t>(static_cast<uint8_t>(wav[44 + 2 * i]) |
                                    (static_cast<uint8_t>(wav[45 + 2 * i]) << 8));
    };
    int changes = 0, silent = 0;
    for (size_t i = 0; i < 6615; ++i) {
        if (sample(i) == 0) ++silent;
        if (i > 0 && sample(i) != 0 && sample(i - 1) != 0 && (sample(i) > 0) != (sample(i - 1) > 0))
            ++changes;
    }
    EXPECT_NEAR(silent, 4410, 2);
    EXPECT_NEAR(changes, 199, 2); // 100 cycles of 1000 Hz
}

TEST_F(Harness, TheConsoleTranscriptIsSavedAtTheEnd) {
    pc::headless::Options options;
    options.consoleFile = "c.txt";
    StartMachine("", options);
    pc::ConsoleInit();
    pc::ConsoleWrite(0xB0);
    pc::ConsoleLineEnd();
    testing::internal::CaptureStdout();
    EXPECT_EQ(pc::headless::Finish(0, true), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "░\n"); // ended in text mode
    EXPECT_EQ(ReadFile("c.txt"), "░\n");
}

TEST_F(Harness, CapturesLeftWhenTheProgramEndsShowItsLastScreen) {
    StartMachine("key Esc\ntext last.txt\nkey Esc\ntext never.txt\n");
    const int status = RunHarnessed([] {
        pc::ReadKey();
        pc::ConsoleInit();
        pc::ConsoleWrite('Z');
    });
    testing::internal::CaptureStdout();
    EXPECT_EQ(pc::headless::Finish(status, true), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Z\n");
    EXPECT_EQ(ReadFile("last.txt").substr(0, 3), "Z\n\n");
    EXPECT_FALSE(std::filesystem::exists("never.txt"));
}

} // namespace
