// The magazine end to end, on the headless machine.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/issuedata.h"
#include "core/tables.h"
#include "harness.h"
#include "screen_check.h"

using namespace e2e;
namespace fs = std::filesystem;

namespace {

const std::string kDetection = "80486 CPU Detected (32 Bit Code Enabled)\n"
                               "No Expanded Memory Found\n"
                               "No Extended Memory Found\n"
                               "Mouse Detected\n"
                               "Screen Shots Are Off\n"
                               "\n"
                               "Initializing . . .\n";

const std::vector<std::string> kMainLabels = {"Reviews",         "Other Reviews",  "General Notes",
                                              "Expansion Notes", "Advertisements", "Group Scoring",
                                              "Options"};

MenuLayout MusicMenu() {
    return Layout("Music Selection Menu",
                  {"Sound Blaster (OR COMPATIBLE)", "Disney Sound Source", "PC Speaker", "No Music"});
}
MenuLayout MainMenu() {
    return Layout("Main Menu", kMainLabels);
}
MenuLayout GroupMenu() {
    std::vector<std::string> labels;
    for (uint8_t g = 1; g <= 10; ++g)
        labels.emplace_back(GroupDisplayName(g));
    labels.emplace_back("Other");
    return Layout("Reviews Sorted By Group", labels);
}

// From the music menu to the main menu by "No Music" (Up wraps to the last item); a key ends the
// title picture that follows.
const std::string kToMainMenu = "key Up\nkey Enter\nkey Space\n";
// The pointer out of the way (at the top edge it is not drawn), then a few polls so that the
// program has moved it before a capture.
const std::string kPointerAway = "mouse 0 0\nwait 20\n";

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

TEST(Lifecycle, EscAtTheMusicMenuEndsWithTheClosingLines) {
    const RunResult run = RunMagazine("key Esc\n");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.console, kDetection + ClosingTranscript());
    EXPECT_TRUE(run.RunDirEntries().empty());
    // The text screen left behind starts with the closing lines.
    const std::string closing = ClosingTranscript();
    EXPECT_EQ(run.standardOutput.find(closing.substr(0, closing.find('\n'))), 0u) << run.standardOutput;
}

// The lock another magazine in the run directory would hold.
int otherMagazine = -1;

TEST(Lifecycle, ASecondMagazineInTheSameDirectoryEndsBeforeItStarts) {
    const NativeOnly lock("the lock is the host's flock on the directory, which node's file system lacks");
    const RunResult run = RunMagazine("key Esc\n", {}, [](const fs::path& dir) {
        std::ofstream(dir / "REZUDURU.IDX") << "the other magazine's index";
        otherMagazine = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ASSERT_EQ(flock(otherMagazine, LOCK_EX | LOCK_NB), 0);
    });
    close(otherMagazine);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.standardError, "diskmag-headless: another diskmag is running in this directory\n");
    // Nothing shown, nothing written, the other one's files untouched.
    EXPECT_EQ(run.console, "");
    EXPECT_EQ(run.standardOutput, "");
    EXPECT_EQ(run.RunDirEntries(), std::vector<std::string>{"REZUDURU.IDX"});
    std::ifstream index(run.runDir / "REZUDURU.IDX");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(index), {}), "the other magazine's index");
}

// What the run writes (the issue files, a saved review, a capture) is a new file under its name:
// another name of an older file, outside the run directory, never sees the writes.
TEST(Lifecycle, WritesNeverGoThroughAHardLink) {
    const std::string script = kToMainMenu + kPointerAway +
                               "key Enter\nkey Enter\nkey Enter\nkey E\nshot linked.png\n"
                               "key Esc\nkey Esc\nkey Esc\nkey Esc\n";
    const RunResult run = RunMagazine(script, {}, [](const fs::path& runDir) {
        const fs::path outside = runDir.parent_path() / "outside";
        fs::create_directory(outside);
        const std::pair<const char*, fs::path> links[] = {
            {"index", runDir / "REZUDURU.IDX"},
            {"text", runDir / "REZUDURU.TXT"},
            {"review", runDir / "Ashes_of.REV"},
            {"shot", runDir.parent_path() / "out" / "linked.png"},
        };
        for (const auto& [name, link] : links) {
            std::ofstream(outside / name) << "planted " << name;
            fs::create_hard_link(outside / name, link);
        }
    });
    ASSERT_EQ(run.status, 0) << run.console << run.standardError;
    const fs::path outside = run.runDir.parent_path() / "outside";
    for (const char* name : {"index", "text", "review", "shot"})
        EXPECT_EQ(ReadFile(outside / name), std::string("planted ") + name) << name;
    // The run's own files are whole, each a file of its own.
    EXPECT_GT(fs::file_size(run.runDir / "Ashes_of.REV"), 1000u);
    EXPECT_EQ(fs::hard_link_count(run.runDir / "Ashes_of.REV"), 1u);
    EXPECT_EQ(ReadFile(run.outDir / "linked.png").substr(1, 3), "PNG");
    EXPECT_EQ(fs::hard_link_count(run.outDir / "linked.png"), 1u);
    // Nothing of the temporary names is left.
    for (const fs::path& dir : {run.runDir, run.outDir})
        for (const auto& e : fs::directory_iterator(dir))
            EXPECT_NE(e.path().filename().string().rfind(".~", 0), 0u) << e.path();
}

TEST(Lifecycle, NoMouse) {
    const RunResult run = RunMagazine("key Esc\n", {"--no-mouse"});
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.console.find("Extended Memory Found\nNo Mouse Detected\nScreen Shots Are Off\n"),
              std::string::npos)
        << run.console;
}

TEST(Lifecycle, ADirectoryNamedLikeTheArchiveTurnsScreenShotsOn) {
    const RunResult run =
        RunMagazine("key Esc\n", {}, [](const fs::path& dir) { fs::create_directory(dir / "VOK93-10.DAT"); });
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.console.find("Mouse Detected\nScreen Shots Are On\n\nInitializing . . .\n"),
              std::string::npos)
        << run.console;
    EXPECT_EQ(run.RunDirEntries(), std::vector<std::string>{"VOK93-10.DAT"});
}

TEST(Lifecycle, BreakInAMenuGivesTheReport) {
    const RunResult run = RunMagazine(kToMainMenu + "key Down\nbreak\n");
    EXPECT_EQ(run.status, 0);
    const std::string report = "^C\n"
                               "Our apologies, an error has occured.  Please contact a VOK member with the\n"
                               "following information: \n"
                               "\n"
                               "  Runtime Error : 255 [Unknown Error code] at 0:0\n"
                               "\n"
                               "Please also include a brief description of what the magazine was doing when\n"
                               "the error occured.\n"
                               "\n";
    EXPECT_EQ(run.console, kDetection + report);
    // The report leaves the issue files behind.
    auto left = run.RunDirEntries();
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"REZUDURU.IDX", "REZUDURU.TXT"}));
}

TEST(Lifecycle, BreakAtTheMusicMenuGivesTheReport) {
    const RunResult run = RunMagazine("break\n", {"--no-mouse"});
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.console.find("^C\nOur apologies"), std::string::npos) << run.console;
    EXPECT_NE(run.console.find("  Runtime Error : 255 [Unknown Error code] at 0:0\n"), std::string::npos);
}

TEST(Lifecycle, CloseInASubmenuIsTheOrderlyShutdown) {
    const RunResult run = RunMagazine(kToMainMenu + "key Enter\nclose\n");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.console, kDetection + ClosingTranscript());
    EXPECT_TRUE(run.RunDirEntries().empty());
}

TEST(Lifecycle, CloseAtTheMusicMenu) {
    const RunResult run = RunMagazine("close\n");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.console, kDetection + ClosingTranscript());
}

TEST(Lifecycle, ScriptUsedUpWhileWaiting) {
    const RunResult run = RunMagazine(kToMainMenu);
    EXPECT_EQ(run.status, 124);
}

TEST(MenuScreens, MusicMenuToThePixel) {
    const RunResult run = RunMagazine(kPointerAway + "dump music\nkey Esc\n");
    ASSERT_EQ(run.status, 0);
    const MenuLayout m = MusicMenu();
    EXPECT_EQ(m.X, 53);
    EXPECT_EQ(m.Y, 209);
    ExpectMenuScreen(run.Dump("music"), m, 1, "Quit");
}

TEST(MenuScreens, MainMenuAfterNoMusicToThePixel) {
    const RunResult run = RunMagazine(kToMainMenu + kPointerAway + "dump main\nkey Esc\n");
    ASSERT_EQ(run.status, 0);
    const MenuLayout m = MainMenu();
    EXPECT_EQ(m.X, 109);
    EXPECT_EQ(m.Y, 182);
    EXPECT_EQ(m.X + 15, 124);
    EXPECT_EQ(m.LabelY(1), 187);
    const Picture p = run.Dump("main");
    ExpectMenuScreen(p, m, 1, "Quit");
    // The marker covers x 116..120, y 192..196.
    EXPECT_EQ(p.At(117, 192), 5);
    EXPECT_EQ(p.At(116, 193), 5);
    EXPECT_EQ(p.At(120, 195), 1);
    EXPECT_EQ(p.At(119, 196), 1);
    for (int x = 115; x <= 121; ++x) {
        EXPECT_EQ(p.At(x, 191), 66) << x;
        EXPECT_EQ(p.At(x, 197), 66) << x;
    }
    for (int y = 191; y <= 197; ++y) {
        EXPECT_EQ(p.At(115, y), 66) << y;
        EXPECT_EQ(p.At(121, y), 66) << y;
    }
    // "Quit" covers x 8..44, y 449..468.
    EXPECT_EQ(p.At(8, 449), 65);
    EXPECT_EQ(p.At(44, 468), 67);
    EXPECT_EQ(p.At(45, 460), 68 + 460 / 15);
    EXPECT_EQ(p.At(20, 469), 68 + 469 / 15);
}

TEST(MenuScreens, ThePointerIsDrawnWhereTheDriverPutsIt) {
    // The driver position (320, 100) is the pointer position (175, 240).
    const RunResult run = RunMagazine("mouse 320 100\ndump pointer\nkey Esc\n");
    ASSERT_EQ(run.status, 0);
    const Picture p = run.Dump("pointer");
    const char* rows[] = {"....##....", "##..##..##", "##......##", "...####...", "..######..",
                          ".########.", ".########.", ".########.", "..######..", "...####..."};
    for (int i = 0; i < 10; ++i)
        for (int j = 0; j < 10; ++j)
            EXPECT_EQ(p.At(175 + j, 240 + i) == 33, rows[i][j] == '#')
                << "pointer row " << i << " column " << j;
}

TEST(Navigation, KeysMoveAndWrap) {
    const struct {
        const char* key;
        int marked;
    } steps[] = {
        {"Down", 2},     {"Down", 3},     {"Up", 2},  {"Up", 1},   {"Up", 7}, {"Down", 1},  {"Tab", 2},
        {"ShiftTab", 1}, {"ShiftTab", 7}, {"Tab", 1}, {"Left", 1}, {"m", 1},  {"Right", 1}, {"PgDn", 1},
    };
    std::string script = kToMainMenu + kPointerAway;
    for (size_t i = 0; i < std::size(steps); ++i)
        script += std::string("key ") + steps[i].key + "\ndump step" + std::to_string(i) + "\n";
    script += "key Esc\n";
    const RunResult run = RunMagazine(script);
    ASSERT_EQ(run.status, 0);
    const MenuLayout m = MainMenu();
    for (size_t i = 0; i < std::size(steps); ++i) {
        const Picture p = run.Dump("step" + std::to_string(i));
        EXPECT_EQ(MarkedItem(p, m), steps[i].marked) << "after step " << i << " (" << steps[i].key << ")";
    }
    // The last screen, to the pixel.
    ExpectMenuScreen(run.Dump("step" + std::to_string(std::size(steps) - 1)), m, 1, "Quit");
}

TEST(Navigation, EnterAndEscAtEachDepth) {
    const std::string script = kToMainMenu + kPointerAway +
                               "key Enter\n" // Reviews: sorted by group (depth 1)
                               "dump groups\n"
                               "key Down 2\n"
                               "key Enter\n" // the third group's releases (depth 2)
                               "dump releases\n"
                               "key Esc\n" // back to the groups, the third still selected
                               "dump groups-again\n"
                               "key Esc\n" // back to the main menu, Reviews selected
                               "dump main-again\n"
                               "key Esc\n"; // quit
    const RunResult run = RunMagazine(script);
    ASSERT_EQ(run.status, 0);
    EXPECT_EQ(run.console, kDetection + ClosingTranscript());

    ExpectMenuScreen(run.Dump("groups"), GroupMenu(), 1, "Back");
    // A group's release list (its contents are checked by the issue tests), and "Back".
    const Picture releases = run.Dump("releases");
    ExpectButton(releases, 10, 450, "Back", 1, "exit");
    ExpectMenuScreen(run.Dump("groups-again"), GroupMenu(), 3, "Back");
    ExpectMenuScreen(run.Dump("main-again"), MainMenu(), 1, "Quit");
}

TEST(Navigation, EscInASecondSubmenuReturnsToItsParent) {
    // Main menu, "General Notes" (item 3), then Esc: the main menu with item 3 still selected.
    const RunResult run = RunMagazine(kToMainMenu + kPointerAway +
                                      "key Down 2\nkey Enter\ndump notes\nkey Esc\ndump main\nkey Esc\n");
    ASSERT_EQ(run.status, 0);
    ExpectMenuScreen(
        run.Dump("notes"),
        Layout("General Notes", {"Notes from the Editor", "Programmer's Note", "Warez in this Issue",
                                 "Vok Review Policy", "Vok Scoring System", "Disclaimer"}),
        1, "Back");
    ExpectMenuScreen(run.Dump("main"), MainMenu(), 3, "Quit");
}

TEST(Navigation, ClicksEnterAndBackRemembersTheSelection) {
    const MenuLayout main = MainMenu();
    // "General Notes", the third item: its area spans y 226..243.
    const std::string script = kToMainMenu + "point 150 232\nclick\n" + kPointerAway +
                               "dump notes\n"
                               "point 20 458\nclick\n" +
                               kPointerAway +
                               "dump main\n"
                               "point 20 458\nclick\n"
                               // The keyboard poll in the pass that takes the click must not
                               // find the script used up.
                               "wait 100\n";
    const RunResult run = RunMagazine(script);
    ASSERT_EQ(run.status, 0);
    EXPECT_EQ(run.console, kDetection + ClosingTranscript());
    ExpectMenuScreen(
        run.Dump("notes"),
        Layout("General Notes", {"Notes from the Editor", "Programmer's Note", "Warez in this Issue",
                                 "Vok Review Policy", "Vok Scoring System", "Disclaimer"}),
        1, "Back");
    ExpectMenuScreen(run.Dump("main"), main, 3, "Quit");
}

TEST(Navigation, AClickOnAMusicChoiceLandsOnTheMainMenu) {
    // "No Music", the fourth item of the music menu (y 209 + 54 + 8 .. 209 + 72 + 7).
    const RunResult run =
        RunMagazine("point 100 280\nclick\nkey Space\n" + kPointerAway + "dump main\nkey Esc\n");
    ASSERT_EQ(run.status, 0);
    ExpectMenuScreen(run.Dump("main"), MainMenu(), 1, "Quit");
}

TEST(Navigation, AClickOutsideEveryAreaDoesNothing) {
    const RunResult run =
        RunMagazine(kToMainMenu + "point 300 100\nclick\n" + kPointerAway + "dump main\nkey Esc\n");
    ASSERT_EQ(run.status, 0);
    ExpectMenuScreen(run.Dump("main"), MainMenu(), 1, "Quit");
}
