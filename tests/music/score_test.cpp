// The score as an editor writes it: what a row of cells means, every fault reported at its line,
// and dm-modcompose run as the build runs it (a fault stops it with one line and no file; the
// same score always gives the same bytes).
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "../support/run_command.h"
#include "../support/scratch_directory.h"
#include "modwriter.h"
#include "score.h"

namespace fs = std::filesystem;
using namespace modcompose;

namespace {

// A whole score around one track body (64 rows for the body to fill).
std::string WithTrack(const std::string& body, const std::string& head = "") {
    return head + "instrument bass fm\ntrack t @bass\n" + body + "\nend\npattern p t - - -\norder p\n";
}

// The fault message of a score, or "" when it composes.
std::string Fault(const std::string& text) {
    try {
        BuildModule(ParseScore(text, "score.txt"));
    } catch (const ScoreError& e) {
        return e.what();
    }
    return "";
}

TEST(ScoreCells, RowsReadAsTrackerCells) {
    struct Case {
        const char* row;
        int note;
        int instrument;
        int effect;
        int param;
    } cases[] = {
        {".", kNoNote, 0, 0, 0},
        {"A-1", 9, 1, 0, 0},               // the track's instrument
        {"G#1", 8, 1, 0, 0},               // a sharp, not a comment
        {"C-3@hat", 24, 2, 0, 0},          // an instrument of its own
        {"B-3@hat:C20", 35, 2, 0xC, 0x20}, // and an effect
        {":a04", kNoNote, 0, 0xA, 0x04},   // an effect alone, lower-case hex
        {"k", 12, 2, 0xC, 0x30},           // alias k = C-2@hat:C30
        {"k:037", 12, 2, 0x0, 0x37},       // an alias with its effect replaced
    };
    for (const Case& c : cases) {
        const std::string head = "instrument bass fm\ninstrument hat noise\nalias k C-2@hat:C30\n";
        const std::string text = head + "track t @bass\n" + c.row +
                                 " . . . . . . . # a comment\n. *56\nend\n" + "pattern p t - - -\norder p\n";
        const Score s = ParseScore(text, "score.txt");
        ASSERT_EQ(s.tracks[0].rows.size(), 64u) << c.row;
        const Cell& cell = s.tracks[0].rows[0];
        EXPECT_EQ(cell.note, c.note) << c.row;
        EXPECT_EQ(cell.instrument, c.instrument) << c.row;
        EXPECT_EQ(cell.effect, c.effect) << c.row;
        EXPECT_EQ(cell.param, c.param) << c.row;
        EXPECT_TRUE(s.tracks[0].rows[1].Empty()) << c.row;
    }
}

TEST(ScoreCells, RepeatsAndBarLinesFillRows) {
    const Score s = ParseScore(WithTrack("C-2 . | E-2 . *8\nG-2 . . . *8"), "score.txt");
    const auto& rows = s.tracks[0].rows;
    ASSERT_EQ(rows.size(), 64u);
    EXPECT_EQ(rows[0].note, 12);
    EXPECT_EQ(rows[2].note, 16);
    EXPECT_EQ(rows[28].note, 12); // the eighth time round
    EXPECT_EQ(rows[32].note, 19);
    EXPECT_TRUE(rows[33].Empty());
    EXPECT_EQ(rows[60].note, 19);
}

TEST(ScoreFaults, EachIsReportedAtItsLine) {
    const std::string rows64 = ". *64";
    struct Case {
        std::string text;
        const char* message;
    } cases[] = {
        {WithTrack("H-2 . . . *16"), "score.txt:3: unknown note 'H-2' in 'H-2'"},
        {WithTrack("C-4 . . . *16"), "score.txt:3: note C-4 is outside the range C-1 to B-3"},
        {WithTrack("E#2 . . . *16"), "score.txt:3: unknown note 'E#2' in 'E#2'"},
        {WithTrack("C-2@drum . . . *16"), "score.txt:3: unknown instrument 'drum' in 'C-2@drum'"},
        {WithTrack("C-2 . . . *15\n. . ."), "score.txt:2: track 't' has 63 rows; a pattern has 64"},
        {WithTrack("C-2 . . . *17"), "score.txt:2: track 't' has 68 rows; a pattern has 64"},
        {WithTrack("C-2:C2 . . . *16"), "score.txt:3: effect 'C2' is not three hex digits such as C20"},
        {WithTrack("C-2:C41 . . . *16"), "score.txt:3: volume C41 is above C40"},
        {WithTrack("C-2:F00 . . . *16"), "score.txt:3: F00 stops the song"},
        {WithTrack("C-2:B01 . . . *16"),
         "score.txt:3: position jumps (B) are not used: the order list says what plays next"},
        {WithTrack("snare . . . *16"), "score.txt:3: unknown alias 'snare'"},
        {WithTrack("C-2 . . . *99"), "score.txt:3: a repeat is written *N with N from 1 to 64"},
        {"instrument bass fm bogus=1\n", "score.txt:1: 'bogus' is not a parameter of the fm voice"},
        {"instrument bass fm volume=65\n", "score.txt:1: volume must be 0 to 64"},
        {"instrument bass fm index=lots\n", "score.txt:1: index: 'lots' is not a number"},
        {"instrument bass fm index=11\n", "score.txt:1: index must be 0 to 10"},
        {"instrument bass fm base=H2\n", "score.txt:1: base: 'H2' is not a pitch such as C4 or F#3"},
        {"instrument bass tone wave=noise\n",
         "score.txt:1: wave 'noise' is not one of saw, square, pulse, triangle, sine"},
        {"instrument bass organ\n", "score.txt:1: unknown voice 'organ' (tone, fm, kick, snare or noise)"},
        {"instrument bass fm\ninstrument bass kick\n", "score.txt:2: instrument 'bass' is declared twice"},
        {"instrument bass fm label=\"a label of more than 22\"\n",
         "score.txt:1: the label is longer than 22 characters"},
        {"title \"twenty-one characters\"\n", "score.txt:1: the title is longer than 20 characters"},
        {"title \"open\n", "score.txt:1: a quote is not closed"},
        {"speed 0\n", "score.txt:1: speed (ticks a row) must be 1 to 31"},
        {"tempo 31\n", "score.txt:1: tempo (beats a minute) must be 32 to 255"},
        {"volume 3\n", "score.txt:1: unknown statement 'volume'"},
        {"end\n", "score.txt:1: 'end' outside a track"},
        {"instrument bass fm\ntrack t @bass\n" + rows64 + "\n", "score.txt:2: track 't' has no 'end'"},
        {"instrument bass fm\ntrack t\nC-2 . . . *16\nend\n",
         "score.txt:3: note C-2 has no instrument: give the track one (track NAME @inst)"},
        {"instrument bass fm\ntrack t @bass\n" + rows64 + "\nend\npattern p t u - -\n",
         "score.txt:5: unknown track 'u'"},
        {"instrument bass fm\ntrack t @bass\n" + rows64 + "\nend\npattern p t - -\n",
         "score.txt:5: pattern needs a name and four tracks ('-' for a silent channel)"},
        {WithTrack(rows64) + "order q\n", "score.txt:7: unknown pattern 'q'"},
        {"instrument bass fm\ntrack t @bass\n" + rows64 + "\nend\npattern p t - - -\n",
         "score.txt:5: the score has no order list"},
        {"# nothing but a comment\n", "score.txt:1: the score declares no instrument"},
        // The restart position: inside the order list, set once, and a jump back from a pattern
        // that plays only at the end, from a row with room for it.
        {WithTrack(rows64) + "restart 1\n", "score.txt:7: restart 1 is past the last order position, 0"},
        {WithTrack(rows64) + "restart 0\nrestart 0\n", "score.txt:8: the restart position is set twice"},
        {WithTrack(rows64) + "order p\nrestart 1\n", "score.txt:8: pattern 'p' ends the song but also plays "
                                                     "at order 0: the jump back would play there too"},
        {"instrument bass fm\ntrack t @bass\n" + rows64 + "\nend\ntrack u @bass\nC-2:C20 *64\nend\n" +
             "pattern p t - - -\npattern r t t - -\npattern q u u u u\norder p r q\nrestart 1\n",
         "score.txt:12: the last row of pattern 'q' has no free effect for the jump back"},
        {"instrument bass fm\ntrack t @bass\n" + rows64 + "\nend\ntrack u @bass\n. *63\n:D00\nend\n" +
             "pattern p t - - -\npattern q u - - -\norder p q\nrestart 1\n",
         "score.txt:7: the last row of pattern 'q' breaks (D) where the song jumps back"},
        // The speed and tempo go into the first row played; here every channel's effect is taken.
        {"speed 5\ninstrument bass fm\ntrack t @bass\nC-2:C20 . . . *16\nend\npattern p t t t t\norder p\n",
         "score.txt:1: the first row of pattern 'p' has no free effect for the speed and tempo"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Fault(c.text), c.message) << c.text;
}

TEST(ScoreFaults, MessageLinesOnlyFillFreeSlots) {
    std::string text;
    for (int i = 1; i <= 30; ++i)
        text += "instrument i" + std::to_string(i) + " kick\n";
    text += "message \"one\"\nmessage \"two\"\n"; // lines 31 and 32: one slot is left
    text += "track t @i1\n. *64\nend\npattern p t - - -\norder p\n";
    EXPECT_EQ(Fault(text), "score.txt:32: no sample slot is left for this message line (31 slots in all)");
}

// dm-modcompose as the build runs it.
using ToolRun = testing_support::CommandRun;

ToolRun Compose(const std::string& score, const std::string& out) {
    return testing_support::RunCommand(std::string(DM_MODCOMPOSE) + " '" + score + "' '" + out + "'");
}

std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class ComposeTool : public ::testing::Test {
  protected:
    testing_support::ScratchDirectory dir_{"modcompose"};
};

TEST_F(ComposeTool, SameScoreSameBytes) {
    const fs::path first = dir_ / "first.mus", second = dir_ / "second.mus";
    ASSERT_EQ(Compose(DM_MUSIC_SCORE, first.string()).exitCode, 0);
    ASSERT_EQ(Compose(DM_MUSIC_SCORE, second.string()).exitCode, 0);
    const std::string a = ReadBytes(first), b = ReadBytes(second);
    EXPECT_GT(a.size(), 1084u);
    EXPECT_TRUE(a == b) << "two runs over the same score differ";
    // The build's own module came from the same score by the same tool.
    EXPECT_TRUE(ReadBytes(DM_MUSIC_MODULE) == a) << "the built module is not what the score gives";
}

TEST_F(ComposeTool, FaultStopsWithOneLineAndNoFile) {
    const fs::path score = dir_ / "score.txt", out = dir_ / "out.mus";
    std::ofstream(score) << WithTrack("C-2 . . . *16\nQ-2");
    std::ofstream(out) << "an old module";
    const ToolRun run = Compose(score.string(), out.string());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.output, score.string() + ":4: unknown note 'Q-2' in 'Q-2'\n");
    EXPECT_FALSE(fs::exists(out));
}

TEST_F(ComposeTool, MissingScoreIsNamed) {
    const fs::path out = dir_ / "out.mus";
    const ToolRun run = Compose((dir_ / "none.txt").string(), out.string());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.output, (dir_ / "none.txt").string() + ": cannot be read\n");
    EXPECT_FALSE(fs::exists(out));
}

} // namespace
