// diskmag-headless itself, run on the magazine by the end-to-end harness: what the harness
// does with a script on the command line.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../support/child_process.h"
#include "../support/scratch_directory.h"
#include "../support/test_machine.h"
#include "harness.h"

namespace {

using e2e::RunMagazine;
using e2e::RunResult;

std::string ReadWhole(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Drops every `click` line of a script.
std::string WithoutClicks(const std::string& script) {
    std::string out;
    for (size_t at = 0; at < script.size();) {
        const size_t end = script.find('\n', at);
        const std::string line = script.substr(at, end - at);
        if (line != "click") out += line + "\n";
        at = end == std::string::npos ? script.size() : end + 1;
    }
    return out;
}

// Without a mouse driver a click is lost: the commands after it run, the captures show the
// screen as it was, and the quit key ends the magazine as usual.
TEST(HeadlessRun, AClickWithoutAMouseDoesNothingAndTheScriptGoesOn) {
    const std::string cases[] = {
        // On "No Music" of the music menu, which a click with a mouse would choose.
        "point 100 280\nclick\ndump shot\nkey Esc\n",
        // Two clicks in a row on the main menu, the capture straight after them.
        "key Up\nkey Enter\nkey Space\npoint 100 280\nclick\nclick\ndump shot\nkey Esc\n",
    };
    for (const std::string& script : cases) {
        const RunResult clicked = RunMagazine(script, {"--no-mouse", "--max-seconds", "60"});
        const RunResult plain = RunMagazine(WithoutClicks(script), {"--no-mouse", "--max-seconds", "60"});
        ASSERT_EQ(clicked.status, 0) << script;
        ASSERT_EQ(plain.status, 0) << script;
        EXPECT_EQ(clicked.console, plain.console) << script;
        EXPECT_NE(clicked.console.find(e2e::ClosingTranscript()), std::string::npos) << script;
        const e2e::Picture a = clicked.Dump("shot"), b = plain.Dump("shot");
        EXPECT_EQ(a.width, 360) << script;
        EXPECT_EQ(a.index, b.index) << script;
        EXPECT_EQ(a.dac, b.dac) << script;
    }
    // With a mouse the same click chooses "No Music" (the Esc ends the title picture, the second
    // quits): the comparison above can see a click.
    const RunResult withMouse = RunMagazine(cases[0] + "key Esc\n");
    const RunResult without = RunMagazine(WithoutClicks(cases[0]));
    ASSERT_EQ(withMouse.status, 0);
    EXPECT_NE(withMouse.Dump("shot").index, without.Dump("shot").index);
}

// A reader that has gone away (`diskmag-headless script 2>&1 | head -0`) changes nothing but
// what is printed: with standard output and standard error on a pipe whose reader has closed,
// the run ends with its own status and leaves the same captures as a run that prints to files.
TEST(HeadlessRun, AClosedOutputPipeChangesNothingButWhatIsPrinted) {
    const std::string cases[] = {
        // The magazine ends and the text screen it leaves goes to standard output.
        "key Esc\ndump shot\nkey Esc\n",
        // A bad line: one message on standard error, before the run.
        "key Esc\nkey F+1\n",
        // The magazine ends, its text screen is printed and its last capture cannot be written.
        "key Esc\ndump shot\nkey Esc\ntext nowhere/last.txt\n",
    };
    for (const std::string& script : cases) {
        const RunResult printed = RunMagazine(script);
        // The run prints something, or the pipe would see no write.
        EXPECT_NE(printed.standardOutput + printed.standardError, "") << script;

        const testing_support::CurrentScratchDirectory scratch("closed-pipe");
        std::ofstream("script.txt") << script;
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        close(fds[0]); // no one reads
        const int status = testing_support::InChild(
            [&] {
                signal(SIGPIPE, SIG_DFL); // as a shell starts a pipeline
                if (dup2(fds[1], STDOUT_FILENO) < 0 || dup2(fds[1], STDERR_FILENO) < 0) return 126;
                close(fds[1]);
                std::string program = DM_HEADLESS, console = "--console", consoleFile = "console.txt",
                            scriptFile = "script.txt";
                char* argv[] = {program.data(), console.data(), consoleFile.data(), scriptFile.data(),
                                nullptr};
                execv(argv[0], argv);
                return 127;
            },
            120);
        close(fds[1]);
        EXPECT_EQ(status, printed.status)
            << script << (status == testing_support::kChildKilled ? ": ended by a signal" : "");
        EXPECT_EQ(ReadWhole("console.txt"), printed.console) << script;
        for (const char* capture : {"shot.pgm", "shot.pal"})
            EXPECT_EQ(ReadWhole(capture), ReadWhole(printed.outDir / capture)) << script << ": " << capture;
    }
}

} // namespace
