// The headless machine: a virtual clock, a script that plays the user, and the captures.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pc::headless {

struct Options {
    bool noMouse = false;
    bool noVesa = false;
    uint32_t heapCap = 145008;
    std::string consoleFile; // empty: none
    std::string audioFile;   // empty: none
    uint32_t maxSeconds = 600;
    std::string scriptFile;
};

// Exit status of a run the harness could not start (bad options, unreadable or bad script).
constexpr int kUsageStatus = 2;
// Exit status when the script is used up while the program waits for input, or when the
// virtual time limit passes.
constexpr int kTimeoutStatus = 124;

enum class CommandKind : uint8_t {
    Key,
    Type,
    Mouse,
    Point,
    Click,
    Break,
    Close,
    Wait,
    Shot,
    Dump,
    Text,
    Runs
};

struct Command {
    CommandKind kind = CommandKind::Key;
    int line = 0;
    std::vector<uint8_t> bytes; // Key: the bytes of one press; Type: one byte a character
    uint32_t count = 1;         // Key: presses; Wait: milliseconds
    int x = 0, y = 0;           // Mouse, Point
    std::string file;           // Shot, Dump, Text, Runs
};

// The largest script file read: far more than any script needs, little enough to hold.
constexpr size_t kMaxScriptBytes = 16u << 20;

// Parses a script; on failure `error` is one line naming the script line. A UTF-8 byte-order
// mark at the very start is skipped.
bool ParseScript(const std::string& text, const std::string& name, std::vector<Command>& out,
                 std::string& error);
bool ParseOptions(int argc, char** argv, Options& options, std::string& error);
// Text from a script or the command line as a message shows it: control characters, bytes that
// are not UTF-8 and a byte-order mark as \xNN escapes of their bytes, the rest as it is.
std::string Printable(std::string_view text);

// Thrown out of the program when the harness ends the run (script used up, time limit, a
// capture that cannot be written); RunProgram lets it pass, so no exit hook runs.
struct HarnessEnd {
    int status;
};

// From here on SIGINT is a break, SIGTERM and SIGHUP a close request, and SIGPIPE is ignored
// (main calls it first, before anything is written; Start calls it too).
void HandleSignals();

// Sets up the machine for a run of the program: options, script, heap cap, mouse and VESA.
// Returns 0, or kUsageStatus after writing one line to standard error.
int Start(int argc, char** argv);
// The same with parsed options and script (tests).
void StartWith(const Options& options, std::vector<Command> script);
// After the run: saves the console and audio captures; when the program ended (ended = true)
// takes the captures the script still holds before its next input command, and prints the
// text screen if the program left it in text mode. Returns the process exit status.
int Finish(int status, bool ended);

// Without Start or StartWith (tests that only reset the machine) the clock runs without a
// limit, and an idle moment, having no script, ends the run with kTimeoutStatus.

// The virtual clock, microseconds since the start.
uint64_t Now();

} // namespace pc::headless
