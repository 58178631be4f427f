// The viewer end to end: a release's review opened from the group menus, paged, saved and
// signalled; an embedded text paged in the reader's colour; the two ranking charts. What the
// pages must show is derived from the packed issue files, not from their wording.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/format.h"
#include "core/grouptally.h"
#include "core/record.h"
#include "core/tables.h"
#include "embedded/builtin.h"
#include "harness.h"

using namespace e2e;
namespace fs = std::filesystem;

namespace {

std::string Image(const char* name) {
    std::ifstream in(fs::path(DM_ISSUE_IMAGES_DIR) / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string Field(std::string_view label, std::string_view value) {
    return "\xFA"
           "1" +
           std::string(label) +
           "\xFA"
           "4" +
           std::string(value);
}
template <unsigned N> std::string Text(const PString<N>& s) {
    return std::string(reinterpret_cast<const char*>(s.data), std::min<unsigned>(s.len, N));
}

// The review page of a record as the reader must see it: 22 data lines, the text, the trailer,
// every line cut to 39 bytes with its codes.
std::vector<std::string> ReviewPage(const ReleaseRecord& r, const std::string& textFile) {
    std::vector<std::string> page(22);
    const bool typed = r.gameType >= 1 && r.gameType <= kGameTypeCount;
    const bool grouped = r.group >= 1 && r.group <= kGroupCount;
    page[0] = Field("Game Type     :", typed ? std::string(GameTypeName(r.gameType)) : Text(r.gameTypeText));
    page[1] = Field("File Name     :", Text(r.fileName));
    page[2] = Field("Group         :", grouped ? std::string(GroupCode(r.group)) : Text(r.groupText));
    page[3] = Field("Date Released :", Text(r.releaseDate));
    page[4] = Field("Distributed by:", Text(r.distributor));
    page[5] = Field("Installed Size:", FormatThousands(r.installedSize) + " bytes");
    page[6] = Field("Zip Size      :", FormatThousands(r.zipSize) + " bytes");
    page[7] = Field("# of Disks    :", std::to_string(r.diskCount));
    page[10] = Field("Installation  :", "").substr(0, 17);
    page[11] = "\xFA"
               "4" +
               Text(r.installNote1);
    page[12] = "\xFA"
               "4" +
               Text(r.installNote2);
    page[15] = Field("Sound :", Text(r.soundSupport));
    page[16] = Field("Video :", Text(r.videoSupport));
    page[17] = Field("Docs  :", Text(r.docs));
    page[18] = Field("Cheats:", Text(r.cheats));
    page[20] = Field("Game Score:", FormatScore(ReleaseScore(r)));
    page[21] = "  " + Field("[Bonus  :", std::to_string(r.bonus)) + "   " +
               Field("Penalty:", std::to_string(r.penalty)) +
               "\xFA"
               "1]";
    for (int k = 0; k < r.textLineCount; ++k) {
        std::string line = textFile.substr(static_cast<size_t>(r.textStart + k) * 60, 60);
        while (!line.empty() && (line.back() == '\0' || line.back() == ' '))
            line.pop_back();
        page.push_back("\xFA"
                       "4" +
                       line);
    }
    page.emplace_back();
    page.push_back(Field("Review Time: ", Text(r.reviewTime)));
    page.push_back(Field("Reviewed By: ", "\xFB"
                                          "5" +
                                              Text(r.reviewer)));
    for (auto& l : page)
        if (l.size() > 39) l.resize(39);
    return page;
}

std::string WithoutCodes(const std::string& line) {
    std::string out;
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '\xFA' || line[i] == '\xFB')
            ++i;
        else
            out += line[i];
    }
    return out;
}

uint8_t Ink(int colour) {
    static const uint8_t kInk[9] = {0, 2, 18, 34, 50, 2, 18, 34, 50};
    return colour >= 0 && colour <= 8 ? kInk[colour] : 0;
}

// Checks the set pixels of a coded line drawn at (x, y) starting in `colour` (lit pixels only:
// the backdrop behind them is not this test's). Returns the colour in force after the line.
int ExpectLine(const Picture& p, int x, int y, const std::string& line, int colour, const std::string& what) {
    int font = 1, k = 0, wrong = 0, checked = 0;
    for (size_t i = 0; i < line.size(); ++i) {
        const auto c = static_cast<uint8_t>(line[i]);
        if ((c == 0xFA || c == 0xFB) && i + 1 < line.size()) {
            const char a = line[++i];
            const int v = a >= '0' && a <= '9' ? a - '0' : 0;
            (c == 0xFA ? colour : font) = v;
            continue;
        }
        if (c == 0xFA || c == 0xFB) continue;
        const uint8_t* glyph = kFontData + (font - 1) * 4096 + c * 16;
        for (int r = 1; r <= 16; ++r)
            for (int b = 1; b <= 8; ++b) {
                const int px = x + 8 * k + b, py = y + r;
                if (!(glyph[r - 1] & (0x80 >> (b - 1))) || px >= 360 || py >= 480) continue;
                ++checked;
                if (p.At(px, py) != Ink(colour)) ++wrong;
            }
        ++k;
    }
    EXPECT_EQ(wrong, 0) << what << ": '" << WithoutCodes(line) << "' at " << x << "," << y;
    return colour;
}

// The strip's buttons: the bevel and face left of each text.
void ExpectButtons(const Picture& p, const std::vector<int>& textX, const std::string& what) {
    for (int x : textX) {
        EXPECT_EQ(p.At(x - 2, 465), 65) << what << ": button at " << x;
        EXPECT_EQ(p.At(x - 1, 465), 66) << what << ": button at " << x;
    }
}

void ExpectBar(const Picture& p, int x, int y, int value, const std::string& what) {
    int wrong = 0;
    for (int i = 0; i <= 60; ++i)
        wrong += (p.At(x + i, y) != 18) + (p.At(x + i, y + 10) != 18);
    for (int row = 1; row <= 9; ++row) {
        wrong += (p.At(x, y + row) != 18) + (p.At(x + 60, y + row) != 18);
        if (value >= 1 && value <= 10)
            for (int i = 1; i <= 6 * value - 1; ++i)
                wrong += p.At(x + i, y + row) != 28 - i / 6;
    }
    EXPECT_EQ(wrong, 0) << what << " bar of " << value;
}

// The tone bursts of a WAV capture: start and length in samples, and the frequency from its
// rising edges.
struct Burst {
    size_t start, length;
    double hz;
};
std::vector<Burst> Bursts(const std::string& wav) {
    std::vector<int16_t> samples((wav.size() - 44) / 2);
    std::memcpy(samples.data(), wav.data() + 44, samples.size() * 2);
    std::vector<Burst> bursts;
    size_t i = 0;
    while (i < samples.size()) {
        if (samples[i] == 0) {
            ++i;
            continue;
        }
        const size_t start = i;
        int rising = 0;
        while (i < samples.size() && samples[i] != 0) {
            if (i > start && samples[i] > 0 && samples[i - 1] < 0) ++rising;
            ++i;
        }
        const size_t length = i - start;
        bursts.push_back({start, length, (rising + 1) * 22050.0 / static_cast<double>(length)});
    }
    return bursts;
}

// To the main menu by "No Music", the pointer out of the way.
const std::string kToMainMenu = "key Up\nkey Enter\nkey Space\nmouse 0 0\nwait 20\n";

} // namespace

TEST(ViewerEndToEnd, AReviewFromItsGroupMenuPagedSavedAndSignalled) {
    const std::string index = Image("REZUDURU.IDX"), text = Image("REZUDURU.TXT");
    ASSERT_GE(index.size(), kReleaseRecordSize);
    // The first group that has a release, and its first release in record order.
    int group = 0, record = -1;
    for (int g = 1; g <= kGroupCount && record < 0; ++g)
        for (size_t n = 0; n * kReleaseRecordSize + kReleaseRecordSize <= index.size(); ++n)
            if (static_cast<uint8_t>(index[n * kReleaseRecordSize + 251]) == g) {
                group = g;
                record = static_cast<int>(n);
                break;
            }
    ASSERT_GE(record, 0);
    ReleaseRecord r;
    std::memcpy(&r, index.data() + record * kReleaseRecordSize, sizeof r);
    const std::vector<std::string> page = ReviewPage(r, text);
    const int lines = static_cast<int>(page.size());
    const int lastTop = 1 + 22 * ((lines - 1) / 22);

    std::string script = kToMainMenu + "key Enter\n" + "key Down " + std::to_string(group - 1) + "\n";
    if (group == 1) script = kToMainMenu + "key Enter\n";
    script += "key Enter\nkey Enter\ndump page1\nshot review1.png\nkey PgDn\ndump page2\nshot review2.png\n";
    for (int top = 23; top < lastTop; top += 22)
        script += "key PgDn\n";
    script += "dump last\nshot review-last.png\nkey PgDn\ndump past\nkey E\ndump extracted\nkey AltE\n"
              "key Esc\ndump menu\nkey Esc\nkey Esc\nkey Esc\n";
    const RunResult run = RunMagazine(script, {"--audio", "signal.wav"});
    ASSERT_EQ(run.status, 0) << run.console;

    // Page 1: the data sheet from y 60, the title centred in red, labels and bars.
    const Picture p1 = run.Dump("page1");
    int colour = 1; // the colour the menu's captions left: every data line sets its own
    for (int i = 1; i <= 22; ++i)
        colour =
            ExpectLine(p1, 30, 60 + 16 * (i - 1), page[i - 1], colour, "page 1 line " + std::to_string(i));
    const std::string title = Text(r.title);
    ExpectLine(p1, 180 - static_cast<int>(title.size()) / 2 * 8, 5,
               "\xFB"
               "2\xFA"
               "3" +
                   title,
               1, "title");
    ExpectLine(p1, 28, 423,
               "\xFA"
               "6Sound",
               1, "label");
    ExpectLine(p1, 28, 436,
               "\xFA"
               "6Graphics",
               1, "label");
    ExpectLine(p1, 170, 423,
               "\xFA"
               "6Originality",
               1, "label");
    ExpectLine(p1, 170, 436,
               "\xFA"
               "6Playability",
               1, "label");
    ExpectBar(p1, 100, 426, r.soundScore, "sound");
    ExpectBar(p1, 100, 439, r.graphics, "graphics");
    ExpectBar(p1, 270, 426, r.originality, "originality");
    ExpectBar(p1, 270, 439, r.playability, "playability");
    ExpectButtons(p1, {13, 56, 99, 142}, "review");
    EXPECT_NE(p1.At(211, 465), 66) << "no screen-shot button without the archive";

    // Page 2 starts with review line 1 at y 60.
    const Picture p2 = run.Dump("page2");
    colour = 4;
    for (int i = 23; i <= std::min(lines, 44); ++i)
        colour =
            ExpectLine(p2, 30, 60 + 16 * (i - 23), page[i - 1], colour, "page 2 line " + std::to_string(i));
    ExpectButtons(p2, {13, 56, 99, 142}, "page 2");

    // The last page ends with the trailer; PgDn there changes nothing, nor does E on screen.
    const Picture last = run.Dump("last");
    ExpectLine(last, 30, 60 + 16 * (lines - 1 - lastTop), page[lines - 2], 4, "review time");
    ExpectLine(last, 30, 60 + 16 * (lines - lastTop), page[lines - 1], 4, "reviewed by");
    EXPECT_EQ(WithoutCodes(page[lines - 2]).substr(0, 12), "Review Time:");
    EXPECT_EQ(page[lines - 1].substr(0, 15), "\xFA"
                                             "1Reviewed By: ");
    EXPECT_TRUE(run.Dump("past").index == last.index);
    EXPECT_TRUE(run.Dump("extracted").index == last.index);

    // The saved review: the page without codes, CR LF lines, as often as it is saved.
    std::string expected;
    for (const auto& l : page)
        expected += WithoutCodes(l) + "\r\n";
    std::string name;
    for (size_t i = 0; i < title.size() && i < 8; ++i)
        name += std::string(" \"&,.:;").find(title[i]) != std::string::npos ? '_' : title[i];
    std::ifstream saved(run.runDir / (name + ".REV"), std::ios::binary);
    ASSERT_TRUE(saved) << name;
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(saved), {}), expected);
    // Besides it only the capture, which the run writes into its directory.
    auto entries = run.RunDirEntries();
    std::sort(entries.begin(), entries.end());
    EXPECT_EQ(entries, (std::vector<std::string>{name + ".REV", "signal.wav"}));

    // Two signals, each 1000 Hz then 500 Hz for 100 ms with 100 ms between.
    std::ifstream wavFile(run.runDir / "signal.wav", std::ios::binary);
    const std::string wav{std::istreambuf_iterator<char>(wavFile), {}};
    ASSERT_GT(wav.size(), 44u);
    const std::vector<Burst> bursts = Bursts(wav);
    ASSERT_EQ(bursts.size(), 4u);
    for (size_t b = 0; b < 4; ++b) {
        SCOPED_TRACE(b);
        EXPECT_NEAR(bursts[b].hz, b % 2 == 0 ? 1000.0 : 500.0, 25.0);
        EXPECT_NEAR(bursts[b].length / 22.05, 100.0, 2.0);
    }
    EXPECT_NEAR((bursts[1].start - bursts[0].start - bursts[0].length) / 22.05, 100.0, 2.0);
    EXPECT_GE((bursts[2].start - bursts[1].start - bursts[1].length) / 22.05, 400.0);
}

TEST(ViewerEndToEnd, OtherReviewsItemFourPagedInTheReadersColour) {
    // Text 209 is the fifth entry of the second store.
    const std::string store = Image("TEXTS2.BIN");
    size_t at = 0;
    for (int entry = 1; entry < 5; ++entry) {
        ASSERT_LT(at + 2, store.size());
        at += static_cast<uint8_t>(store[at]) | static_cast<uint8_t>(store[at + 1]) << 8;
    }
    ASSERT_LT(at + 2, store.size());
    const size_t size = static_cast<uint8_t>(store[at]) | static_cast<uint8_t>(store[at + 1]) << 8;
    const std::string body = store.substr(at + 2, size - 2);
    std::vector<std::string> lines(1);
    for (char c : body) {
        if (c == '\n') continue;
        if (c == '\r')
            lines.emplace_back();
        else if (lines.back().size() < 60)
            lines.back() += c;
    }
    const int n = static_cast<int>(lines.size());
    const int pages = (n + 26) / 27;

    std::string script = kToMainMenu + "key Down\nkey Enter\nkey Down 3\nkey Enter\n";
    for (int k = 1; k <= pages; ++k)
        script += "dump text" + std::to_string(k) + "\nshot text" + std::to_string(k) + ".png\nkey PgDn\n";
    script += "dump past\nkey E\nkey S\nkey Del\ndump keys\nkey Esc\nkey Esc\nkey Esc\n";
    const RunResult run = RunMagazine(script);
    ASSERT_EQ(run.status, 0) << run.console;

    for (int k = 1; k <= pages; ++k) {
        SCOPED_TRACE("page " + std::to_string(k));
        const Picture p = run.Dump("text" + std::to_string(k));
        const int top = 1 + 27 * (k - 1);
        int colour = 4; // the reader's colour: white unless the options change it
        for (int i = top; i <= std::min(n, top + 26); ++i)
            colour =
                ExpectLine(p, 10, 10 + 16 * (i - top), lines[i - 1], colour, "line " + std::to_string(i));
        ExpectButtons(p, {13, 56, 99}, "text");
        EXPECT_NE(p.At(141, 465), 66) << "no extract button on a text";
    }
    const Picture lastPage = run.Dump("text" + std::to_string(pages));
    EXPECT_TRUE(run.Dump("past").index == lastPage.index);
    EXPECT_TRUE(run.Dump("keys").index == lastPage.index);
    EXPECT_TRUE(run.RunDirEntries().empty()) << "nothing saved from a text";
}

TEST(ViewerEndToEnd, BothRankingChartsOnTwoPages) {
    const std::string script =
        kToMainMenu + "key Down 5\nkey Enter\nkey Enter\ndump size1\nshot size1.png\nkey PgDn\ndump size2\n"
                      "key PgDn\ndump size3\nkey Esc\nkey Down\nkey Enter\ndump score1\nshot score1.png\n"
                      "key PgDn\ndump score2\nshot score2.png\nkey Esc\nkey Esc\nkey Esc\n";
    const RunResult run = RunMagazine(script);
    ASSERT_EQ(run.status, 0) << run.console;
    const struct {
        const char* dump;
        const char* firstLine;
    } charts[] = {{"size", "Total Meggage per Group this Issue"}, {"score", "Group Score for this Issue"}};
    for (const auto& c : charts) {
        SCOPED_TRACE(c.dump);
        const Picture first = run.Dump(std::string(c.dump) + "1");
        const Picture second = run.Dump(std::string(c.dump) + "2");
        ExpectLine(first, 10, 10,
                   "\xFA"
                   "1" +
                       std::string(c.firstLine),
                   4, "chart title");
        ExpectButtons(first, {13, 56, 99}, "chart");
        ExpectButtons(second, {13, 56, 99}, "chart page 2");
        EXPECT_NE(first.At(141, 465), 66) << "no extract button on a chart";
        EXPECT_FALSE(first.index == second.index);
    }
    EXPECT_TRUE(run.Dump("size3").index == run.Dump("size2").index) << "two pages only";
}
