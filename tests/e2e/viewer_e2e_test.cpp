// The viewer end to end: a release's review opened from the group menus, paged, saved and
// signalled; an embedded text paged in the reader's colour; the two ranking charts. What the
// pages must show is written out here from the issue's sources (data/issue), or read from them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "harness.h"
#include "screen_check.h"

using namespace e2e;
namespace fs = std::filesystem;

namespace {

// A line written with the issue sources' markup: {cN} is the colour code (0xFA N), {fN} the font
// code (0xFB N), {{ a plain brace.
// A release as its review page must show it, written out from its file in data/issue/releases/:
// the data sheet (22 lines), the review text, a blank line and the trailer, each line with its
// codes. The Game Score is the documented formula, (playability + graphics + originality +
// sound) / 2 + bonus - penalty + zip size / 500,000, to one decimal.
struct Review {
    const char* name;
    const char* keys; // from the group menu to the release
    const char* title;
    int titleX; // the title centred: 180 less 8 pixels for every two of its characters
    int sound, graphics, originality, playability;
    const char* savedAs;
    std::vector<std::string> page;
};

const Review kReviews[] = {
    {"Strange Attractor: game type 0 named by the record, three pages",
     "key Down 1\nkey Enter\nkey Down 3\nkey Enter\n",
     "Strange Attractor",
     116,
     2,
     9,
     8,
     4,
     "Strange_.REV",
     {
         "{c1}Game Type     :{c4}Fractal Toy",
         "{c1}File Name     :{c4}STRATTR.ZIP",
         "{c1}Group         :{c4}KRAKEN",
         "{c1}Date Released :{c4}09-26-93",
         "{c1}Distributed by:{c4}Fernleaf Software",
         "{c1}Installed Size:{c4}722,944 bytes",
         "{c1}Zip Size      :{c4}301,776 bytes",
         "{c1}# of Disks    :{c4}1",
         "",
         "",
         "{c1}Installation  :",
         "{c4}Unzip and run ATTRACT.EXE;",
         "{c4}a 387 math chip helps a lot",
         "",
         "",
         "{c1}Sound :{c4}PC Speaker",
         "{c1}Video :{c4}VGA 256 col., SVGA 640x480",
         "{c1}Docs  :{c4}Formula notes in ATTRACT.DOC",
         "{c1}Cheats:{c4}None found",
         "",
         "{c1}Game Score:{c4}12.1", // 23 / 2 + 0.603552
         "  {c1}[Bonus  :{c4}0   {c1}Penalty:{c4}0{c1}]",
         "{c4}Not a game. I reviewed it anyway,",
         "{c4}because I am the editor, and because",
         "{c4}Knightfork would not let me near the",
         "{c4}cable game.",
         "{c4}",
         "{c4}It draws fractals. Pick one of nine",
         "{c4}formulas, drag a box with the mouse",
         "{c4}and it zooms in, and in, and in. 3D",
         "{c4}attractors spin as they draw; a",
         "{c4}\"wander\" mode picks its own zooms all",
         "{c4}night.",
         "{c4}",
         "{c4}On the 486, math chip built in, a",
         "{c4}screen takes seconds; on the 386SX,",
         "{c4}put the kettle on. Palette cycling",
         "{c4}turns every picture into a lava lamp.",
         "{c4}Frames save as PCX for your paint",
         "{c4}program or BMP for Windows wallpaper.",
         "{c4}Sound: one beep. Greets to Kraken for",
         "{c4}the formula notes, which explain the",
         "{c4}maths better than my old teacher did.",
         "{c4}",
         "{c4}{c1}Why it is in a games magazine",
         "{c4}Because the staff would not leave it",
         "{c4}alone. I found Coldsnap zoomed into",
         "{c4}the same spiral for an hour, and",
         "{c4}Nettle timing how long the 386SX took",
         "{c4}to draw one screen, which is the most",
         "{c4}Nettle thing anyone has ever done.",
         "{c4}",
         "{c4}{c1}Verdict: a lovely waste of nights.",
         "{c4}No goal, no score, no end. I lost",
         "{c4}three nights to it, gladly. For",
         "{c4}anyone with a math chip and nowhere",
         "{c4}to be; the rest, put the kettle on.",
         "",
         "{c1}Review Time: {c4}3 nights",
         "{c1}Reviewed By: {c4}{f5}Stet",
     }},
    {"Cribbage Corner: group 0 named by the record, the last page the second",
     "key Down 10\nkey Enter\nkey Enter\n",
     "Cribbage Corner",
     124,
     2,
     3,
     4,
     6,
     "Cribbage.REV",
     {
         "{c1}Game Type     :{c4}Card Game",
         "{c1}File Name     :{c4}CRIBCORN.ZIP",
         "{c1}Group         :{c4}HERMIT",
         "{c1}Date Released :{c4}09-06-93",
         "{c1}Distributed by:{c4}Pegboard Shareware",
         "{c1}Installed Size:{c4}498,210 bytes",
         "{c1}Zip Size      :{c4}241,765 bytes",
         "{c1}# of Disks    :{c4}1",
         "",
         "",
         "{c1}Installation  :",
         "{c4}Unzip to a floppy or hard",
         "{c4}disk, run CRIB.EXE",
         "",
         "",
         "{c1}Sound :{c4}PC Speaker only",
         "{c1}Video :{c4}VGA 16 colours, EGA, CGA",
         "{c1}Docs  :{c4}Rules in CRIB.DOC",
         "{c1}Cheats:{c4}None found",
         "",
         "{c1}Game Score:{c4}8.0", // 15 / 2 + 0.48353
         "  {c1}[Bonus  :{c4}0   {c1}Penalty:{c4}0{c1}]",
         "{c4}The registered version of a shareware",
         "{c4}cribbage game, from a lone cracker,",
         "{c4}HERMIT, who removed the nag screen",
         "{c4}and the registration check and, to",
         "{c4}his credit, touched nothing else.",
         "{c4}",
         "{c4}Aunt Edna, the Postmistress and the",
         "{c4}Sharp play from cautious to cunning,",
         "{c4}and the Sharp discards to the crib",
         "{c4}like a man who does it for money.",
         "{c4}Count your own hands with muggins on",
         "{c4}and the computer steals every point",
         "{c4}you miss, as club players do. The",
         "{c4}board is a brown rectangle, and the",
         "{c4}sound, one beep per peg, earns its 2.",
         "{c4}",
         "{c4}{c1}Verdict",
         "{c4}Plain, and still a nice way to lose",
         "{c4}an evening.",
         "",
         "{c1}Review Time: {c4}4 hours",
         "{c1}Reviewed By: {c4}{f5}Inkblot",
     }},
    {"Dirigible Admiral: a penalty, a negative score, millions of bytes",
     "key Down 3\nkey Enter\nkey Down 4\nkey Enter\n",
     "Dirigible Admiral",
     116,
     1,
     3,
     2,
     2,
     "Dirigibl.REV",
     {
         "{c1}Game Type     :{c4}Flight Sim.",
         "{c1}File Name     :{c4}DIRIGADM.ZIP",
         "{c1}Group         :{c4}BRASSMOTH",
         "{c1}Date Released :{c4}09-16-93",
         "{c1}Distributed by:{c4}Aerostat Software",
         "{c1}Installed Size:{c4}2,506,752 bytes",
         "{c1}Zip Size      :{c4}1,104,392 bytes",
         "{c1}# of Disks    :{c4}1",
         "",
         "",
         "{c1}Installation  :",
         "{c4}DO NOT run INSTALL.BAT: it",
         "{c4}overwrites your CONFIG.SYS",
         "",
         "",
         "{c1}Sound :{c4}PC Speaker, AdLib (music)",
         "{c1}Video :{c4}VGA 256 colours, EGA",
         "{c1}Docs  :{c4}Half a page in DIRIGADM.TXT",
         "{c1}Cheats:{c4}None found",
         "",
         "{c1}Game Score:{c4}-5.8", // 8 / 2 - 12 + 2.208784
         "  {c1}[Bonus  :{c4}0   {c1}Penalty:{c4}12{c1}]",
         "{c4}An airship simulator ought to be",
         "{c4}slow, majestic and a little mad. The",
         "{c4}half-page manual promises \"majesty\";",
         "{c4}this one, the month's second airship",
         "{c4}after Skyhook Squadron, manages slow.",
         "{c4}Flatspin, who has the flight sims,",
         "{c4}passed it to me: an airship, he",
         "{c4}says, is strategy with a gas bag.",
         "{c4}",
         "{c4}You command a rigid airship through",
         "{c4}twelve missions of bombing, scouting",
         "{c4}and escort, mostly waiting for it to",
         "{c4}turn. Realistic, perhaps: the real",
         "{c4}ones took minutes to come about.",
         "{c4}There is nothing to do meanwhile. The",
         "{c4}ground is a green plane with grey",
         "{c4}boxes, the biplanes flat triangles;",
         "{c4}the PC speaker drones throughout.",
         "{c4}",
         "{c4}{c1}The penalty, and why",
         "{c4}INSTALL.BAT copies its own CONFIG.SYS",
         "{c4}and AUTOEXEC.BAT over yours, without",
         "{c4}backup or warning; two of our",
         "{c4}machines lost their mouse and CD-ROM",
         "{c4}drivers. Worse, Brass Moth left the",
         "{c4}manual-word check in: at mission four",
         "{c4}it asks for a word, accepts nothing",
         "{c4}and hangs. Six points each.",
         "{c4}",
         "{c4}{c1}Verdict: do not download.",
         "{c4}Not worth your evening, nor your",
         "{c4}CONFIG.SYS. From the group of Iron",
         "{c4}Lattice, careless.",
         "",
         "{c1}Review Time: {c4}3 hours",
         "{c1}Reviewed By: {c4}{f5}Inkblot",
     }},
};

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
    for (const Review& review : kReviews) {
        SCOPED_TRACE(review.name);
        std::vector<std::string> page;
        for (const std::string& line : review.page)
            page.push_back(Coded(line));
        const int lines = static_cast<int>(page.size());
        const int lastTop = 1 + 22 * ((lines - 1) / 22);

        std::string script = kToMainMenu + "key Enter\n" + review.keys;
        script += "dump page1\nshot review1.png\nkey PgDn\ndump page2\nshot review2.png\n";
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
            colour = ExpectLine(p1, 30, 60 + 16 * (i - 1), page[i - 1], colour,
                                "page 1 line " + std::to_string(i));
        ExpectLine(p1, review.titleX, 5, Coded("{f2}{c3}") + review.title, 1, "title");
        ExpectLine(p1, 28, 423, Coded("{c6}Sound"), 1, "label");
        ExpectLine(p1, 28, 436, Coded("{c6}Graphics"), 1, "label");
        ExpectLine(p1, 170, 423, Coded("{c6}Originality"), 1, "label");
        ExpectLine(p1, 170, 436, Coded("{c6}Playability"), 1, "label");
        ExpectBar(p1, 100, 426, review.sound, "sound");
        ExpectBar(p1, 100, 439, review.graphics, "graphics");
        ExpectBar(p1, 270, 426, review.originality, "originality");
        ExpectBar(p1, 270, 439, review.playability, "playability");
        ExpectButtons(p1, {13, 56, 99, 142}, "review");
        EXPECT_NE(p1.At(211, 465), 66) << "no screen-shot button without the archive";

        // Page 2 starts with review line 1 at y 60.
        const Picture p2 = run.Dump("page2");
        colour = 4;
        for (int i = 23; i <= std::min(lines, 44); ++i)
            colour = ExpectLine(p2, 30, 60 + 16 * (i - 23), page[i - 1], colour,
                                "page 2 line " + std::to_string(i));
        ExpectButtons(p2, {13, 56, 99, 142}, "page 2");

        // The last page ends with the trailer; PgDn there changes nothing, nor does E on screen.
        const Picture last = run.Dump("last");
        colour = 4;
        for (int i = lastTop; i <= lines; ++i)
            colour = ExpectLine(last, 30, 60 + 16 * (i - lastTop), page[i - 1], colour,
                                "last page line " + std::to_string(i));
        EXPECT_TRUE(run.Dump("past").index == last.index);
        EXPECT_TRUE(run.Dump("extracted").index == last.index);

        // The saved review: the page without codes, CR LF lines, as often as it is saved.
        std::string expected;
        for (const auto& l : page)
            expected += WithoutCodes(l) + "\r\n";
        std::ifstream saved(run.runDir / review.savedAs, std::ios::binary);
        ASSERT_TRUE(saved) << review.savedAs;
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(saved), {}), expected);
        // Besides it only the capture, which the run writes into its directory.
        auto entries = run.RunDirEntries();
        std::sort(entries.begin(), entries.end());
        EXPECT_EQ(entries, (std::vector<std::string>{review.savedAs, "signal.wav"}));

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
}

TEST(ViewerEndToEnd, OtherReviewsItemFourPagedInTheReadersColour) {
    // Item 4 opens text 209: each line of its source file is a display line.
    std::ifstream source(fs::path(DM_ISSUE_SOURCES_DIR) / "texts/209-iron-lattice-quill-2.txt");
    ASSERT_TRUE(source);
    std::vector<std::string> lines;
    for (std::string line; std::getline(source, line);)
        lines.push_back(Coded(line));
    ASSERT_GT(lines.size(), 27u) << "a text of more than one page";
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
