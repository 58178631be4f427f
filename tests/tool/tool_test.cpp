// diskmag-tool run as editors run it: on a small valid fixture (packed and compared byte for byte
// with images built here) and on broken copies of it (each must name the place and the fault).
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "fixture_menus.h"
#include "tool_support.h"

namespace fs = std::filesystem;

namespace {

using tool_test::CopyFixture;
using tool_test::FixtureMenu;
using tool_test::kFixtureMenuTree;
using tool_test::Lines;
using tool_test::ReadFile;
using tool_test::RunTool;
using tool_test::TempDir;
using tool_test::ToolRun;
using tool_test::WriteFile;

// Whether the tool's output has the message line "<dir>/<where>: error: ...<fragment>...".
bool HasError(const std::string& output, const fs::path& dir, const std::string& where,
              const std::string& fragment) {
    const std::string prefix = dir.string() + "/" + where + ": error: ";
    for (const std::string& l : Lines(output))
        if (l.rfind(prefix, 0) == 0 && l.find(fragment) != std::string::npos) return true;
    return false;
}

// A check of dir that passes when where is null, and otherwise fails with that error.
void ExpectCheckResult(const fs::path& dir, const char* where, const std::string& fragment) {
    const ToolRun run = RunTool("check " + dir.string());
    for (const std::string& message : tool_test::UnplacedMessages(run.output))
        ADD_FAILURE() << "a message without its line or the file's fault: " << message;
    if (!where) {
        EXPECT_EQ(run.exitCode, 0) << run.output;
        return;
    }
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_TRUE(HasError(run.output, dir, where, fragment))
        << "expected " << where << ": error: ..." << fragment << "\ngot:\n"
        << run.output;
}

// Replaces line `number` (1-based) of a file; an empty replacement list deletes it.
void SetLine(const fs::path& file, size_t number, const std::vector<std::string>& replacement) {
    std::vector<std::string> lines = Lines(ReadFile(file));
    ASSERT_LE(number, lines.size()) << file;
    lines.erase(lines.begin() + static_cast<long>(number) - 1);
    lines.insert(lines.begin() + static_cast<long>(number) - 1, replacement.begin(), replacement.end());
    std::string text;
    for (const std::string& l : lines)
        text += l + "\n";
    WriteFile(file, text);
}

void Replace(const fs::path& file, const std::string& from, const std::string& to) {
    std::string text = ReadFile(file);
    const size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from << " in " << file;
    text.replace(at, from.size(), to);
    WriteFile(file, text);
}

// ---- the expected images, built field by field -----------------------------------------------

struct Record {
    std::string bytes = std::string(433, '\0');
    Record& U8(size_t offset, unsigned value) {
        bytes[offset] = static_cast<char>(value);
        return *this;
    }
    Record& I32(size_t offset, uint32_t value) {
        for (int i = 0; i < 4; ++i)
            bytes[offset + i] = static_cast<char>(value >> (8 * i));
        return *this;
    }
    Record& Str(size_t offset, size_t capacity, const std::string& s) {
        EXPECT_LE(s.size(), capacity);
        bytes[offset] = static_cast<char>(s.size());
        std::memcpy(&bytes[offset + 1], s.data(), s.size());
        return *this;
    }
};

std::string Fixed60(const std::string& line) {
    std::string fixed(60, '\0');
    std::memcpy(fixed.data(), line.data(), line.size());
    return fixed;
}

std::string LengthPrefixed(const std::string& s, size_t capacity) {
    std::string out(capacity + 1, '\0');
    out[0] = static_cast<char>(s.size());
    std::memcpy(&out[1], s.data(), s.size());
    return out;
}

std::string Entry(const std::string& text) {
    const size_t size = text.size() + 2;
    return std::string{static_cast<char>(size & 0xFF), static_cast<char>(size >> 8)} + text;
}

std::string LE32(uint32_t v) {
    std::string out(4, '\0');
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<char>(v >> (8 * i));
    return out;
}

std::string LEDouble(double d) {
    uint64_t bits;
    std::memcpy(&bits, &d, 8);
    std::string out(8, '\0');
    for (int i = 0; i < 8; ++i)
        out[i] = static_cast<char>(bits >> (8 * i));
    return out;
}

std::string ExpectedIndex() {
    Record alpha;
    alpha.I32(0, 0)
        .U8(4, 1)
        .U8(5, 2)
        .Str(6, 35, "Alpha Quest")
        .Str(42, 29, "ALPHAQ.ZIP")
        .U8(72, 3)
        .Str(73, 10, "")
        .Str(84, 30, "Caf\x82 Soft")
        .Str(115, 8, "09-14-93")
        .I32(124, 4200000)
        .I32(128, 1500000)
        .Str(132, 35, "")
        .Str(168, 40, "Sound Blaster, AdLib")
        .Str(209, 40, "VGA")
        .U8(250, 7)
        .U8(251, 1)
        .U8(252, 5)
        .Str(253, 29, "Run INSTALL.EXE")
        .Str(283, 29, "needs 560K free")
        .Str(313, 10, "6 hours")
        .Str(324, 40, "Manual in ALPHA.DOC")
        .Str(365, 40, "None")
        .Str(406, 20, "Dana Rook")
        .U8(427, 8)
        .U8(428, 7)
        .U8(429, 6)
        .U8(430, 9)
        .U8(431, 2)
        .U8(432, 1);
    Record beta;
    beta.I32(0, 5)
        .U8(4, 0)
        .U8(5, 0)
        .Str(6, 35, "Beta: The Toy")
        .Str(42, 29, "BETA.ZIP")
        .U8(72, 1)
        .Str(73, 10, "SOLO")
        .Str(84, 30, "Nobody")
        .Str(115, 8, "02-29-92")
        .I32(124, 0)
        .I32(128, 250000)
        .Str(132, 35, "Fractal Toy")
        .Str(168, 40, "None")
        .Str(209, 40, "EGA")
        .U8(250, 0)
        .U8(251, 0)
        .U8(252, 2)
        .Str(253, 29, "")
        .Str(283, 29, "")
        .Str(313, 10, "1 hour")
        .Str(324, 40, "")
        .Str(365, 40, "")
        .Str(406, 20, "Tobias Quill")
        .U8(427, 0)
        .U8(428, 0)
        .U8(429, 0)
        .U8(430, 0)
        .U8(431, 0)
        .U8(432, 10);
    return alpha.bytes + beta.bytes;
}

std::string ExpectedText() {
    const char* const lines[] = {
        "\xFA"
        "1The first heading",
        "A line with {braces} and \xF9 dots.",
        "",
        "\x9A"
        "ber box \xC4\xC5\xC4 and a \xFB"
        "5font code",
        "0123456789012345678901234567890123456",
        "A short description.", // trailing spaces dropped
        "Second line.",
    };
    std::string out;
    for (const char* line : lines)
        out += Fixed60(line);
    return out;
}

std::string TextOf(int id) {
    switch (id) {
    case 200:
        return "\xFB"
               "2\xFA"
               "1Notes\r\n\xFA"
               "4Hello, reader.\r\n";
    case 201:
        return "\xFB"
               "2\xFA"
               "1List\r\n\xFA"
               "1ALPHA - Alpha Crew\r\n\xFA"
               "4Alpha Quest   09-14-93\r\n\xFA"
               "1SOLO - no group\r\n\xFA"
               "4Beta: The Toy   02-29-92\r\n";
    case 202:
        return "Programmer\r\n";
    case 203:
        return "Disclaimer \xC4 none\r\n";
    case 204:
        return "Policy\r\n\r\n";
    case 205:
        return "Scores without a final line end";
    case 206:
        return "Half 1\r\n";
    case 207:
        return "Half 2\r\n";
    case 208:
        return "Quill 1\r\n";
    case 209:
        return "Quill 2\r\n\r\nend\r\n";
    case 210:
        return "Vell 1\r\n";
    case 211:
        return "Vell 2\r\n";
    case 212:
        return "\xFB"
               "2\xFA"
               "1Expansion\r\n";
    }
    return "";
}

std::string ExpectedGroups() {
    const char* const rows[11][2] = {
        {"OTHER", "Other"},
        {"ALPHA", "Alpha Crew"},
        {"B\"Q", "Back\\Slash \"Q\"?"},
        {"CAF\x90", "Caf\x82 Crew"},
        {"D4", "Delta"},
        {"E5", "Echo"},
        {"F6", "Foxtrot"},
        {"G7", "Golf"},
        {"H8", "Hotel"},
        {"I9", "India"},
        {"J10", "Juliett Twenty-One Ch"},
    };
    std::string out;
    for (const auto& row : rows)
        out += LengthPrefixed(row[0], 35) + LengthPrefixed(row[1], 35);
    return out;
}

std::string ExpectedPriors() {
    const uint32_t meggage[10] = {123456789, 0, 1, 4, 5, 6, 7, 8, 9, 2147483647};
    const double score[10] = {10.1, 0, -3.5, 4, 5.5, 6.25, 0.1, 8, 9, 1000.9};
    std::string out;
    for (uint32_t m : meggage)
        out += LE32(m);
    for (double s : score)
        out += LEDouble(s);
    return out;
}

// MENUS.BIN of the fixture: menus 1..6 of 1,332 bytes (a title of capacity 40, the item count,
// 30 items of a label of capacity 40, the kind and the argument), then the store and the entry
// number of each text id 200..255.
std::string ExpectedMenus() {
    std::string out(6 * 1332 + 56 * 2, '\0');
    for (const FixtureMenu& m : kFixtureMenuTree) {
        const size_t at = static_cast<size_t>(m.number - 1) * 1332;
        out.replace(at, 41, LengthPrefixed(m.title, 40));
        out[at + 41] = static_cast<char>(m.items.size());
        for (size_t i = 0; i < m.items.size(); ++i) {
            const size_t item = at + 42 + i * 43;
            out.replace(item, 41, LengthPrefixed(m.items[i].label, 40));
            out[item + 41] = static_cast<char>(m.items[i].kind);
            out[item + 42] = static_cast<char>(m.items[i].argument);
        }
    }
    const int stores[2][7] = {{200, 202, 201, 204, 205, 203}, {210, 208, 206, 211, 209, 207, 212}};
    for (int s = 0; s < 2; ++s)
        for (int k = 0; k < 7 && stores[s][k]; ++k) {
            out[6 * 1332 + 2 * (stores[s][k] - 200)] = static_cast<char>(s + 1);
            out[6 * 1332 + 2 * (stores[s][k] - 200) + 1] = static_cast<char>(k + 1);
        }
    return out;
}

std::string ExpectedTicker() {
    std::string one = "FIXTURE BBS \xF9 {c1} is no code here \xF9 (555) 010-0000 \xF9 ";
    return one + one + one;
}

// Byte-for-byte comparison that names the first differing offset.
void ExpectSameBytes(const std::string& name, const std::string& actual, const std::string& expected) {
    EXPECT_EQ(actual.size(), expected.size()) << name;
    const size_t n = std::min(actual.size(), expected.size());
    for (size_t i = 0; i < n; ++i)
        if (actual[i] != expected[i]) {
            ADD_FAILURE() << name << ": first difference at byte " << i << ": "
                          << int(static_cast<unsigned char>(actual[i])) << " instead of "
                          << int(static_cast<unsigned char>(expected[i]));
            return;
        }
}

TEST(DiskmagToolPack, ValidFixtureGivesExactImages) {
    TempDir temp;
    const fs::path out = temp.Path() / "out";
    const ToolRun run = RunTool(std::string("pack ") + FIXTURE_DIR + " " + out.string());
    ASSERT_EQ(run.exitCode, 0) << run.output;

    ExpectSameBytes("REZUDURU.IDX", ReadFile(out / "REZUDURU.IDX"), ExpectedIndex());
    ExpectSameBytes("REZUDURU.TXT", ReadFile(out / "REZUDURU.TXT"), ExpectedText());
    std::string first, second;
    for (int id : {200, 202, 201, 204, 205, 203})
        first += Entry(TextOf(id));
    for (int id : {210, 208, 206, 211, 209, 207, 212})
        second += Entry(TextOf(id));
    ExpectSameBytes("TEXTS1.BIN", ReadFile(out / "TEXTS1.BIN"), first);
    ExpectSameBytes("TEXTS2.BIN", ReadFile(out / "TEXTS2.BIN"), second);
    ExpectSameBytes("GROUPS.BIN", ReadFile(out / "GROUPS.BIN"), ExpectedGroups());
    ExpectSameBytes("PRIORS.BIN", ReadFile(out / "PRIORS.BIN"), ExpectedPriors());
    ExpectSameBytes("MENUS.BIN", ReadFile(out / "MENUS.BIN"), ExpectedMenus());
    ExpectSameBytes("TICKER.BIN", ReadFile(out / "TICKER.BIN"), ExpectedTicker());
}

TEST(DiskmagToolPack, InventoryCountsTextsGroupsAndTypes) {
    TempDir temp;
    const ToolRun run = RunTool(std::string("pack ") + FIXTURE_DIR + " " + (temp.Path() / "out").string());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const char* const expected[] = {
        "REZUDURU.IDX      866 bytes  (2 records)",
        "REZUDURU.TXT      420 bytes  (7 lines)",
        "TICKER.BIN        162 bytes",
        // id, file, text bytes, entry size, carriage returns, widest line
        "209  209-quill-2.txt                       16     18    3    7",
        "205  205-scores.txt                        31     33    0   31",
        "Releases: 2 records, 7 review lines, longest 5 (01-alpha.txt)",
        // group 1: one release of 1,500,000 bytes scoring 15 + 2 - 1 + 3 = 19.0; plus its priors
        "1 Alpha Crew              1     1,500,000      19.0   124,956,789     29.1",
        "0 Other (no tally)        1",
        "7 Role Playing         1",
        "0 Other                1",
    };
    for (const char* line : expected)
        EXPECT_NE(run.output.find(line), std::string::npos) << line << "\n" << run.output;
}

TEST(DiskmagToolPack, BrokenSourcesWriteNothing) {
    TempDir temp;
    const fs::path dir = CopyFixture(temp);
    SetLine(dir / "releases/01-alpha.txt", 21, {"playability: 11"});
    const fs::path out = temp.Path() / "out";
    const ToolRun run = RunTool("pack " + dir.string() + " " + out.string());
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_FALSE(fs::exists(out));
}

TEST(DiskmagToolCheck, ValidFixturePasses) {
    const ToolRun run = RunTool(std::string("check ") + FIXTURE_DIR);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output.find("error"), std::string::npos) << run.output;
}

// Asked for, the usage is an answer (exit 0); after wrong arguments it is an error (exit 2).
TEST(DiskmagToolCheck, UsageOnRequestAndAfterWrongArguments) {
    const struct {
        const char* args;
        int exitCode;
    } cases[] = {{"frobnicate", 2}, {"", 2}, {"check", 2}, {"--help", 0}, {"-h", 0}};
    for (const auto& c : cases) {
        const ToolRun run = RunTool(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.args;
        EXPECT_NE(run.output.find("usage:"), std::string::npos) << c.args << ": " << run.output;
        EXPECT_NE(run.output.find("diskmag-tool pack DIR OUT"), std::string::npos) << c.args;
    }
}

// ---- broken sources ---------------------------------------------------------------------------

struct BrokenCase {
    const char* name;
    std::function<void(const fs::path&)> breakIt;
    const char* where;    // "file:line[:column]" relative to the sources, or a folder/file alone
    const char* fragment; // part of the message
};

void Append(const fs::path& file, const std::string& line) {
    WriteFile(file, ReadFile(file) + line + "\n");
}

std::string Repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i)
        out += s;
    return out;
}

const char* const kAlpha = "releases/01-alpha.txt";
const char* const kBeta = "releases/02-beta.txt";
const char* const kList = "texts/201-list.txt";
const char* const kMenus = "menus.txt";
const std::string kFixtureMenus = ReadFile(fs::path(FIXTURE_DIR) / "menus.txt");

std::vector<BrokenCase> BrokenCases() {
    const auto line = [](const char* file, size_t n, std::vector<std::string> with) {
        return [=](const fs::path& d) { SetLine(d / file, n, with); };
    };
    const auto replace = [](const char* file, std::string from, std::string to) {
        return [=](const fs::path& d) { Replace(d / file, from, to); };
    };
    const auto write = [](const char* file, std::string text) {
        return [=](const fs::path& d) { WriteFile(d / file, text); };
    };
    const auto remove = [](const char* file) { return [=](const fs::path& d) { fs::remove_all(d / file); }; };
    // pictures/adN.png in the folder.
    const auto withPicture = [](const fs::path& d, int n) {
        fs::create_directory(d / "pictures");
        WriteFile(d / ("pictures/ad" + std::to_string(n) + ".png"), "a picture");
    };
    // `count` more items after line `after` of menus.txt.
    const auto items = [](size_t after, int count) {
        return [=](const fs::path& d) {
            std::vector<std::string> lines{Lines(ReadFile(d / kMenus))[after - 1]};
            for (int i = 1; i <= count; ++i)
                lines.push_back("  charts size: Chart " + std::to_string(i));
            SetLine(d / kMenus, after, lines);
        };
    };
    // Texts first..last of 4,999 bytes each (entries of 5,001).
    const auto largeTexts = [](const fs::path& d, int first, int last) {
        for (int id = first; id <= last; ++id)
            WriteFile(d / ("texts/" + std::to_string(id) + "-large.txt"),
                      Repeat(std::string(42, 'w') + "\n", 113) + std::string(25, 'w') + "\n");
    };
    const auto copies = [](int from, int to, const char* group) {
        return [=](const fs::path& d) {
            std::string beta = ReadFile(d / kBeta);
            beta.replace(beta.find("group: 0\ngroup-text: SOLO"), 25, group);
            for (int n = from; n <= to; ++n) {
                char name[32];
                std::snprintf(name, sizeof name, "releases/%02d-copy.txt", n);
                WriteFile(d / name, beta);
            }
        };
    };
    return {
        // Field capacities, counted in code page 437 bytes with the inline codes.
        {"title over 35", line(kAlpha, 2, {"title: " + std::string(36, 'T')}), "releases/01-alpha.txt:2:8",
         "'title' is 36 bytes; its field holds 35"},
        {"codes count toward capacity", line(kAlpha, 3, {"file: {c1}" + std::string(28, 'F')}),
         "releases/01-alpha.txt:3:7", "'file' is 30 bytes; its field holds 29"},
        {"reviewer over 20", line(kAlpha, 20, {"reviewer: Dana Rook and Tobias Q"}),
         "releases/01-alpha.txt:20:11", "'reviewer' is 22 bytes; its field holds 20"},
        {"empty title", line(kAlpha, 2, {"title:"}), "releases/01-alpha.txt:2:7", "'title' is empty"},
        // Characters.
        {"no code page 437 form", line(kAlpha, 7, {"distributor: Soft €"}), "releases/01-alpha.txt:7:19",
         "U+20AC '€' has no code page 437 form"},
        {"middle dot is the colour code", replace(kAlpha, "∙", "·"), "releases/01-alpha.txt:31:27",
         "U+00B7 '·' is byte 0xFA in code page 437, the colour code"},
        {"square root is the font code", line(kAlpha, 32, {"x √ y"}), "releases/01-alpha.txt:32:3",
         "byte 0xFB in code page 437, the font code"},
        {"tab", line(kAlpha, 32, {"\tindented"}), "releases/01-alpha.txt:32:1", "control character U+0009"},
        {"glyph of a control byte", line(kAlpha, 32, {"la ♪ la"}), "releases/01-alpha.txt:32:4",
         "is the control byte 13"},
        {"invalid UTF-8", line(kAlpha, 32, {"bad \xFF byte"}), "releases/01-alpha.txt:32:5", "invalid UTF-8"},
        // Markup.
        {"unknown code letter", line(kAlpha, 30, {"{x1}Heading"}), "releases/01-alpha.txt:30:1",
         "malformed markup"},
        {"unclosed code", line(kAlpha, 30, {"Heading {c1"}), "releases/01-alpha.txt:30:9",
         "malformed markup"},
        {"lone brace", replace(kAlpha, "{{braces}", "{braces}"), "releases/01-alpha.txt:31:13",
         "malformed markup"},
        // Numbers.
        {"score 11", line(kAlpha, 21, {"playability: 11"}), "releases/01-alpha.txt:21:14",
         "'playability' is 11, out of range: allowed 0..10"},
        {"sound score 12", line(kAlpha, 24, {"sound-score: 12"}), "releases/01-alpha.txt:24:14",
         "allowed 0..10"},
        {"bonus 256", line(kAlpha, 25, {"bonus: 256"}), "releases/01-alpha.txt:25:8", "allowed 0..255"},
        {"negative penalty", line(kAlpha, 26, {"penalty: -1"}), "releases/01-alpha.txt:26:10",
         "allowed 0..255"},
        {"group 11", line(kAlpha, 5, {"group: 11"}), "releases/01-alpha.txt:5:8", "allowed 0..10"},
        {"game type 18", line(kAlpha, 11, {"game-type: 18"}), "releases/01-alpha.txt:11:12", "allowed 0..17"},
        {"negative size", line(kAlpha, 10, {"zip-size: -5"}), "releases/01-alpha.txt:10:11",
         "allowed 0..2147483647"},
        {"size beyond 32 bits", line(kAlpha, 9, {"installed-size: 2147483648"}), "releases/01-alpha.txt:9:17",
         "allowed 0..2147483647"},
        {"disks 256", line(kAlpha, 4, {"disks: 256"}), "releases/01-alpha.txt:4:8", "allowed 0..255"},
        {"disks in words", line(kAlpha, 4, {"disks: three"}), "releases/01-alpha.txt:4:8",
         "must be a whole number 0..255"},
        {"empty number", line(kAlpha, 4, {"disks:"}), "releases/01-alpha.txt:4:7",
         "needs a whole number 0..255"},
        // Dates.
        {"date with slashes", line(kAlpha, 8, {"date: 9/14/93"}), "releases/01-alpha.txt:8:7", "MM-DD-YY"},
        {"month 13", line(kAlpha, 8, {"date: 13-01-93"}), "releases/01-alpha.txt:8:7", "months are 01..12"},
        {"February 29 of 1993", line(kAlpha, 8, {"date: 02-29-93"}), "releases/01-alpha.txt:8:7",
         "has days 01..28"},
        {"day 31 of September", line(kAlpha, 8, {"date: 09-31-93"}), "releases/01-alpha.txt:8:7",
         "days 01..30"},
        // Header structure.
        {"missing key", line(kAlpha, 19, {}), "releases/01-alpha.txt:28", "key 'cheats' is missing"},
        {"duplicate key", line(kAlpha, 19, {"docs: again"}), "releases/01-alpha.txt:19:1",
         "key 'docs' given twice (first on line 18)"},
        {"unknown key", line(kAlpha, 19, {"Cheats: none"}), "releases/01-alpha.txt:19:1",
         "unknown key 'Cheats'"},
        {"no colon", line(kAlpha, 19, {"cheats none"}), "releases/01-alpha.txt:19:1",
         "expected a header line"},
        {"no separator", line(kAlpha, 29, {}), "releases/01-alpha.txt:35", "no line '---' ends the header"},
        {"group 0 without its text", line(kBeta, 6, {"group-text:"}), "releases/02-beta.txt:6:12",
         "'group' is 0 but 'group-text' is empty"},
        {"game type 0 without its text", line(kBeta, 2, {"game-type-text:"}), "releases/02-beta.txt:2:16",
         "'game-type' is 0 but 'game-type-text' is empty"},
        // Review text.
        {"review line of 38", line(kAlpha, 34, {std::string(38, 'x')}), "releases/01-alpha.txt:34:38",
         "review line is 38 bytes (38 characters); the review page cuts it after 37 bytes"},
        {"review line with codes", line(kAlpha, 30, {"{c1}" + std::string(36, 'h')}),
         "releases/01-alpha.txt:30:40", "38 bytes (36 characters and 2 code bytes)"},
        {"101 review lines", line(kAlpha, 34, std::vector<std::string>(97, "more")),
         "releases/01-alpha.txt:130", "review text has 101 lines; at most 100"},
        // Screen shots.
        {"shots beyond 29", [](const fs::path& d) { SetLine(d / kAlpha, 27, {"first-shot: 29"}); },
         "releases/01-alpha.txt:28:13", "screen shots 29..30 go beyond the archive: it holds shots 1..29"},
        {"shot number 30", line(kAlpha, 27, {"first-shot: 30"}), "releases/01-alpha.txt:28:13",
         "screen shots 30..31 go beyond the archive: it holds shots 1..29"},
        {"shot number 256", line(kAlpha, 27, {"first-shot: 256"}), "releases/01-alpha.txt:27:13",
         "allowed 0..255"},
        {"first shot without count", line(kAlpha, 28, {"shot-count: 0"}), "releases/01-alpha.txt:28:13",
         "give both or set both to 0 for no screen shots (it holds shots 1..29)"},
        {"count without first shot", line(kAlpha, 27, {"first-shot: 0"}), "releases/01-alpha.txt:28:13",
         "give both"},
        {"shared screen shot",
         [](const fs::path& d) {
             SetLine(d / kBeta, 26, {"first-shot: 2"});
             SetLine(d / kBeta, 27, {"shot-count: 1"});
         },
         "releases/02-beta.txt:26", "screen shot 2 is already the shot of"},
        // Release files and their limits.
        {"gap in the numbers", [](const fs::path& d) { fs::rename(d / kBeta, d / "releases/03-beta.txt"); },
         "releases", "release file 02 (record 1) is missing"},
        {"number used twice", [](const fs::path& d) { fs::copy(d / kBeta, d / "releases/02-gamma.txt"); },
         "releases/02-gamma.txt", "is used by another release file too"},
        {"badly named release", write("releases/alpha.txt", "title: x\n"), "releases/alpha.txt",
         "the file name is not NN-name.txt"},
        {"31 releases of group 0", copies(3, 32, "group: 0\ngroup-text: SOLO"), "releases/32-copy.txt:5",
         "group 0 has more than 30 releases"},
        {"31 releases of game type 0", copies(3, 32, "group: 2\ngroup-text:"), "releases/32-copy.txt:11",
         "game type 0 has more than 30 releases"},
        {"152 records", copies(3, 152, "group: 2\ngroup-text:"), "releases/152-copy.txt",
         "more than 151 release files"},
        {"no releases folder", remove("releases"), "releases", "the folder of release files is missing"},
        // Embedded texts.
        {"text line of 61 bytes",
         write("texts/203-disclaimer.txt", Repeat("{c1}", 10) + std::string(41, 'd') + "\n"),
         "texts/203-disclaimer.txt:1:81", "line is 61 bytes; a display line holds 60"},
        {"text line of 44 characters",
         write("texts/203-disclaimer.txt", "ok\n" + std::string(44, 'w') + "\n"),
         "texts/203-disclaimer.txt:2:44", "line is 44 characters wide; 43 fit the screen"},
        {"125 carriage returns", write("texts/209-quill-2.txt", Repeat("x\n", 125)),
         "texts/209-quill-2.txt:125", "more than 124 carriage returns"},
        {"5000 bytes", write("texts/209-quill-2.txt", Repeat(std::string(41, 'b') + "\n", 120)),
         "texts/209-quill-2.txt:117", "text reaches 5031 bytes here; a text holds at most 4,999"},
        {"markup in a text", write("texts/212-expansion.txt", "{f2}{c1}Head\n{4}Body\n"),
         "texts/212-expansion.txt:2:1", "malformed markup"},
        {"two files for one text", write("texts/207-again.txt", "x\n"), "texts/207-hm-2.txt",
         "text 207 is duplicated: it has two files"},
        {"text id 199", write("texts/199-extra.txt", "x\n"), "texts/199-extra.txt", "outside 200..255"},
        {"empty text", write("texts/202-programmer.txt", ""), "texts/202-programmer.txt", "text is empty"},
        // The release list (text 201) against the release files.
        {"release missing from the list", line(kList, 5, {}), "releases/02-beta.txt:1:8",
         "'Beta: The Toy' is missing from the release list"},
        {"listed with another date", replace(kList, "09-14-93", "09-15-93"), "texts/201-list.txt:3:19",
         "'Alpha Quest' is listed with the date 09-15-93; its release file"},
        {"listed under another group", line(kList, 4, {"{c1}ALPHA again"}), "texts/201-list.txt:5:1",
         "'Beta: The Toy' is listed under the heading 'ALPHA'; its release file"},
        {"listed before any heading", line(kList, 2, {}), "texts/201-list.txt:2:1",
         "'Alpha Quest' is listed under no group heading"},
        {"title renamed in the release file only", line(kAlpha, 2, {"title: Alpha Quest II"}),
         "texts/201-list.txt:3:1", "'Alpha Quest' is listed with a date but no release file has that title"},
        {"listed twice", line(kList, 3, {"{c4}Alpha Quest   09-14-93", "Alpha Quest  09-14-93"}),
         "texts/201-list.txt:4:1", "'Alpha Quest' is listed twice in the release list (first on line 3)"},
        {"long title, its date on the next line, wrong",
         line(kList, 3, {"{c4}Alpha Quest", "{c4}        09-14-39"}), "texts/201-list.txt:4:13",
         "'Alpha Quest' is listed with the date 09-14-39"},
        // Group rows.
        {"missing group row", line("groups.txt", 8, {}), "groups.txt", "the row of group 7 is missing"},
        {"display name of 22", line("groups.txt", 11, {"10 | J10 | Juliett Twenty-One Cha | 0 | 0"}),
         "groups.txt:11:12", "the display name is 22 characters; the ranking charts' name column holds 21"},
        {"code over 35", line("groups.txt", 2, {"1 | " + std::string(36, 'A') + " | Alpha | 0 | 0"}),
         "groups.txt:2:5", "the group code is 36 bytes; it holds 35"},
        {"lower-case code", line("groups.txt", 2, {"1 | Alpha | Alpha Crew | 0 | 0"}), "groups.txt:2:5",
         "upper case"},
        {"row 0", line("groups.txt", 2, {"0 | OTHER | Other | 0 | 0"}), "groups.txt:2:1", "row 0 is fixed"},
        {"group row twice", line("groups.txt", 3, {"1 | ALPHA | Alpha Crew | 0 | 0"}), "groups.txt:3:1",
         "group 1 given twice (first on line 2)"},
        {"negative meggage", line("groups.txt", 2, {"1 | ALPHA | Alpha Crew | -1 | 0"}), "groups.txt:2:26",
         "allowed 0..2147483647"},
        {"score with a comma", line("groups.txt", 2, {"1 | ALPHA | Alpha Crew | 5 | 9,5"}), "groups.txt:2:30",
         "prior score must be a decimal number"},
        {"four fields", line("groups.txt", 2, {"1 | ALPHA | Alpha Crew | 5"}), "groups.txt:2",
         "(5 fields separated by '|'), found 4"},
        // Menus: what an item opens, enters or shows.
        {"a menu's text without a file", remove("texts/207-hm-2.txt"), "menus.txt:25:8",
         "text 207 has no file: write texts/207-role.txt"},
        {"a text id below 200", line(kMenus, 7, {"  text 199: Expansion"}), "menus.txt:7:8",
         "the text id is 199, out of range: allowed 200..255"},
        {"a screen shot beyond the archive", line(kMenus, 31, {"  shot 30: thirty"}), "menus.txt:31:8",
         "screen shot 30 is beyond the archive: it holds shots 1..29"},
        {"advertisement 3", line(kMenus, 9, {"  ad 3: Third board"}), "menus.txt:9:6", "allowed 1..2"},
        {"an advertisement without its picture",
         [=](const fs::path& d) {
             withPicture(d, 1);
             SetLine(d / kMenus, 9, {"  ad 1: One", "  ad 2: Two", "  options: Options"});
         },
         "menus.txt:10:6", "advertisement 2 has no picture: the issue's pictures/ad2.png is missing"},
        {"an advertisement in an issue without pictures",
         line(kMenus, 9, {"  ad 1: One", "  options: Options"}), "menus.txt:9:6",
         "advertisement 1 has no picture: the issue's pictures/ad1.png is missing"},
        {"an advertisement with its picture",
         [=](const fs::path& d) {
             withPicture(d, 2);
             SetLine(d / kMenus, 9, {"  ad 2: Two", "  options: Options"});
         },
         nullptr, ""},
        {"a submenu not in the file", line(kMenus, 8, {"  submenu 3: Rankings"}), "menus.txt:8:11",
         "menu 3 is not in menus.txt"},
        {"a submenu into a sort menu", line(kMenus, 8, {"  submenu 7: Rankings"}), "menus.txt:8:11",
         "menus 7 and 8 are the program's sort menus"},
        {"a submenu into a release menu", line(kMenus, 8, {"  submenu 27: Rankings"}), "menus.txt:8:11",
         "menus 9..27 are the program's release menus"},
        {"a submenu beyond the menus", line(kMenus, 8, {"  submenu 28: Rankings"}), "menus.txt:8:11",
         "there is no menu 28"},
        {"a submenu by an unknown name", line(kMenus, 6, {"  submenu others: Grey board"}), "menus.txt:6:11",
         "no menu is named 'others'"},
        {"a loop through the main menu", line(kMenus, 31, {Lines(kFixtureMenus)[30], "  submenu main: Back"}),
         "menus.txt:32:11", "this submenu leads back to menu 5"},
        {"a submenu into its own menu", line(kMenus, 35, {"  charts score: By score", "  submenu 6: Again"}),
         "menus.txt:36:11", "this submenu leads back to menu 6"},
        // Menus: capacities and counts.
        {"a label over 40", line(kMenus, 34, {"  charts size: " + std::string(41, 'L')}), "menus.txt:34:16",
         "the label is 41 bytes; a menu item holds 40"},
        {"codes count in a label", line(kMenus, 34, {"  charts size: {c1}" + std::string(39, 'L')}),
         "menus.txt:34:16", "the label is 41 bytes"},
        {"a title over 40", line(kMenus, 11, {"menu 2 notes: " + std::string(41, 'T')}), "menus.txt:11:15",
         "the title is 41 bytes; a menu's title holds 40"},
        {"an empty label", line(kMenus, 12, {"  text 200:"}), "menus.txt:12:12", "the label is empty"},
        {"21 items under a title", items(17, 15), nullptr, ""},
        {"22 items under a title", items(17, 16), "menus.txt:33", "menu 2 has more than 21 items"},
        {"23 items without a title", items(35, 21), nullptr, ""},
        {"24 items without a title", items(35, 22), "menus.txt:57", "menu 6 has more than 23 items"},
        // Menus: their numbers, names and the fixed facts.
        {"menu 7", line(kMenus, 33, {"menu 7:"}), "menus.txt:33:6",
         "menu 7 is out of range: menus 7 and 8 are the program's sort menus"},
        {"menu 0", line(kMenus, 33, {"menu 0:"}), "menus.txt:33:6", "there is no menu 0"},
        {"a menu given twice", line(kMenus, 33, {"menu 5:"}), "menus.txt:33:6",
         "menu 5 given twice (first on line 23)"},
        {"a name given twice", line(kMenus, 23, {"menu 5 notes: Other"}), "menus.txt:23:8",
         "the name 'notes' is menu 2's already (line 11)"},
        {"a number for a name", line(kMenus, 23, {"menu 5 55: Other"}), "menus.txt:23:8",
         "the menu name '55' is not a name"},
        {"two reviews items", line(kMenus, 9, {"  options: Options", "  reviews: Again"}), "menus.txt:10:3",
         "a second 'reviews' item (the first is on line 4)"},
        {"no reviews item", line(kMenus, 4, {}), "menus.txt", "the item 'reviews' is missing"},
        {"no main menu", line(kMenus, 3, {"menu 3 main: Main"}), "menus.txt",
         "menu 1, the main menu, is missing"},
        {"no music menu", line(kMenus, 19, {"menu 3: Music"}), "menus.txt",
         "menu 4, the music choice that the program starts on, is missing"},
        {"another item in the music menu", line(kMenus, 21, {"  options: Options"}), "menus.txt:21:3",
         "menu 4 is the music choice that the program starts on"},
        {"a menu without items",
         [=](const fs::path& d) {
             SetLine(d / kMenus, 34, {});
             SetLine(d / kMenus, 34, {});
         },
         "menus.txt:33", "menu 6 has no items"},
        {"an item before the first menu", line(kMenus, 3, {"  options: Options", Lines(kFixtureMenus)[2]}),
         "menus.txt:3:3", "an item before the first menu line"},
        // Menus: the lines themselves.
        {"an unknown action", line(kMenus, 9, {"  settings: Options"}), "menus.txt:9:3",
         "unknown action 'settings'"},
        {"an argument too many", line(kMenus, 9, {"  options 1: Options"}), "menus.txt:9:11",
         "'options' takes no argument"},
        {"an argument missing", line(kMenus, 7, {"  text: Expansion"}), "menus.txt:7:3",
         "'text' takes one argument"},
        {"an unknown music device", line(kMenus, 21, {"  music adlib: Silence"}), "menus.txt:21:9",
         "unknown music device 'adlib'"},
        {"charts of neither", line(kMenus, 34, {"  charts date: By size"}), "menus.txt:34:10",
         "'charts' shows the group rankings by 'size' or by 'score'"},
        {"a line without a colon", line(kMenus, 9, {"  options"}), "menus.txt:9:3", "expected a menu line"},
        // Menus: the store lines and the stores' room.
        {"store 3", line(kMenus, 38, {"store 3: 210 208 206 211 209 207 212"}), "menus.txt:38:7",
         "the store is 3, out of range: allowed 1..2"},
        {"a text placed twice", line(kMenus, 38, {"store 2: 210 208 206 211 209 207 212 200"}),
         "menus.txt:38:38", "text 200 is placed twice (first on line 37)"},
        {"a placed text without a file", line(kMenus, 38, {"store 2: 210 208 206 211 209 207 212 213"}),
         "menus.txt:38:38", "text 213 has no file to place"},
        {"a store line's id beyond 255", line(kMenus, 38, {"store 2: 210 208 206 211 209 207 212 256"}),
         "menus.txt:38:38", "allowed 200..255"},
        {"store 1 beyond 65,535 bytes",
         [=](const fs::path& d) {
             largeTexts(d, 213, 226);
             std::string ids;
             for (int id = 213; id <= 226; ++id)
                 ids += " " + std::to_string(id);
             Append(d / kMenus, "store 1:" + ids);
         },
         "menus.txt:39:62", "store 1 reaches 70232 bytes with text 226; a store holds at most 65,535"},
        {"both stores full", [=](const fs::path& d) { largeTexts(d, 213, 239); }, "texts/239-large.txt:1",
         "no store has room for text 239 (5001 bytes with its entry size): store 1 holds 65231 and store 2 "
         "65099"},
        // Ticker.
        {"ticker of 161", write("ticker.txt", std::string(161, 't') + "\n"), "ticker.txt:1",
         "the ticker text is 161 characters; it must be exactly 162 (1 more needed)"},
        {"ticker of 163", write("ticker.txt", std::string(163, 't')), "ticker.txt:1", "(1 too many)"},
        {"ticker on two lines", write("ticker.txt", std::string(162, 't') + "\nmore\n"), "ticker.txt:2",
         "a single line"},
        {"middle dot in the ticker", write("ticker.txt", "·" + std::string(161, 't')), "ticker.txt:1:1",
         "the colour code"},
        {"no ticker", remove("ticker.txt"), "ticker.txt", "file is missing"},
    };
}

class BrokenSources : public testing::TestWithParam<size_t> {};

TEST_P(BrokenSources, NamesThePlaceAndTheFault) {
    const BrokenCase c = BrokenCases()[GetParam()];
    SCOPED_TRACE(c.name);
    TempDir temp;
    const fs::path dir = CopyFixture(temp);
    c.breakIt(dir);
    ExpectCheckResult(dir, c.where, c.fragment);
}

INSTANTIATE_TEST_SUITE_P(Table, BrokenSources, testing::Range<size_t>(0, BrokenCases().size()),
                         [](const testing::TestParamInfo<size_t>& info) {
                             std::string name = BrokenCases()[info.param].name;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

// Every message names the line at fault, or, about a whole file, why the file is at fault. Each
// case breaks a copy of the fixture at a line it finds or chooses itself and gives that place.
struct PlacedCase {
    const char* name;
    // Breaks the sources in the folder; returns the place, "file:LINE" or a whole "file".
    std::function<std::string(const fs::path&)> breakIt;
    const char* reason; // for a whole file: the word that says why; nullptr for a line
};

// The 1-based number of the first line of file that starts with prefix; 0 when none does.
size_t LineStarting(const fs::path& file, const std::string& prefix) {
    const std::vector<std::string> lines = Lines(ReadFile(file));
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].rfind(prefix, 0) == 0) return i + 1;
    return 0;
}

size_t LineCount(const fs::path& file) {
    return Lines(ReadFile(file)).size();
}

std::vector<PlacedCase> PlacedCases() {
    const auto at = [](const char* file, size_t line) {
        return std::string(file) + ":" + std::to_string(line);
    };
    return {
        {"a bad value in a header",
         [=](const fs::path& d) {
             const size_t n = LineStarting(d / kAlpha, "disks:");
             SetLine(d / kAlpha, n, {"disks: lots"});
             return at(kAlpha, n);
         },
         nullptr},
        {"an unknown key on the first line",
         [=](const fs::path& d) {
             WriteFile(d / kBeta, "colour: red\n" + ReadFile(d / kBeta));
             return at(kBeta, 1);
         },
         nullptr},
        {"a key left out, said at the line that ends the header",
         [=](const fs::path& d) {
             SetLine(d / kAlpha, LineStarting(d / kAlpha, "cheats:"), {});
             return at(kAlpha, LineStarting(d / kAlpha, "---"));
         },
         nullptr},
        {"a review line too long at the end",
         [=](const fs::path& d) {
             Append(d / kAlpha, std::string(38, 'x'));
             return at(kAlpha, LineCount(d / kAlpha));
         },
         nullptr},
        {"a group row of four fields at the end",
         [=](const fs::path& d) {
             Append(d / "groups.txt", "4 | D4 | Delta | 4");
             return at("groups.txt", LineCount(d / "groups.txt"));
         },
         nullptr},
        {"a group row given twice",
         [=](const fs::path& d) {
             Append(d / "groups.txt", "1 | ALPHA | Alpha Crew | 0 | 0");
             return at("groups.txt", LineCount(d / "groups.txt"));
         },
         nullptr},
        {"a menu line without a colon",
         [=](const fs::path& d) {
             SetLine(d / "menus.txt", 3, {"nonsense", Lines(ReadFile(d / "menus.txt"))[2]}); // inserted
             return at("menus.txt", 3);
         },
         nullptr},
        {"the ticker on two lines",
         [=](const fs::path& d) {
             Append(d / "ticker.txt", "more");
             return at("ticker.txt", LineCount(d / "ticker.txt"));
         },
         nullptr},
        {"a text line too wide at the end",
         [=](const fs::path& d) {
             Append(d / "texts/203-disclaimer.txt", std::string(44, 'w'));
             return at("texts/203-disclaimer.txt", LineCount(d / "texts/203-disclaimer.txt"));
         },
         nullptr},
        {"a listed release with another date",
         [=](const fs::path& d) {
             const size_t n = LineStarting(d / kList, "{c4}Alpha Quest");
             SetLine(d / kList, n, {"{c4}Alpha Quest   01-01-90"});
             return at(kList, n);
         },
         nullptr},
        {"an empty release file",
         [=](const fs::path& d) {
             WriteFile(d / kBeta, "");
             return std::string(kBeta);
         },
         "empty"},
        {"a text given twice",
         [=](const fs::path& d) {
             WriteFile(d / "texts/207-again.txt", "x\n"); // read first: its name sorts before 207-hm-2
             return std::string("texts/207-hm-2.txt");
         },
         "duplicated"},
        {"no menus.txt",
         [=](const fs::path& d) {
             fs::remove(d / "menus.txt");
             return std::string("menus.txt");
         },
         "missing"},
        {"a group row left out",
         [=](const fs::path& d) {
             SetLine(d / "groups.txt", LineStarting(d / "groups.txt", "7 |"), {});
             return std::string("groups.txt");
         },
         "missing"},
        {"a gap in the release numbers",
         [=](const fs::path& d) {
             fs::rename(d / kBeta, d / "releases/03-beta.txt");
             return std::string("releases");
         },
         "missing"},
        {"groups.txt a folder",
         [=](const fs::path& d) {
             fs::remove(d / "groups.txt");
             fs::create_directory(d / "groups.txt");
             return std::string("groups.txt");
         },
         "cannot read"},
        {"a release file a folder",
         [=](const fs::path& d) {
             fs::create_directory(d / "releases/03-more.txt");
             return std::string("releases/03-more.txt");
         },
         "not a regular file"},
        {"a badly named release file",
         [=](const fs::path& d) {
             WriteFile(d / "releases/alpha.txt", "title: x\n");
             return std::string("releases/alpha.txt");
         },
         "file name"},
    };
}

TEST(DiskmagToolCheck, EveryMessageNamesItsLineOrWhyTheFileIsAtFault) {
    for (const PlacedCase& c : PlacedCases()) {
        SCOPED_TRACE(c.name);
        TempDir temp;
        const fs::path dir = CopyFixture(temp);
        const std::string place = dir.string() + "/" + c.breakIt(dir);
        const ToolRun run = RunTool("check " + dir.string());
        EXPECT_EQ(run.exitCode, 1) << run.output;
        for (const std::string& message : tool_test::UnplacedMessages(run.output))
            ADD_FAILURE() << "a message without its line or the file's fault: " << message;
        // "place: error: ..." or, after a line, "place:COLUMN: error: ..."
        const std::regex expected(c.reason ? std::string(": error: .*") + c.reason + ".*"
                                           : "(:[0-9]+)?: error: .*");
        bool found = false;
        for (const std::string& line : Lines(run.output))
            found =
                found || (line.rfind(place, 0) == 0 && std::regex_match(line.substr(place.size()), expected));
        EXPECT_TRUE(found) << "expected a message at " << place
                           << (c.reason ? std::string(" saying ") + c.reason : "") << ", got:\n"
                           << run.output;
    }
}

// Values that the program shows cut but that are not invalid: accepted, with a warning.
TEST(DiskmagToolCheck, DataSheetCutsAreWarnings) {
    const struct {
        size_t line;
        std::string text;
        const char* where;
        const char* fragment;
    } cases[] = {
        {13, "sound: Sound Blaster, AdLib, Speaker", "releases/01-alpha.txt:13:8",
         "shows only the first 28 bytes of 'sound'"},
        {7, "distributor: Twentyone Characters Co", "releases/01-alpha.txt:7:14",
         "shows only the first 20 bytes of 'distributor'"},
        {6, "group-text: ALPHA", "releases/01-alpha.txt:6:13",
         "'group-text' is not shown while 'group' is 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        TempDir temp;
        const fs::path dir = CopyFixture(temp);
        SetLine(dir / kAlpha, c.line, {c.text});
        const ToolRun run = RunTool("check " + dir.string());
        EXPECT_EQ(run.exitCode, 0) << run.output;
        EXPECT_NE(run.output.find(dir.string() + "/" + c.where + ": warning: "), std::string::npos)
            << run.output;
        EXPECT_NE(run.output.find(c.fragment), std::string::npos) << run.output;
    }
}

// What the menus leave out or show twice: accepted, with a warning at its place.
TEST(DiskmagToolCheck, MenuOversightsAreWarnings) {
    const struct {
        const char* what;
        std::function<void(const fs::path&)> change;
        const char* where;
        const char* fragment;
    } cases[] = {
        {"a text no menu opens", [](const fs::path& d) { WriteFile(d / "texts/213-extra.txt", "Extra\n"); },
         "texts/213-extra.txt:1", "no menu opens text 213"},
        {"a menu no item enters", [](const fs::path& d) { SetLine(d / kMenus, 8, {}); }, "menus.txt:32",
         "menu 6 is not reached"},
        {"a text of a menu not reached only", [](const fs::path& d) { SetLine(d / kMenus, 6, {}); },
         "texts/206-hm-1.txt:1", "no menu opens text 206"},
        {"a label twice in a menu",
         [](const fs::path& d) { SetLine(d / kMenus, 26, {"  text 208: [1/2] Über - A"}); },
         "menus.txt:26:13", "the label '[1/2] Über - A' is in menu 5 twice (first on line 24)"},
        {"a release's screen shot shown by a menu item",
         [](const fs::path& d) { SetLine(d / kAlpha, 27, {"first-shot: 28"}); }, "releases/01-alpha.txt:27",
         "screen shot 28 is shown by the menu item at "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir temp;
        const fs::path dir = CopyFixture(temp);
        c.change(dir);
        const ToolRun run = RunTool("check " + dir.string());
        EXPECT_EQ(run.exitCode, 0) << run.output;
        EXPECT_NE(run.output.find(dir.string() + "/" + c.where + ": warning: " + c.fragment),
                  std::string::npos)
            << run.output;
    }
}

// A submenu holds 30 releases, but its list shows fewer whole: a group's (above its statistics
// panel) 12 before its title leaves the screen, the others 21 before the Quit/Back button. Copies
// of alpha (group 1, game type 7) or of beta (group 0, game type 0) bring the fixture there.
TEST(DiskmagToolCheck, ReleaseListsLongerThanTheScreenAreWarnings) {
    const struct {
        const char* copy;
        int last; // the copies are 03 .. last
        const char* where;
        const char* fragment; // nullptr: no warning
    } cases[] = {
        {kAlpha, 13, nullptr, nullptr},
        {kAlpha, 14, "releases/14-copy.txt:5", "group 1 has 13 releases with this one: between its title"},
        {kBeta, 22, nullptr, nullptr},
        {kBeta, 23, "releases/23-copy.txt:5", "group 0 has 22 releases with this one: a release list"},
        {kBeta, 23, "releases/23-copy.txt:11", "game type 0 has 22 releases with this one"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.copy) + " to " + std::to_string(c.last));
        TempDir temp;
        const fs::path dir = CopyFixture(temp);
        std::string release = ReadFile(dir / c.copy);
        if (const size_t shots = release.find("first-shot: 1\nshot-count: 2"); shots != std::string::npos)
            release.replace(shots, 27, "first-shot: 0\nshot-count: 0"); // no shot shared by two releases
        for (int n = 3; n <= c.last; ++n) {
            char name[32];
            std::snprintf(name, sizeof name, "releases/%02d-copy.txt", n);
            WriteFile(dir / name, release);
        }
        const ToolRun run = RunTool("check " + dir.string());
        EXPECT_EQ(run.exitCode, 0) << run.output;
        if (!c.fragment)
            EXPECT_EQ(run.output.find("warning"), std::string::npos) << run.output;
        else
            EXPECT_NE(run.output.find(dir.string() + "/" + c.where + ": warning: " + c.fragment),
                      std::string::npos)
                << run.output;
    }
}

// REZUDURU.TXT goes into the program as 64,000 bytes and a second part of at most 65,535 (a
// 16-bit decoded size): 2,158 review lines across all release files. Copies of the beta release
// with full reviews (100 lines each) bring the fixture's 7 lines to the limit and one beyond.
TEST(DiskmagToolCheck, ReviewTextBeyondTheTwoStoredPartsNamesTheLineThatCrosses) {
    const std::string beta = ReadFile(fs::path(FIXTURE_DIR) / kBeta);
    const std::string header = beta.substr(0, beta.find("---\n") + 4);
    const int separatorLine = static_cast<int>(std::count(header.begin(), header.end(), '\n'));
    const auto release = [&](int lines) { return header + Repeat("x\n", lines); };
    const struct {
        int lastLines; // review lines of the last copy, after 7 + 21 * 100
        bool crosses;
    } cases[] = {{51, false}, {52, true}, {100, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lastLines);
        TempDir temp;
        const fs::path dir = CopyFixture(temp);
        for (int n = 3; n <= 24; ++n) {
            char name[32];
            std::snprintf(name, sizeof name, "releases/%02d-copy.txt", n);
            WriteFile(dir / name, release(n < 24 ? 100 : c.lastLines));
        }
        const ToolRun run = RunTool("pack " + dir.string() + " " + (temp.Path() / "out").string());
        const std::string where =
            dir.string() + "/releases/24-copy.txt:" + std::to_string(separatorLine + 52) + ": error: ";
        if (c.crosses) {
            EXPECT_EQ(run.exitCode, 1) << run.output;
            EXPECT_NE(run.output.find(where + "review line 2159 of the issue"), std::string::npos)
                << run.output;
            EXPECT_NE(run.output.find("at most 2,158 review lines"), std::string::npos) << run.output;
            // (The 24 releases of group 0 and game type 0 are also warned about, as lists too long.)
            const std::vector<std::string> lines = Lines(run.output);
            EXPECT_EQ(std::count_if(
                          lines.begin(), lines.end(),
                          [](const std::string& l) { return l.find(": warning: ") == std::string::npos; }),
                      3)
                << "one error, the count, nothing written:\n"
                << run.output;
        } else {
            EXPECT_EQ(run.exitCode, 0) << run.output;
            EXPECT_EQ(ReadFile(temp.Path() / "out/REZUDURU.TXT").size(), 129480u);
        }
    }
}

// The statistics panel of a group shows this and the cumulative meggage as 32-bit sums
// and both scores to a tenth, at most 10^15 tenths. Group 4 has no release in the fixture, group 1
// has alpha: 1,500,000 zip bytes scoring 19.0.
TEST(DiskmagToolCheck, GroupTotalsStayWithinWhatTheStatisticsPanelShows) {
    struct Edit {
        const char* file;
        size_t line;
        std::string text;
    };
    const auto group = [](int n, const char* code, const char* name, const std::string& meggage,
                          const std::string& score) {
        return Edit{"groups.txt", static_cast<size_t>(n + 1),
                    std::to_string(n) + " | " + code + " | " + name + " | " + meggage + " | " + score};
    };
    const auto delta = [&](const std::string& m, const std::string& s) {
        return group(4, "D4", "Delta", m, s);
    };
    const auto alpha = [&](const std::string& m, const std::string& s) {
        return group(1, "ALPHA", "Alpha Crew", m, s);
    };
    const Edit betaInGroup1[] = {{kBeta, 5, "group: 1"}, {kBeta, 6, "group-text:"}, {kList, 4, "{c1}ALPHA"}};
    const struct {
        const char* what;
        std::vector<Edit> edits;
        const char* where; // nullptr: accepted
        const char* fragment;
    } cases[] = {
        {"meggage, the largest", {delta("2147483647", "4")}, nullptr, ""},
        {"meggage, one beyond", {delta("2147483648", "4")}, "groups.txt:5:18", "allowed 0..2147483647"},
        {"meggage, negative", {delta("-1", "4")}, "groups.txt:5:18", "allowed 0..2147483647"},
        {"meggage with this issue's, the largest", {alpha("2145983647", "10.1")}, nullptr, ""},
        {"meggage with this issue's, one beyond",
         {alpha("2145983648", "10.1")},
         "groups.txt:2:26",
         "make 2147483648; the statistics panel's cumulative meggage holds at most 2,147,483,647 (allowed "
         "here: "
         "0..2145983647)"},
        {"score, the largest", {delta("4", "99999999999999.9")}, nullptr, ""},
        {"score, rounding to 10^15 tenths",
         {delta("4", "99999999999999.95")},
         "groups.txt:5:22",
         "prior score 99999999999999.95 is out of range: allowed -99999999999999.9..99999999999999.9"},
        {"score, negative, the smallest", {delta("4", "-99999999999999.9")}, nullptr, ""},
        {"score, negative, beyond", {delta("4", "-100000000000000")}, "groups.txt:5:22", "out of range"},
        {"score with this issue's, the largest", {alpha("0", "99999999999980.9")}, nullptr, ""},
        {"score with this issue's, beyond",
         {alpha("0", "99999999999981")},
         "groups.txt:2:30",
         "make 100000000000000.0; the statistics panel shows a cumulative score within"},
        {"this issue's zip sizes, the largest",
         {alpha("0", "0"),
          {kAlpha, 10, "zip-size: 2147233647"},
          betaInGroup1[0],
          betaInGroup1[1],
          betaInGroup1[2]},
         nullptr,
         ""},
        {"this issue's zip sizes, one beyond",
         {alpha("0", "0"),
          {kAlpha, 10, "zip-size: 2147233648"},
          betaInGroup1[0],
          betaInGroup1[1],
          betaInGroup1[2]},
         "releases/02-beta.txt:10:11",
         "the zip sizes of group 1 reach 2147483648 bytes with this release"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir temp;
        const fs::path dir = CopyFixture(temp);
        for (const Edit& e : c.edits)
            SetLine(dir / e.file, e.line, {e.text});
        ExpectCheckResult(dir, c.where, c.fragment);
    }
}

// The scoring article's worked examples quote releases of the index: the marks, the zip size and
// the score shown must be the release files' own. Alpha: marks 8 7 6 9, bonus 2, penalty 1,
// 1,500,000 bytes, 19.0; beta: all marks 0, penalty 10, 250,000 bytes, -9.5.
TEST(DiskmagToolCheck, ScoringExamplesQuoteTheirReleases) {
    const auto article = [](const std::string& marks, const std::string& zip, const std::string& shown,
                            const std::string& betaShown) {
        return "{f2}{c1}Scores\n{c1}Alpha Quest\n{c4}  " + marks + " / 2   = 15\n  " + zip +
               " / 500,000   = 3\n  15 + 2 - 1 + 3        = 19\n  shown as " + shown +
               "\n\n(1 + 1 + 1 + 1) / 2 is not read\nshown as 1.0\n\nBeta: The Toy\n"
               "  shown as " +
               betaShown + ".\n";
    };
    const char* const good[] = {"(8 + 7 + 6 + 9)", "1,500,000", "19.0", "-9.5"};
    const struct {
        const char* what;
        int part; // which of `good` is replaced, -1 none
        const char* with;
        const char* where; // nullptr: accepted
        const char* fragment;
    } cases[] = {
        {"all as the release files say", -1, "", nullptr, ""},
        {"marks in another order", 0, "(7 + 8 + 6 + 9)", "texts/205-scores.txt:3:7",
         "the marks in the example of 'Alpha Quest' are not the release's"},
        {"three marks", 0, "(8 + 7 + 6)", "texts/205-scores.txt:3:7",
         "originality 6 and sound 9, in that order"},
        {"another zip size", 1, "1,500,001", "texts/205-scores.txt:4:3",
         "the zip size in the example of 'Alpha Quest' is not the release's"},
        {"another score", 2, "19.1", "texts/205-scores.txt:6:12",
         "the score in the example of 'Alpha Quest' is 19.1, but the program shows 19.0"},
        {"a negative score without its sign", 3, "9.5", "texts/205-scores.txt:12:12",
         "the program shows -9.5 for"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string parts[4] = {good[0], good[1], good[2], good[3]};
        if (c.part >= 0) parts[c.part] = c.with;
        TempDir temp;
        const fs::path dir = CopyFixture(temp);
        WriteFile(dir / "texts/205-scores.txt", article(parts[0], parts[1], parts[2], parts[3]));
        ExpectCheckResult(dir, c.where, c.fragment);
    }
}

TEST(DiskmagToolCheck, LimitsThemselvesAreAccepted) {
    TempDir temp;
    const fs::path dir = CopyFixture(temp);
    SetLine(dir / kAlpha, 2, {"title: " + std::string(35, 'T')});
    SetLine(dir / kList, 3, {"{c4}" + std::string(35, 'T'), "    09-14-93"}); // too long to share a line
    SetLine(dir / kAlpha, 27, {"first-shot: 28"});
    SetLine(dir / kAlpha, 34, std::vector<std::string>(96, std::string(37, 'x'))); // 100 lines in all
    WriteFile(dir / "texts/209-quill-2.txt",
              Repeat(std::string(42, 'w') + "\n", 113) + std::string(25, 'w') + "\n"); // 4999 bytes
    WriteFile(dir / "texts/208-quill-1.txt", Repeat("\n", 124));
    WriteFile(dir / "texts/203-disclaimer.txt", "ok\n" + std::string(43, 'w') + "\n"); // the widest line
    const ToolRun checked = RunTool("check " + dir.string());
    EXPECT_EQ(checked.exitCode, 0) << checked.output;
    EXPECT_EQ(checked.output.find(": error: "), std::string::npos) << checked.output;
    const ToolRun run = RunTool("pack " + dir.string() + " " + (temp.Path() / "out").string());
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("203  203-disclaimer.txt                    49     51    2   43"),
              std::string::npos)
        << run.output;
    EXPECT_EQ(ReadFile(temp.Path() / "out/REZUDURU.TXT").size(), (100u + 2u) * 60u);
    EXPECT_NE(run.output.find("209  209-quill-2.txt                     4999   5001  114   42"),
              std::string::npos)
        << run.output;
}

} // namespace
