// The embedded issue end to end: the issue files in the reader's directory, the group release
// menus with their statistics, and the failures of writing the files.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../e2e/harness.h"
#include "../e2e/screen_check.h"
#include "../support/scratch_directory.h"
#include "core/format.h"
#include "core/issuedata.h"

using namespace e2e;
namespace fs = std::filesystem;

namespace {

std::vector<uint8_t> Bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The images diskmag-tool packs from the issue sources, packed here on their own.
struct PackedIssue {
    std::vector<uint8_t> index, text;
};
const PackedIssue& Packed() {
    static const PackedIssue packed = [] {
        const testing_support::ScratchDirectory out("pack");
        const std::string command =
            std::string(DM_TOOL) + " pack " + DM_ISSUE_SOURCES + " " + out.Path().string() + " >/dev/null";
        const int status = std::system(command.c_str());
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error("pack failed");
        return PackedIssue{Bytes(out / "REZUDURU.IDX"), Bytes(out / "REZUDURU.TXT")};
    }();
    return packed;
}

// A record's fields at their places in the file.
struct Record {
    const uint8_t* p;
    uint8_t Group() const { return p[251]; }
    int32_t ZipSize() const {
        return static_cast<int32_t>(p[128] | p[129] << 8 | p[130] << 16 | uint32_t(p[131]) << 24);
    }
    std::string Title() const {
        return std::string(reinterpret_cast<const char*>(p + 7), std::min<int>(p[6], 35));
    }
    double Score() const {
        return (p[427] + p[428] + p[429] + p[430]) / 2.0 + p[431] - p[432] + ZipSize() / 500000.0;
    }
};
std::vector<Record> Records() {
    std::vector<Record> records;
    const auto& index = Packed().index;
    for (size_t at = 0; at + 433 <= index.size(); at += 433)
        records.push_back({index.data() + at});
    return records;
}

const std::string kReportHead = "Our apologies, an error has occured.  Please contact a VOK member with the\n"
                                "following information: \n"
                                "\n";
const std::string kReportTail =
    "\n"
    "Please also include a brief description of what the magazine was doing when\n"
    "the error occured.\n"
    "\n";

// The console ends with the report of code and description right after "Initializing . . .".
void ExpectStartupReport(const RunResult& run, const std::string& codeAndDescription) {
    EXPECT_EQ(run.status, 0);
    const std::string start =
        "Initializing . . .\n" + kReportHead + "  Runtime Error : " + codeAndDescription + " at ";
    const size_t at = run.console.find(start);
    ASSERT_NE(at, std::string::npos) << run.console;
    const size_t lineEnd = run.console.find('\n', at + start.size());
    ASSERT_NE(lineEnd, std::string::npos);
    EXPECT_EQ(run.console.substr(lineEnd + 1), kReportTail) << run.console;
}

std::vector<std::string> SortedEntries(const RunResult& run) {
    auto names = run.RunDirEntries();
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

TEST(IssueFiles, WrittenAtStartupAsPackedAndGoneAfterQuitting) {
    ASSERT_EQ(Packed().index.size(), 15588u) << "the index of the issue as it stands";
    ASSERT_EQ(Packed().text.size(), 76380u) << "the text file of the issue as it stands";

    // A script used up at the music menu ends the run there, with the files in place.
    const RunResult running = RunMagazine("wait 10\n");
    EXPECT_EQ(running.status, 124);
    EXPECT_TRUE(Bytes(running.runDir / "REZUDURU.IDX") == Packed().index);
    EXPECT_TRUE(Bytes(running.runDir / "REZUDURU.TXT") == Packed().text);

    // Older files of those names are overwritten; Esc at the music menu erases them.
    const RunResult quit = RunMagazine("key Esc\n", {}, [](const fs::path& dir) {
        std::ofstream(dir / "REZUDURU.IDX") << std::string(30000, 'x');
        std::ofstream(dir / "REZUDURU.TXT") << "short";
    });
    EXPECT_EQ(quit.status, 0);
    EXPECT_TRUE(quit.RunDirEntries().empty());
}

TEST(IssueFiles, ADirectoryInTheWayIsAccessDenied) {
    const RunResult run =
        RunMagazine("key Esc\n", {}, [](const fs::path& dir) { fs::create_directory(dir / "REZUDURU.IDX"); });
    ExpectStartupReport(run, "5 [File access denied]");
    EXPECT_EQ(SortedEntries(run), std::vector<std::string>{"REZUDURU.IDX"});
}

TEST(IssueFiles, AFullDiskIsADiskWriteError) {
    // Room for half of the index.
    const RunResult run = RunMagazine("key Esc\n", {}, nullptr, 8192);
    ExpectStartupReport(run, "101 [Disk write error]");
    EXPECT_EQ(SortedEntries(run), std::vector<std::string>{"REZUDURU.IDX"});
    EXPECT_EQ(fs::file_size(run.runDir / "REZUDURU.IDX"), 8192u);
}

// What the run directory holds besides the run's own entries: an older file and a file outside
// the directory that a link may point to.
const std::string kOlder = "an older file";
const std::string kOutside = "a file outside the run directory";

fs::path Outside(const fs::path& runDir) {
    return runDir.parent_path() / "TARGET.TXT";
}

void ReadOnly(const fs::path& file) {
    std::ofstream(file) << kOlder;
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
}

TEST(IssueFiles, WhatIsNoWritableFileOfOursIsAccessDenied) {
    struct Case {
        const char* what;
        void (*prepare)(const fs::path& runDir);
        std::vector<std::string> entries; // of the run directory afterwards
        const char* older;                // the older file, kept as it was
    };
    static const Case cases[] = {
        {"a read-only index",
         [](const fs::path& d) { ReadOnly(d / "REZUDURU.IDX"); },
         {"REZUDURU.IDX"},
         "REZUDURU.IDX"},
        {"a read-only text",
         [](const fs::path& d) { ReadOnly(d / "REZUDURU.TXT"); },
         {"REZUDURU.IDX", "REZUDURU.TXT"},
         "REZUDURU.TXT"},
        {"a text linked to a file outside",
         [](const fs::path& d) { fs::create_symlink(Outside(d), d / "REZUDURU.TXT"); },
         {"REZUDURU.IDX", "REZUDURU.TXT"},
         nullptr},
        {"an index linked to nothing",
         [](const fs::path& d) { fs::create_symlink(d.parent_path() / "NEW.IDX", d / "REZUDURU.IDX"); },
         {"REZUDURU.IDX"},
         nullptr},
        {"a text that is a FIFO",
         [](const fs::path& d) { mkfifo((d / "REZUDURU.TXT").c_str(), 0666); },
         {"REZUDURU.IDX", "REZUDURU.TXT"},
         nullptr},
        {"an index linked to a device",
         [](const fs::path& d) { fs::create_symlink("/dev/null", d / "REZUDURU.IDX"); },
         {"REZUDURU.IDX"},
         nullptr},
    };
    static const Case* current = nullptr;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        current = &c;
        const RunResult run = RunMagazine("key Esc\n", {}, [](const fs::path& d) {
            std::ofstream(Outside(d)) << kOutside;
            current->prepare(d);
        });
        ExpectStartupReport(run, "5 [File access denied]");
        EXPECT_EQ(SortedEntries(run), c.entries);
        std::ifstream outside(Outside(run.runDir));
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(outside), {}), kOutside);
        EXPECT_FALSE(fs::exists(fs::symlink_status(run.runDir.parent_path() / "NEW.IDX")));
        if (c.older) {
            std::ifstream older(run.runDir / c.older);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(older), {}), kOlder);
        }
        // The index comes first: it is written in full before the text file is refused.
        if (c.entries.size() == 2) {
            EXPECT_TRUE(Bytes(run.runDir / "REZUDURU.IDX") == Packed().index);
        }
    }
}

TEST(IssueFiles, RoomForTheIndexButNotForTheTextIsAHeapOverflow) {
    // The static menus take a few kilobytes of the 40,000; what is left holds the index's
    // buffer but not the text file's 64,000 bytes.
    const RunResult run = RunMagazine("key Esc\n", {"--heap", "40000"});
    ExpectStartupReport(run, "203 [Heap overflow error]");
    EXPECT_EQ(SortedEntries(run), (std::vector<std::string>{"REZUDURU.IDX", "REZUDURU.TXT"}));
    EXPECT_TRUE(Bytes(run.runDir / "REZUDURU.IDX") == Packed().index);
    EXPECT_EQ(fs::file_size(run.runDir / "REZUDURU.TXT"), 0u);
}

TEST(GroupMenus, EachGroupListsItsReleasesAboveItsStatistics) {
    const std::vector<Record> records = Records();
    // From the music menu ("No Music") past the title picture to the main menu, into "Reviews", then each
    // group in turn.
    std::string script = "key Up\nkey Enter\nkey Space\nkey Enter\nmouse 0 0\nwait 20\n";
    for (int g = 1; g <= 10; ++g)
        script += "key Enter\ndump group" + std::to_string(g) + "\nkey Esc\nkey Down\n";
    // Down from the tenth group reaches "Other" when it is offered.
    script += "key Enter\ndump other\nkey Esc\nkey Esc\nkey Esc\n";
    const RunResult run = RunMagazine(script);
    ASSERT_EQ(run.status, 0) << run.console;

    for (int g = 1; g <= 10; ++g) {
        SCOPED_TRACE("group " + std::to_string(g));
        std::vector<std::string> labels;
        int32_t releases = 0, bytes = 0;
        double score = 0.0;
        for (const Record& r : records)
            if (r.Group() == g) {
                labels.push_back(" " + r.Title());
                ++releases;
                bytes += r.ZipSize();
                score = score + r.Score();
            }
        if (labels.empty()) labels.push_back("No new releases");

        const int n = static_cast<int>(labels.size());
        const int H = 18 * n + 10;
        size_t widest = 0;
        for (const auto& l : labels)
            widest = std::max(widest, l.size());
        const int W = 22 + 8 * static_cast<int>(widest), X = (360 - W) / 2, Y = (470 - H) / 2 - 90;
        const Picture p = run.Dump("group" + std::to_string(g));
        ExpectButton(p, (360 - 8 * static_cast<int>(GroupTable[g].displayName.len)) / 2, Y - 23,
                     std::string(GroupTable[g].displayName.View()), 2, "title");
        for (int i = 1; i <= n; ++i)
            ExpectText(p, X + 15, Y + 18 * (i - 1) + 5, labels[i - 1], 1, i == 1 ? 2 : 0, 66,
                       "label " + std::to_string(i));

        const std::string values[5] = {
            FormatThousands(releases),
            FormatThousands(bytes),
            FormatThousands(PriorMeggage[g] + bytes),
            FormatScore(score),
            FormatScore(score + PriorScore[g]),
        };
        const char* labelsOfPanel[5] = {
            "# of Releases         : ", "Meggage for this Issue: ", "Cumulative Meggage    : ",
            "Score for this Issue  : ", "Cumulative Group Score: "};
        size_t longest = 0;
        for (const auto& v : values)
            longest = std::max(longest, v.size());
        const int PW = 10 + 8 * static_cast<int>(24 + longest), PX = (360 - PW) / 2, PY = Y + 18 * n + 15;
        EXPECT_EQ(p.At(PX, PY), 65);
        EXPECT_EQ(p.At(PX + PW, PY + 100), 67);
        EXPECT_EQ(p.At(PX - 1, PY + 50), 68 + (PY + 50) / 15);
        for (int k = 1; k <= 5; ++k) {
            const int y = PY + 18 * (k - 1) + 5;
            ExpectText(p, PX + 5, y, labelsOfPanel[k - 1], 1, 18, 66, "panel label " + std::to_string(k));
            ExpectText(p, PX + 5 + 8 * 24, y, values[k - 1], 1, 0, 66, "panel value " + std::to_string(k));
        }
    }

    // "Other": the records of no group, without a panel.
    std::vector<std::string> others;
    for (const Record& r : records)
        if (r.Group() == 0) others.push_back(" " + r.Title());
    if (!others.empty()) {
        const Picture p = run.Dump("other");
        const MenuLayout m = Layout("Other", others);
        for (size_t i = 1; i <= others.size(); ++i)
            ExpectText(p, m.X + 15, m.LabelY(static_cast<int>(i)), others[i - 1], 1, i == 1 ? 2 : 0, 66,
                       "other");
        ExpectBandsOutside(p, {m.Panel(), m.TitleButton(), kExitButton});
    }
}
