// diskmag: the magazine in a window.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/window_icon.h"
#include "embedded/builtin.h"
#include "embedded/issueidentity.h"
#include "frame/program.h"
#include "music/music.h"
#include "platform/console.h"
#include "platform/display.h"
#include "platform/dosfile.h"
#include "platform/halt.h"
#include "platform/rundir.h"
#include "platform/sdl/window.h"
#include "shots/shots.h"

namespace {

constexpr const char* kUsage = "usage: diskmag [--integer-scale] [--private] [--help] [--version]\n";

// What the manual page says of the options and keys, in short, after the line that names the issue.
std::string HelpLine() {
    return "Reads issue " + std::string(kIssueNumber) + " of the " + std::string(kIssueMagazine) +
           " disk magazine in a window. The magazine writes its two issue\n";
}
constexpr const char* kHelp =
    "files into the current directory and erases them when the reader quits.\n"
    "\n"
    "Options:\n"
    "  --integer-scale  the largest picture of whole multiples that fits the window (near 4:3)\n"
    "  --private        run in a fresh directory of its own (as the desktop entry does); saved\n"
    "                   reviews and F12 pictures are moved to the documents folder at the end\n"
    "  --help           print this and exit\n"
    "  --version        print the version and exit\n"
    "\n"
    "Keys:\n"
    "  Up, Down, Tab, Shift+Tab  move the selection in a menu (it wraps)\n"
    "  Enter                     choose the selected item\n"
    "  Esc                       back one menu; at the top, quit\n"
    "  PgUp, PgDn, Up, Down      page through a review, an article or a chart\n"
    "  Esc, Q                    leave a review, an article or a chart\n"
    "  E                         save the review on screen as a .REV text file\n"
    "  S, Del                    show the release's screen shots\n"
    "  M + - S T 1 2             on the options screen: music, volume, sort order, colours\n"
    "  Alt+Enter                 full screen on or off\n"
    "  F12                       save PNG pictures of the screen in the current directory\n"
    "  Ctrl+Break, Ctrl+C        stop the magazine as DOS did, with its error report\n"
    "The mouse works in every menu and viewer; closing the window quits.\n";

// Writes a line on the text screen the program left, after the program's end: the console still
// answers a break, which now has no program to end and only cuts the line short.
void WriteFinalLine(const std::string& line) {
    if (pc::Display().kind != pc::DisplayKind::Text) return;
    pc::SetConsoleAttr(7);
    try {
        for (char c : line)
            pc::ConsoleWrite(static_cast<uint8_t>(c));
        pc::ConsoleLineEnd();
    } catch (const pc::ProgramExit&) {
    }
}

std::string CurrentDirectory() {
    char here[4096];
    return getcwd(here, sizeof here) != nullptr ? here : ".";
}

// A private run's end: the reader's saved reviews and pictures go to the documents folder, the
// rest goes with the directory (after an error report too). A saved file that cannot be moved
// keeps the directory, which the final screen and standard error then name.
void EndPrivateRun(const std::string& runDirectory) {
    const std::string saved = pc::SavedFilesDirectory();
    const pc::SavedFilesMove result = pc::MoveSavedFiles(runDirectory, saved);
    if (!result.moved.empty()) WriteFinalLine("Saved files: " + saved);
    if (!result.left.empty()) {
        WriteFinalLine("Saved files kept in: " + runDirectory);
        std::fprintf(stderr, "diskmag: %zu saved file(s) could not be moved to %s; they are kept in %s\n",
                     result.left.size(),
                     saved.empty() ? "a documents folder (there is no home)" : saved.c_str(),
                     runDirectory.c_str());
        return;
    }
    if (chdir("/") == 0) pc::RemoveRunDirectory(runDirectory);
}

// What private runs that never reached their end (killed, crashed, a power cut) left behind.
void RecoverEarlierRuns() {
    const std::string saved = pc::SavedFilesDirectory();
    const pc::RecoveredRuns found = pc::RecoverAbandonedRuns(saved);
    if (found.directories == 0) return;
    std::string line = "diskmag: cleared " + std::to_string(found.directories) + " private run director" +
                       (found.directories == 1 ? "y" : "ies") + " left by a magazine that did not end";
    if (!found.moved.empty())
        line += "; " + std::to_string(found.moved.size()) + " saved file" +
                (found.moved.size() == 1 ? "" : "s") + " moved to " + saved;
    for (const std::string& dir : found.kept)
        line += "; saved files kept in " + dir;
    std::fprintf(stderr, "%s\n", line.c_str());
}

} // namespace

int main(int argc, char** argv) {
    // Before anything is written: a signal from here on ends the program in order.
    pc::sdl::HandleSignals();
    pc::sdl::Options options;
    bool privateRun = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--integer-scale") == 0) {
            options.integerScale = true;
        } else if (std::strcmp(argv[i], "--private") == 0) {
            privateRun = true;
        } else if (std::strcmp(argv[i], "--help") == 0) {
            std::fputs(kUsage, stdout);
            std::fputs(HelpLine().c_str(), stdout);
            std::fputs(kHelp, stdout);
            return 0;
        } else if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("diskmag %s\n", DM_VERSION);
            return 0;
        } else {
            std::fprintf(stderr, "diskmag: unknown option %s (%s)\n", argv[i], "see diskmag --help");
            std::fputs(kUsage, stderr);
            return 2;
        }
    }
    // A private run (the desktop entry's): a fresh directory of its own, so that the issue files
    // never land in the reader's folders; the side files come from where the magazine was
    // started when they are there, else from the installed data directory.
    std::string runDirectory;
    std::string sideFiles = pc::DataDirectoryBesideExecutable();
    if (privateRun) {
        if (pc::FindFirst(kArchiveFileName.data()) == pc::kDosOk ||
            pc::FindFirst(kModuleFileName.data()) == pc::kDosOk)
            sideFiles = CurrentDirectory();
        RecoverEarlierRuns();
        runDirectory = pc::MakePrivateRunDirectory();
        if (runDirectory.empty() || chdir(runDirectory.c_str()) != 0) {
            std::fprintf(stderr, "diskmag: cannot make a private run directory\n");
            return 1;
        }
    }
    // An installed magazine finds its side files in the data directory beside its executable
    // when the current directory has none. quirk(append-data-directory)
    pc::SetAppendDirectory(sideFiles);
    // One magazine per directory, before the window opens: a second one would rewrite and erase
    // the first one's files. quirk(one-magazine-per-directory)
    if (!pc::LockCurrentDirectory()) {
        std::fprintf(stderr, "diskmag: another diskmag is running in this directory\n");
        return 1;
    }
    // Font 1 is the adapter's own character set, which the text screens show.
    pc::SetAdapterFont(kFontData);
    options.title = std::string(kIssueTitle) + " - diskmag";
    options.iconRgba = kWindowIconRgba;
    options.iconSize = kWindowIconSize;
    std::string error;
    if (!pc::sdl::Open(options, error)) {
        std::fprintf(stderr, "diskmag: %s\n", error.c_str());
        return 1;
    }
    const int code = pc::RunProgram(ProgramBody, ProgramOnClose);
    const bool reported = pc::ExitHookRan();
    // The issue files could not be written where the magazine was started (a desktop launch in a
    // folder of the system, say): say where, and what runs elsewhere.
    if (reported && !privateRun && access(".", W_OK) != 0)
        std::fprintf(stderr,
                     "diskmag: cannot write the issue files in %s; diskmag --private runs in a directory of "
                     "its own\n",
                     CurrentDirectory().c_str());
    if (privateRun) EndPrivateRun(runDirectory);
    // Without a terminal to print it on, the window keeps the final text screen: a private run's
    // always, another's when it is an error report.
    // quirk(report-held-without-terminal)
    if ((privateRun || reported) && !isatty(STDOUT_FILENO)) pc::sdl::HoldFinalScreen();
    pc::sdl::Close();
    return code;
}
