// Where the pack puts the texts: the store lines' texts in their places, every other one at the end
// of the first store with room; and an article added to the issue itself with one text file and
// one menu line.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tool_support.h"

namespace fs = std::filesystem;

namespace {

using tool_test::CopyFixture;
using tool_test::ReadFile;
using tool_test::RunTool;
using tool_test::TempDir;
using tool_test::ToolRun;
using tool_test::WarningsBesidesPageBreaks;
using tool_test::WriteFile;

// MENUS.BIN: six menus of 1,332 bytes, then a store and an entry number for each text 200..255.
constexpr size_t kMenuBytes = 1332, kPlaces = 6 * kMenuBytes;

struct Place {
    int store, position;
};

Place PlaceIn(const std::string& menus, int id) {
    const size_t at = kPlaces + 2 * static_cast<size_t>(id - 200);
    return {static_cast<unsigned char>(menus[at]), static_cast<unsigned char>(menus[at + 1])};
}

std::string Entry(const std::string& text) {
    const size_t size = text.size() + 2;
    return std::string{static_cast<char>(size & 0xFF), static_cast<char>(size >> 8)} + text;
}

// A text of 4,999 bytes (an entry of 5,001), and its source.
const std::string kLargeText = [] {
    std::string text;
    for (int i = 0; i < 113; ++i)
        text += std::string(42, 'w') + "\r\n";
    return text + std::string(25, 'w') + "\r\n";
}();
std::string LargeSource() {
    std::string source;
    for (int i = 0; i < 113; ++i)
        source += std::string(42, 'w') + "\n";
    return source + std::string(25, 'w') + "\n";
}

ToolRun Pack(const fs::path& dir, const fs::path& out) {
    return RunTool("pack " + dir.string() + " " + out.string());
}

// The fixture's stores hold 218 and 86 bytes: 13 more entries of 5,001 fill the first to 65,231,
// so a 14th goes to the second store, and a text that a store line puts in the second is there.
TEST(TextPlacement, TextsOffTheStoreLinesGoToTheFirstStoreWithRoom) {
    TempDir temp;
    const fs::path dir = CopyFixture(temp);
    ASSERT_EQ(Pack(dir, temp.Path() / "before").exitCode, 0);
    std::string items;
    for (int id = 213; id <= 227; ++id) {
        WriteFile(dir / ("texts/" + std::to_string(id) + "-large.txt"),
                  id == 227 ? "Small\n" : LargeSource());
        items += "  text " + std::to_string(id) + ": Text " + std::to_string(id) + "\n";
    }
    // Text 227 by a store line; the others in a menu 3 that the main menu enters.
    std::string menus = ReadFile(dir / "menus.txt") + "store 2: 227\n\nmenu 3 more: More\n" + items;
    menus.insert(menus.find("  options: Options"), "  submenu more: More\n");
    WriteFile(dir / "menus.txt", menus);

    const ToolRun check = RunTool("check " + dir.string());
    EXPECT_EQ(check.exitCode, 0) << check.output;
    EXPECT_EQ(WarningsBesidesPageBreaks(check.output), "");
    const fs::path out = temp.Path() / "after";
    const ToolRun run = Pack(dir, out);
    ASSERT_EQ(run.exitCode, 0) << run.output;

    std::string first = ReadFile(temp.Path() / "before/TEXTS1.BIN");
    std::string second = ReadFile(temp.Path() / "before/TEXTS2.BIN") + Entry("Small\r\n");
    for (int id = 213; id <= 225; ++id)
        first += Entry(kLargeText);
    second += Entry(kLargeText); // 226
    EXPECT_EQ(first.size(), 65231u);
    EXPECT_TRUE(ReadFile(out / "TEXTS1.BIN") == first);
    EXPECT_TRUE(ReadFile(out / "TEXTS2.BIN") == second);

    const std::string placed = ReadFile(out / "MENUS.BIN");
    for (int id = 213; id <= 225; ++id) {
        EXPECT_EQ(PlaceIn(placed, id).store, 1) << id;
        EXPECT_EQ(PlaceIn(placed, id).position, id - 213 + 7) << id;
    }
    EXPECT_EQ(PlaceIn(placed, 226).store, 2);
    EXPECT_EQ(PlaceIn(placed, 226).position, 9);
    EXPECT_EQ(PlaceIn(placed, 227).store, 2);
    EXPECT_EQ(PlaceIn(placed, 227).position, 8);
    EXPECT_EQ(PlaceIn(placed, 228).store, 0);
    EXPECT_NE(run.output.find("TEXTS2.BIN       5096 bytes  (texts 210 208 206 211 209 207 212 227 226)"),
              std::string::npos)
        << run.output;
}

// The issue's sources, with one article more: texts/213-letters.txt and its line in "General
// Notes". The check passes as it does for the issue, and the pack puts the article at the end of
// the first store and into the menu; every other byte stays.
TEST(NewArticle, OneTextFileAndOneMenuLine) {
    TempDir temp;
    const fs::path dir = temp.Path() / "issue";
    fs::copy(DM_ISSUE_SOURCES, dir, fs::copy_options::recursive);
    ASSERT_EQ(Pack(dir, temp.Path() / "before").exitCode, 0);

    WriteFile(dir / "texts/213-letters.txt", "{f2}{c1}Letters to the Editor\n{c4}Keep them coming.\n");
    std::string menus = ReadFile(dir / "menus.txt");
    const std::string after = "  text 203: Disclaimer\n";
    ASSERT_NE(menus.find(after), std::string::npos);
    menus.insert(menus.find(after) + after.size(), "  text 213: Letters to the Editor\n");
    WriteFile(dir / "menus.txt", menus);

    const ToolRun check = RunTool("check " + dir.string());
    EXPECT_EQ(check.exitCode, 0) << check.output;
    EXPECT_EQ(WarningsBesidesPageBreaks(check.output), "");
    EXPECT_NE(check.output.find("(36 releases, 14 texts)"), std::string::npos) << check.output;
    const fs::path out = temp.Path() / "after";
    const ToolRun run = Pack(dir, out);
    ASSERT_EQ(run.exitCode, 0) << run.output;

    const fs::path before = temp.Path() / "before";
    for (const char* image :
         {"REZUDURU.IDX", "REZUDURU.TXT", "TEXTS2.BIN", "GROUPS.BIN", "PRIORS.BIN", "TICKER.BIN"})
        EXPECT_TRUE(ReadFile(out / image) == ReadFile(before / image)) << image;
    const std::string article = "\xFB"
                                "2\xFA"
                                "1Letters to the Editor\r\n\xFA"
                                "4Keep them coming.\r\n";
    EXPECT_TRUE(ReadFile(out / "TEXTS1.BIN") == ReadFile(before / "TEXTS1.BIN") + Entry(article));

    // MENUS.BIN: menu 2 has a seventh item, text 213 the seventh entry of the first store.
    std::string expected = ReadFile(before / "MENUS.BIN");
    const size_t menu2 = kMenuBytes, item7 = menu2 + 42 + 6 * 43;
    expected[menu2 + 41] = 7;
    const std::string label = "Letters to the Editor";
    expected[item7] = static_cast<char>(label.size());
    expected.replace(item7 + 1, label.size(), label);
    expected[item7 + 41] = 4;
    expected[item7 + 42] = static_cast<char>(213);
    expected[kPlaces + 2 * 13] = 1;
    expected[kPlaces + 2 * 13 + 1] = 7;
    EXPECT_TRUE(ReadFile(out / "MENUS.BIN") == expected);
}

// The issue as it is: valid, and nothing in its menus, places or releases that the check would
// warn about (its page breaks are the texts' own matter).
TEST(NewArticle, TheIssueItselfChecksWithoutAWarning) {
    const ToolRun run = RunTool(std::string("check ") + DM_ISSUE_SOURCES);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(WarningsBesidesPageBreaks(run.output), "");
    EXPECT_NE(run.output.find("the sources are valid (36 releases, 13 texts)"), std::string::npos)
        << run.output;
}

} // namespace
