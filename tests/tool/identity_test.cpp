// issue.txt, the issue's identity, as diskmag-tool reads it: broken copies of the fixture's (each
// must name the place and the fault), the limits themselves accepted, and the names it gives the
// images of a pack and the generated C++ of embed-identity.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tool_support.h"

namespace fs = std::filesystem;

namespace {

using tool_test::CopyFixture;
using tool_test::Lines;
using tool_test::ReadFile;
using tool_test::RunTool;
using tool_test::TempDir;
using tool_test::ToolRun;
using tool_test::WriteFile;

// The fixture's issue.txt, line by line: two comment lines, then code (3), index, magazine,
// number, title (7), date, description, shots (10), closing-title and closing-date (12).
enum Line : size_t {
    kCode = 3,
    kIndex,
    kMagazine,
    kNumber,
    kTitle,
    kDate,
    kDescription,
    kShots,
    kClosingTitle,
    kClosingDate
};

// Replaces line `number` of the copy's issue.txt (nothing: removes it; 0: appends `text`).
void SetIssueLine(const fs::path& dir, size_t number, const std::string& text, bool remove = false) {
    std::vector<std::string> lines = Lines(ReadFile(dir / "issue.txt"));
    ASSERT_EQ(lines.size(), static_cast<size_t>(kClosingDate)) << "the fixture's issue.txt has changed";
    if (number == 0)
        lines.push_back(text);
    else if (remove)
        lines.erase(lines.begin() + static_cast<long>(number) - 1);
    else
        lines[number - 1] = text;
    std::string out;
    for (const std::string& l : lines)
        out += l + "\n";
    WriteFile(dir / "issue.txt", out);
}

// Whether the output has the line "<dir>/<where>: <kind>: ...<fragment>...".
bool HasMessage(const std::string& output, const fs::path& dir, const std::string& where, const char* kind,
                const std::string& fragment) {
    const std::string prefix = dir.string() + "/" + where + ": " + kind + ": ";
    for (const std::string& l : Lines(output))
        if (l.rfind(prefix, 0) == 0 && l.find(fragment) != std::string::npos) return true;
    return false;
}

struct BrokenIdentity {
    const char* name;
    size_t line; // the line replaced; 0: `text` appended
    std::string text;
    const char* where; // "issue.txt:LINE:COLUMN", or "issue.txt" for the file as a whole
    const char* fragment;
    bool remove = false; // the line removed instead
};

} // namespace

TEST(IssueIdentity, EachFaultNamesItsPlace) {
    const BrokenIdentity cases[] = {
        {"a lower-case code", kCode, "code: vok93-10", "issue.txt:3:7", "the lower-case letter 'v'"},
        {"a code with its extension", kCode, "code: VOK.DAT", "issue.txt:3:10", "the name before the dot"},
        {"a code with a path", kCode, "code: ISSUE/A", "issue.txt:3:12", "without a path ('/')"},
        {"a code of nine characters", kCode, "code: ABCDEFGHI", "issue.txt:3:15", "is 9 characters"},
        {"an index named like a device", kIndex, "index: NUL", "issue.txt:4:8", "the name of a DOS device"},
        {"an index with other punctuation", kIndex, "index: REZU$", "issue.txt:4:12",
         "not a character of these names"},
        {"invalid UTF-8 in the magazine", kMagazine, "magazine: V\xFFK", "issue.txt:5:12", "invalid UTF-8"},
        {"a number of 21 characters", kNumber, "number: " + std::string(21, '9'), "issue.txt:6:29",
         "longer than 20 characters"},
        {"a title of 41 characters", kTitle, "title: " + std::string(41, 't'), "issue.txt:7:48",
         "longer than 40 characters"},
        {"a tab in the title", kTitle, "title: VOK\t93", "issue.txt:7:11", "control character U+0009"},
        {"an empty description", kDescription, "description:   # none", "issue.txt:9:16",
         "'description' is empty"},
        {"shots beyond a byte", kShots, "shots: 256", "issue.txt:10:8", "at most 255 screen shots"},
        {"shots with a leading zero", kShots, "shots: 029", "issue.txt:10:8", "no leading zero"},
        {"shots that are no number", kShots, "shots: many", "issue.txt:10:8", "a whole number 0..255"},
        {"a closing title wider than the screen", kClosingTitle, "closing-title: " + std::string(81, 'x'),
         "issue.txt:11:96", "the line takes 81 columns; the screen has 80"},
        {"a closing date of more than 255 bytes", kClosingDate,
         "closing-date: x" +
             [] {
                 std::string s;
                 for (int i = 0; i < 64; ++i)
                     s += "{8}{7}";
                 return s;
             }(),
         "issue.txt:12:397", "at most 255 bytes, this one 257"},
        {"an unknown colour code", kClosingDate, "closing-date: {8}Oct {G}93", "issue.txt:12:22",
         "unknown colour code {G}"},
        {"a character without a code page 437 form", kClosingTitle, "closing-title: VOK €", "issue.txt:11:20",
         "'€' (U+20AC) has no code page 437 form"},
        {"an unknown key", 0, "colour: red", "issue.txt:13:1",
         "unknown key 'colour' (the keys are: code, index"},
        {"a key given twice", 0, "  title: Again", "issue.txt:13:3",
         "key 'title' given twice (first on line 7)"},
        {"a line without a colon", 0, "just words", "issue.txt:13:1", "expected 'key: value'"},
        {"a missing key", kDate, "", "issue.txt", "key 'date' is missing", true},
        {"no issue.txt", kCode, "", "issue.txt", "file is missing", true},
    };
    for (const BrokenIdentity& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir temp;
        const fs::path dir = CopyFixture(temp);
        if (std::string(c.fragment) == "file is missing")
            fs::remove(dir / "issue.txt");
        else
            SetIssueLine(dir, c.line, c.text, c.remove);
        const ToolRun run = RunTool("check " + dir.string());
        EXPECT_EQ(run.exitCode, 1) << run.output;
        EXPECT_TRUE(HasMessage(run.output, dir, c.where, "error", c.fragment))
            << "expected " << c.where << ": error: ..." << c.fragment << "\ngot:\n"
            << run.output;
        for (const std::string& message : tool_test::UnplacedMessages(run.output))
            ADD_FAILURE() << "a message without its line or the file's fault: " << message;
    }
}

// A closing line that does not say what the keys say is shown all the same: a warning.
TEST(IssueIdentity, ClosingLinesThatDoNotNameTheIssueAreWarnings) {
    const struct {
        size_t line;
        std::string text;
        const char* where;
        const char* fragment;
    } cases[] = {
        {kClosingTitle, "closing-title: {8}V{7}O{F}K", "issue.txt:11",
         "does not show the issue's number '93-10'"},
        {kClosingTitle, "closing-title: Issue 93-10", "issue.txt:11",
         "does not show the issue's magazine 'VOK'"},
        {kClosingDate, "closing-date: Released in the autumn", "issue.txt:12",
         "does not show the issue's date 'October 1993'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        TempDir temp;
        const fs::path dir = CopyFixture(temp);
        SetIssueLine(dir, c.line, c.text);
        const ToolRun run = RunTool("check " + dir.string());
        EXPECT_EQ(run.exitCode, 0) << run.output;
        EXPECT_TRUE(HasMessage(run.output, dir, c.where, "warning", c.fragment)) << run.output;
    }
}

// Each limit itself is accepted, and the index names the images of the pack.
TEST(IssueIdentity, LimitsThemselvesAreAcceptedAndTheIndexNamesTheImages) {
    TempDir temp;
    const fs::path dir = CopyFixture(temp);
    SetIssueLine(dir, kCode, "code: AZ09_-AZ     # eight characters");
    SetIssueLine(dir, kIndex, "index:A");
    SetIssueLine(dir, kMagazine, "magazine: M#" + std::string(18, 'm')); // a '#' not after a blank
    SetIssueLine(dir, kTitle, "title: " + std::string(38, 't') + "∙é");  // 40 characters, 42 bytes
    SetIssueLine(dir, kShots, "shots: 255");
    SetIssueLine(dir, kClosingTitle,
                 "closing-title: {8}VOK 93-10##" + std::string(69, 'x') + " # 80 columns");
    const ToolRun check = RunTool("check " + dir.string());
    EXPECT_EQ(check.exitCode, 0) << check.output;
    EXPECT_EQ(check.output.find(": error: "), std::string::npos) << check.output;

    const fs::path out = temp.Path() / "out";
    const ToolRun pack = RunTool("pack " + dir.string() + " " + out.string());
    ASSERT_EQ(pack.exitCode, 0) << pack.output;
    EXPECT_EQ(fs::file_size(out / "A.IDX"), 866u);
    EXPECT_EQ(fs::file_size(out / "A.TXT"), 420u);
    EXPECT_FALSE(fs::exists(out / "REZUDURU.IDX"));
    EXPECT_FALSE(fs::exists(out / "REZUDURU.TXT"));
    EXPECT_NE(pack.output.find("A.IDX             866 bytes  (2 records)"), std::string::npos) << pack.output;
    EXPECT_NE(pack.output.find("A.TXT             420 bytes  (7 lines)"), std::string::npos) << pack.output;

    // No shots at all: the menu items and the release that show some are errors then.
    SetIssueLine(dir, kShots, "shots: 0");
    const ToolRun none = RunTool("check " + dir.string());
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_NE(
        none.output.find("menus.txt:30:8: error: screen shot 28 is beyond the archive: the issue has none"),
        std::string::npos)
        << none.output;
    EXPECT_NE(none.output.find("releases/01-alpha.txt:28:13: error: screen shots 1..2 go beyond the archive"),
              std::string::npos)
        << none.output;
}

// embed-identity writes nothing for an issue.txt with errors; its C++ for a good one is compiled
// into tool_identity_tests (identity_embed_test.cpp).
TEST(IssueIdentity, EmbedIdentityWritesNothingForAFaultyFile) {
    TempDir temp;
    const fs::path dir = CopyFixture(temp);
    SetIssueLine(dir, kIndex, "index: REZUDURU.IDX");
    const fs::path cpp = temp.Path() / "identity.cpp";
    const ToolRun run = RunTool("embed-identity " + dir.string() + " " + cpp.string());
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_TRUE(HasMessage(run.output, dir, "issue.txt:4:16", "error", "the name before the dot"))
        << run.output;
    EXPECT_NE(run.output.find("nothing written"), std::string::npos) << run.output;
    EXPECT_FALSE(fs::exists(cpp));
}
