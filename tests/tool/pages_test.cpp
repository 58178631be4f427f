// diskmag-tool pages (a review and a text as the viewer breaks them into pages) and the page
// breaks that check warns about, on copies of the small valid fixture.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <regex>
#include <string>
#include <utility>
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

const char* const kAlpha = "releases/01-alpha.txt";
const char* const kExpansion = "texts/212-expansion.txt";

// The alpha release's header, up to and with its line '---' (line 29), and a review text.
std::string AlphaWithText(const fs::path& dir, const std::vector<std::string>& text) {
    std::string file = ReadFile(dir / kAlpha);
    file.erase(file.find("---\n") + 4);
    for (const std::string& line : text)
        file += line + "\n";
    return file;
}

std::string Joined(const std::vector<std::string>& lines, bool finalNewline) {
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i)
        text += lines[i] + (i + 1 < lines.size() || finalNewline ? "\n" : "");
    return text;
}

// ---- pages ------------------------------------------------------------------------------------

// The alpha release, with a sound value and a docs value that its 39-byte lines cut (the docs
// cut parts the colour code {c3} from its argument): page 1 the data sheet, page 2 the review
// text and the trailer.
TEST(DiskmagToolPages, AReviewOfTwoPagesLineByLine) {
    TempDir temp;
    const fs::path dir = CopyFixture(temp);
    std::string alpha = ReadFile(dir / kAlpha);
    alpha.replace(alpha.find("sound: Sound Blaster, AdLib"), 27, "sound: Sound Blaster, AdLib, Roland MT-32");
    alpha.replace(alpha.find("docs: Manual in ALPHA.DOC"), 25, "docs: Manual in ALPHA.DOC, 40 pag{c3}es");
    WriteFile(dir / kAlpha, alpha);

    const std::string expected = "=== " + (dir / kAlpha).string() +
                                 ": record 0, the review of 'Alpha Quest' (30 lines, 2 pages of 22) ===\n"
                                 "--- page 1 of 2 (lines 1..22) ---\n"
                                 "Game Type     :Role Playing\n"
                                 "File Name     :ALPHAQ.ZIP\n"
                                 "Group         :ALPHA\n"
                                 "Date Released :09-14-93\n"
                                 "Distributed by:Café Soft\n"
                                 "Installed Size:4,200,000 bytes\n"
                                 "Zip Size      :1,500,000 bytes\n"
                                 "# of Disks    :3\n"
                                 "\n"
                                 "\n"
                                 "Installation  :\n"
                                 "Run INSTALL.EXE\n"
                                 "needs 560K free\n"
                                 "\n"
                                 "\n"
                                 "Sound :Sound Blaster, AdLib, Roland\n"
                                 "Video :VGA\n"
                                 "Docs  :Manual in ALPHA.DOC, 40 pag\n"
                                 "Cheats:None\n"
                                 "\n"
                                 "Game Score:19.0\n"
                                 "  [Bonus  :2   Penalty:1]\n"
                                 "--- page 2 of 2 (lines 23..30) ---\n"
                                 "The first heading\n"
                                 "A line with {braces} and ∙ dots.\n"
                                 "\n"
                                 "Über box ─┼─ and a font code\n"
                                 "0123456789012345678901234567890123456\n"
                                 "\n"
                                 "Review Time: 6 hours\n"
                                 "Reviewed By: Dana Rook\n";
    for (const char* id : {"1", "01"}) {
        SCOPED_TRACE(id);
        const ToolRun run = RunTool("pages " + dir.string() + " " + id);
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.output, expected);
    }
}

// A text of 56 source lines and a final line end: 57 display lines, pages 1..27, 28..54 and
// 55..57, the last of them the empty line after the final line end.
TEST(DiskmagToolPages, ATextOfThreePagesLineByLine) {
    std::vector<std::pair<std::string, std::string>> lines = {
        {"{f2}{c1}Expansion Notes", "Expansion Notes"},
        {"{c4}Café ∙ {{braces} ─┼─ Über", "Café ∙ {braces} ─┼─ Über"},
        {"{c1}Label:{c4}value", "Label:value"},
        {"", ""},
    };
    for (int k = 5; k <= 55; ++k)
        lines.push_back({"Line " + std::to_string(k), "Line " + std::to_string(k)});
    lines.push_back({"{f5}Signed, {c1}the Editor", "Signed, the Editor"});
    ASSERT_EQ(lines.size(), 56u);

    TempDir temp;
    const fs::path dir = CopyFixture(temp);
    std::string source;
    for (const auto& [text, shown] : lines)
        source += text + "\n";
    WriteFile(dir / kExpansion, source);

    std::string expected =
        "=== " + (dir / kExpansion).string() + ": text 212 (57 lines, 3 pages of 27) ===\n";
    for (size_t k = 1; k <= lines.size(); ++k) {
        if (k == 1) expected += "--- page 1 of 3 (lines 1..27) ---\n";
        if (k == 28) expected += "--- page 2 of 3 (lines 28..54) ---\n";
        if (k == 55) expected += "--- page 3 of 3 (lines 55..57) ---\n";
        expected += lines[k - 1].second + "\n";
    }
    expected += "\n"; // line 57
    const ToolRun run = RunTool("pages " + dir.string() + " 212");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.output, expected);
}

// Without ID: every review in record order, then the texts 200..212, each as it is alone.
TEST(DiskmagToolPages, WithoutIdEveryReviewThenEveryText) {
    const std::string dir = FIXTURE_DIR;
    const ToolRun all = RunTool("pages " + dir);
    EXPECT_EQ(all.exitCode, 0);
    std::string each;
    std::vector<std::string> ids = {"1", "2"};
    for (int id = 200; id <= 212; ++id)
        ids.push_back(std::to_string(id));
    for (const std::string& id : ids)
        each += RunTool("pages " + dir + " " + id).output;
    EXPECT_EQ(all.output, each);
    std::vector<std::string> headings;
    for (const std::string& line : Lines(all.output))
        if (line.rfind("=== ", 0) == 0) headings.push_back(line.substr(4, line.find(": ") - 4));
    ASSERT_EQ(headings.size(), 15u) << all.output;
    EXPECT_EQ(headings[0], dir + "/releases/01-alpha.txt");
    EXPECT_EQ(headings[1], dir + "/releases/02-beta.txt");
    EXPECT_EQ(headings[2], dir + "/texts/200-notes.txt");
    EXPECT_EQ(headings[14], dir + "/texts/212-expansion.txt");
}

// Bad usage is exit 2; a folder that is not an issue, an ID that names nothing and sources with
// errors are exit 1 with their messages, and no page.
TEST(DiskmagToolPages, BadArgumentsAndBrokenSources) {
    TempDir temp;
    const fs::path dir = CopyFixture(temp);
    const fs::path broken = temp.Path() / "broken";
    fs::copy(dir, broken, fs::copy_options::recursive);
    WriteFile(broken / kExpansion, "{f2}{c1}Head\n{4}Body\n");
    const std::string d = dir.string();
    const struct {
        std::string args;
        int exitCode;
        std::string message; // the whole output
    } cases[] = {
        {"pages", 2, "usage: diskmag-tool pages DIR [ID]\n"},
        {"pages " + d + " 1 2", 2, "usage: diskmag-tool pages DIR [ID]\n"},
        {"pages " + d + " one", 2,
         "pages: ID is a release file's number (the NN of releases/NN-name.txt) or a text id 200..255, not "
         "'one'\n"},
        {"pages " + d + " -1", 2,
         "pages: ID is a release file's number (the NN of releases/NN-name.txt) or a text id 200..255, not "
         "'-1'\n"},
        {"pages " + d + " 3", 1,
         d + ": no release file or text numbered 3 (the release files are 01..02; the texts 200..212)\n"},
        {"pages " + d + " 0", 1,
         d + ": no release file or text numbered 0 (the release files are 01..02; the texts 200..212)\n"},
        {"pages " + d + " 213", 1,
         d + ": no release file or text numbered 213 (the release files are 01..02; the texts 200..212)\n"},
        {"pages " + d + "/nothing 1", 1, d + "/nothing: error: the folder of issue sources is missing\n"},
        {"pages " + d + "/groups.txt", 1,
         d + "/groups.txt: error: this is a regular file, not a folder (the folder of issue sources goes "
             "here)\n"},
        {"pages " + broken.string() + " 1", 1, broken.string() + "/" + kExpansion + ":2:1: error: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        const ToolRun run = RunTool(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode);
        if (c.message.back() == '\n')
            EXPECT_EQ(run.output, c.message);
        else
            EXPECT_EQ(run.output.rfind(c.message, 0), 0u) << run.output;
        EXPECT_EQ(run.output.find("=== "), std::string::npos) << "a page shown:\n" << run.output;
    }
}

// ---- page breaks ------------------------------------------------------------------------------

// A text of `count` lines: a heading, then body lines "Body line k" (colour 4 from line 2 on),
// with the lines of `set` in their place.
std::vector<std::string> TextLines(int count, const std::map<int, std::string>& set) {
    std::vector<std::string> lines;
    for (int k = 1; k <= count; ++k) {
        const auto it = set.find(k);
        if (it != set.end())
            lines.push_back(it->second);
        else if (k == 1)
            lines.push_back("{f2}{c1}Breaks");
        else
            lines.push_back((k == 2 ? "{c4}" : "") + std::string("Body line ") + std::to_string(k));
    }
    return lines;
}

struct BreakCase {
    const char* name;
    const char* file; // kExpansion (pages of 27) or kAlpha (pages of 22 after the 22 data lines)
    std::vector<std::string> lines;
    bool finalNewline;
    std::vector<std::pair<int, std::string>> warnings; // the source line, the message
    std::pair<std::string, std::string> header{};      // a review's header line and its replacement
};

std::vector<BreakCase> BreakCases() {
    // A review text of `count` body lines (one paragraph) with the lines of `set` in their
    // place; its line k is the page's line 22 + k and the file's line 29 + k.
    const auto review = [](int count, const std::map<int, std::string>& set) {
        std::vector<std::string> lines;
        for (int k = 1; k <= count; ++k) {
            const auto it = set.find(k);
            lines.push_back(it != set.end() ? it->second : "Review line " + std::to_string(k));
        }
        return lines;
    };
    const std::string blank = "page 2 of 2 opens on a blank line";
    return {
        // A page that opens on a blank line.
        {"a blank line at the head of page 2", kExpansion, TextLines(40, {{28, ""}}), true, {{28, blank}}},
        {"a blank line at the foot of page 1", kExpansion, TextLines(40, {{27, ""}}), true, {}},
        {"a blank first line of the text", kExpansion, TextLines(40, {{1, ""}, {2, "{c4}Body"}}), true, {}},
        {"a blank line of codes alone at the head",
         kExpansion,
         TextLines(40, {{28, "{c4}{f5}"}}),
         true,
         {{28, blank}}},
        {"the empty line after the last line end alone on page 2",
         kExpansion,
         TextLines(27, {}),
         true,
         {{27, "page 2 of 2 holds only the empty line after the text's last line end (the file ends with a "
               "newline)"}}},
        {"27 lines without a final line end", kExpansion, TextLines(27, {}), false, {}},
        {"26 lines and a final line end", kExpansion, TextLines(26, {}), true, {}},
        // A heading alone at the foot: a line with no visible character in the body colour.
        {"a heading at the foot",
         kExpansion,
         TextLines(40, {{26, ""}, {27, "{c1}Heading"}, {28, "{c4}Body"}}),
         true,
         {{27, "a heading alone at the foot of page 1 of 2: what it heads starts on page 2"}}},
        {"a heading in red at the foot",
         kExpansion,
         TextLines(40, {{26, ""}, {27, "{c3}Heading"}, {28, "{c4}Body"}}),
         true,
         {{27, "a heading alone at the foot of page 1 of 2: what it heads starts on page 2"}}},
        {"a heading in the colour of the line above",
         kExpansion,
         TextLines(40, {{26, "{c1}"}, {27, "Heading"}, {28, "{c4}Body"}}),
         true,
         {{27, "a heading alone at the foot of page 1 of 2: what it heads starts on page 2"}}},
        {"a heading before a blank line at the head",
         kExpansion,
         TextLines(40, {{26, ""}, {27, "{c1}Heading"}, {28, ""}, {29, "{c4}Body"}}),
         true,
         {{28, blank}, {27, "a heading alone at the foot of page 1 of 2: what it heads starts on page 2"}}},
        {"a heading with its first line at the foot",
         kExpansion,
         TextLines(40, {{24, ""}, {25, "{c1}Heading"}, {26, "{c4}Body"}}),
         true,
         {}},
        {"a field line in two colours at the foot",
         kExpansion,
         TextLines(40, {{27, "{c1}Label:{c4}value"}}),
         true,
         {}},
        {"a heading at the foot of the last page",
         kExpansion,
         TextLines(54, {{53, ""}, {54, "{c1}Heading"}}),
         false,
         {}},
        {"a line in the reader's colour is body, not a heading",
         kExpansion,
         TextLines(40, {{1, "Plain title"}, {2, "Body line 2"}, {26, ""}, {27, "Plain"}}),
         true,
         {{27, "orphan: a paragraph's first line alone at the foot of page 1 of 2, the rest on page 2"}}},
        // Orphans and widows.
        {"an orphan",
         kExpansion,
         TextLines(40, {{26, ""}}),
         true,
         {{27, "orphan: a paragraph's first line alone at the foot of page 1 of 2, the rest on page 2"}}},
        {"a paragraph's first two lines at the foot", kExpansion, TextLines(40, {{25, ""}}), true, {}},
        {"a one-line paragraph at the foot",
         kExpansion,
         TextLines(40, {{26, ""}, {28, ""}}),
         true,
         {{28, blank}}},
        {"a widow",
         kExpansion,
         TextLines(40, {{29, ""}}),
         true,
         {{28, "widow: a paragraph's last line alone at the head of page 2 of 2, the rest on page 1"}}},
        {"a paragraph's last two lines at the head", kExpansion, TextLines(40, {{30, ""}}), true, {}},
        {"a two-line paragraph over the break",
         kExpansion,
         TextLines(40, {{26, ""}, {29, ""}}),
         true,
         {{27,
           "a two-line paragraph split over pages 1 and 2 of 2: its first line alone at the foot of page 1 "
           "(an orphan), its last alone at the head of page 2 (a widow)"}}},
        {"an orphan after its heading",
         kExpansion,
         TextLines(40, {{25, ""}, {26, "{c1}Heading"}, {27, "{c4}Body"}}),
         true,
         {{27, "orphan: a paragraph's first line alone at the foot of page 1 of 2, the rest on page 2"}}},
        // Reviews: pages of 22, the text from page 2 on, the trailer after it.
        {"a review text that starts with a blank line", kAlpha, review(5, {{1, ""}}), false, {{30, blank}}},
        {"a review text that fills page 2",
         kAlpha,
         review(22, {}),
         false,
         {{51, "page 3 of 3 opens on the empty line that the review page puts after the text, which ends at "
               "the foot of page 2"}}},
        {"a review text that leaves the trailer split",
         kAlpha,
         review(20, {}),
         false,
         {{49,
           "'Review Time' at the foot of page 2 of 3 and 'Reviewed By' alone at the head of page 3: the two "
           "lines the review page puts after the text are split"}}},
        {"the trailer split, without a review time (its line has only the label)",
         kAlpha,
         review(20, {}),
         false,
         {{49,
           "'Review Time' at the foot of page 2 of 3 and 'Reviewed By' alone at the head of page 3: the two "
           "lines the review page puts after the text are split"}},
         {"review-time: 6 hours", "review-time:"}},
        {"a review text that leaves the trailer's blank line at the foot", kAlpha, review(21, {}), false, {}},
        {"a review text of 19 lines: one page of text", kAlpha, review(19, {}), false, {}},
        {"an orphan in a review",
         kAlpha,
         review(24, {{21, ""}}),
         false,
         {{51, "orphan: a paragraph's first line alone at the foot of page 2 of 3, the rest on page 3"}}},
        {"a heading at the foot of a review page",
         kAlpha,
         review(24, {{21, ""}, {22, "{c1}Heading"}}),
         false,
         {{51, "a heading alone at the foot of page 2 of 3: what it heads starts on page 3"}}},
        {"a widow in a review",
         kAlpha,
         review(23, {}),
         false,
         {{52, "widow: a paragraph's last line alone at the head of page 3 of 3, the rest on page 2"}}},
    };
}

// Each rule fires where it should, at the source line concerned, and the near misses stay
// quiet; the warnings never fail check or pack.
TEST(DiskmagToolCheck, PageBreakWarnings) {
    for (const BreakCase& c : BreakCases()) {
        SCOPED_TRACE(c.name);
        TempDir temp;
        const fs::path dir = CopyFixture(temp);
        const std::string file = c.file;
        std::string source = file == kAlpha ? AlphaWithText(dir, c.lines) : Joined(c.lines, c.finalNewline);
        if (!c.header.first.empty()) {
            const size_t at = source.find(c.header.first + "\n");
            ASSERT_NE(at, std::string::npos) << c.header.first;
            source.replace(at, c.header.first.size(), c.header.second);
        }
        WriteFile(dir / file, source);
        std::vector<std::string> expected;
        for (const auto& [line, message] : c.warnings)
            expected.push_back((dir / file).string() + ":" + std::to_string(line) + ": warning: " + message);
        std::sort(expected.begin(), expected.end());
        for (const char* command : {"check", "pack"}) {
            SCOPED_TRACE(command);
            const std::string args =
                std::string(command) + " " + dir.string() +
                (command == std::string("pack") ? " " + (temp.Path() / "out").string() : "");
            const ToolRun run = RunTool(args);
            EXPECT_EQ(run.exitCode, 0) << run.output;
            std::vector<std::string> warnings;
            for (const std::string& line : Lines(run.output))
                if (line.find(": warning: ") != std::string::npos) warnings.push_back(line);
            std::sort(warnings.begin(), warnings.end());
            EXPECT_EQ(warnings, expected) << run.output;
        }
    }
}

} // namespace
