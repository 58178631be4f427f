// A screen shot added to the issue's menus as an editor adds one: the next GIF in shots/, 'shots:'
// in issue.txt raised by one, one line "shot N: Label" in a menu. The check takes it, the pack
// puts the item into the menu, the archive (as the build calls it) takes the picture as its last;
// and the menu line without the count raised is an error at that line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "../issue/new_shot.h"
#include "tool_support.h"

namespace fs = std::filesystem;

namespace {

using namespace tool_test;
using recipe_test::kNewShot;

const std::string kLabel = "Iron Lattice - Screen Shot 3";

// MENUS.BIN: menu m at 1,332 × (m − 1), its item count at 41, item i at 42 + 43 × (i − 1).
constexpr size_t kMenuBytes = 1332, kOtherReviews = 5;

std::string ShotName(int n) {
    char name[32];
    std::snprintf(name, sizeof name, "shot%02d.gif", n);
    return name;
}

// A copy of the issue's sources (dir), changed by the recipe: the new shot's GIF and the menu line
// after the last item of "Other Reviews"; with raiseCount, 'shots:' one more. Returns the number
// of the menu line in menus.txt.
size_t AddShot(const fs::path& dir, bool raiseCount) {
    fs::copy(DM_ISSUE_SOURCES, dir, fs::copy_options::recursive);
    WriteFile(dir / "shots" / ShotName(kNewShot), recipe_test::NewShotFile());
    if (raiseCount) {
        std::string issue = ReadFile(dir / "issue.txt");
        const std::string before = "\nshots: " + std::to_string(kNewShot - 1) + " ";
        const size_t at = issue.find(before);
        EXPECT_NE(at, std::string::npos) << "issue.txt gives no " << before;
        if (at != std::string::npos)
            issue.replace(at, before.size(), "\nshots: " + std::to_string(kNewShot) + " ");
        WriteFile(dir / "issue.txt", issue);
    }
    std::string menus = ReadFile(dir / "menus.txt");
    const std::string last = "  shot 29: Iron Lattice - Screen Shot 2\n";
    const size_t at = menus.find(last);
    EXPECT_NE(at, std::string::npos) << "menus.txt has no " << last;
    if (at == std::string::npos) return 0;
    const size_t end = at + last.size();
    menus.insert(end, "  shot " + std::to_string(kNewShot) + ": " + kLabel + "\n");
    WriteFile(dir / "menus.txt", menus);
    return static_cast<size_t>(std::count(menus.begin(), menus.begin() + static_cast<long>(end), '\n')) + 1;
}

// The files the build hands the archive: shots/shot01.gif .. for the count in issue.txt.
std::vector<fs::path> ShotFiles(const fs::path& dir, int count) {
    std::vector<fs::path> files;
    for (int n = 1; n <= count; ++n)
        files.push_back(dir / "shots" / ShotName(n));
    return files;
}

TEST(NewScreenShot, OneGifTheCountAndOneMenuLine) {
    TempDir temp;
    const fs::path dir = temp.Path() / "issue";
    AddShot(dir, true);
    ASSERT_EQ(
        RunTool("pack " + std::string(DM_ISSUE_SOURCES) + " " + (temp.Path() / "before").string()).exitCode,
        0);

    const ToolRun check = RunTool("check " + dir.string());
    EXPECT_EQ(check.exitCode, 0) << check.output;
    EXPECT_EQ(WarningsBesidesPageBreaks(check.output), "");

    // The pack changes "Other Reviews" alone: a ninth item, a screen shot, the new one.
    const fs::path out = temp.Path() / "after";
    const ToolRun pack = RunTool("pack " + dir.string() + " " + out.string());
    ASSERT_EQ(pack.exitCode, 0) << pack.output;
    const fs::path before = temp.Path() / "before";
    for (const char* image : {"REZUDURU.IDX", "REZUDURU.TXT", "TEXTS1.BIN", "TEXTS2.BIN", "GROUPS.BIN",
                              "PRIORS.BIN", "TICKER.BIN"})
        EXPECT_TRUE(ReadFile(out / image) == ReadFile(before / image)) << image;
    std::string expected = ReadFile(before / "MENUS.BIN");
    const size_t menu = kMenuBytes * (kOtherReviews - 1), item9 = menu + 42 + 8 * 43;
    ASSERT_EQ(expected[menu + 41], 8);
    expected[menu + 41] = 9;
    expected[item9] = static_cast<char>(kLabel.size());
    expected.replace(item9 + 1, kLabel.size(), kLabel);
    expected[item9 + 41] = 5; // a screen shot
    expected[item9 + 42] = static_cast<char>(kNewShot);
    EXPECT_TRUE(ReadFile(out / "MENUS.BIN") == expected);

    // The archive of the shots the build lists: 30 offsets, each where its file starts, the new
    // picture last.
    const std::vector<fs::path> shots = ShotFiles(dir, kNewShot);
    std::string args;
    for (const fs::path& shot : shots)
        args += " " + shot.string();
    const fs::path archive = temp.Path() / "SHOTS.DAT", offsets = temp.Path() / "shot_offsets.cpp";
    const ToolRun archived = RunTool("archive " + archive.string() + " " + offsets.string() + args);
    ASSERT_EQ(archived.exitCode, 0) << archived.output;
    std::string whole;
    std::vector<unsigned long> starts;
    for (const fs::path& shot : shots) {
        starts.push_back(whole.size());
        whole += ReadFile(shot);
    }
    EXPECT_TRUE(ReadFile(archive) == whole) << "the shots end to end";
    EXPECT_EQ(whole.substr(starts.back()), recipe_test::NewShotFile());

    const std::string cpp = ReadFile(offsets);
    EXPECT_NE(cpp.find("kScreenShotCount = 30;"), std::string::npos) << cpp;
    EXPECT_NE(cpp.find("ScreenShotOffsets[31] = {\n    0,\n"), std::string::npos) << cpp;
    std::vector<unsigned long> written;
    const std::regex offset("\n    ([0-9]+)u,");
    for (std::sregex_iterator it(cpp.begin(), cpp.end(), offset), end; it != end; ++it)
        written.push_back(std::stoul((*it)[1]));
    EXPECT_EQ(written, starts);
}

TEST(NewScreenShot, TheMenuLineWithoutTheCountRaisedIsAnErrorAtIt) {
    TempDir temp;
    const fs::path dir = temp.Path() / "issue";
    const size_t line = AddShot(dir, false);
    const ToolRun check = RunTool("check " + dir.string());
    EXPECT_NE(check.exitCode, 0) << check.output;
    std::vector<std::string> errors;
    for (const std::string& l : Lines(check.output))
        if (l.find(": error: ") != std::string::npos) errors.push_back(l);
    ASSERT_EQ(errors.size(), 1u) << check.output;
    const std::string at = (dir / "menus.txt").string() + ":" + std::to_string(line) + ":";
    EXPECT_EQ(errors[0].rfind(at, 0), 0u) << errors[0] << "\nnot at " << at;
    EXPECT_NE(errors[0].find("screen shot 30 is beyond the archive: it holds shots 1..29"), std::string::npos)
        << errors[0];
}

} // namespace
