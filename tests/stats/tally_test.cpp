// Release scores, the group tallies and the lines of a group's statistics.
#include <gtest/gtest.h>

#include <string>

#include "core/format.h"
#include "core/issuedata.h"
#include "stats/tally.h"

namespace {

ReleaseRecord Scored(uint8_t play, uint8_t graphics, uint8_t originality, uint8_t sound, uint8_t bonus,
                     uint8_t penalty, int32_t zipSize) {
    ReleaseRecord r{};
    r.playability = play;
    r.graphics = graphics;
    r.originality = originality;
    r.soundScore = sound;
    r.bonus = bonus;
    r.penalty = penalty;
    r.zipSize = zipSize;
    return r;
}

std::string Line(const char* label, const std::string& value) {
    return std::string("\xFA"
                       "2") +
           label + "\xFA" + "0" + value;
}

class Tally : public ::testing::Test {
  protected:
    void SetUp() override { ClearGroupTally(); }
};

} // namespace

TEST_F(Tally, ReleaseScores) {
    struct Case {
        ReleaseRecord record;
        double score;
    };
    const Case cases[] = {
        {Scored(10, 10, 10, 10, 0, 0, 1000000), 22.0},
        {Scored(0, 0, 0, 0, 0, 10, 250000), -9.5},
        {Scored(7, 6, 5, 4, 0, 0, 0), 11.0}, // the size part adds nothing for 0 bytes
        {Scored(3, 0, 0, 0, 2, 0, 0), 3.5},  // halves of the quality sum
        {Scored(0, 0, 0, 0, 255, 0, 0), 255.0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(ReleaseScore(c.record), c.score);
}

TEST_F(Tally, AddingCountsReleasesBytesAndScoreOfTheGroupOnly) {
    AddToGroupTally(4, Scored(10, 10, 10, 10, 0, 0, 1000000));
    AddToGroupTally(4, Scored(0, 0, 0, 0, 0, 10, 250000));
    AddToGroupTally(4, Scored(5, 5, 5, 5, 0, 0, 0));
    AddToGroupTally(0, Scored(9, 9, 9, 9, 9, 0, 777));
    AddToGroupTally(11, Scored(9, 9, 9, 9, 9, 0, 777));

    EXPECT_EQ(GroupTally[4].releases, 3);
    EXPECT_EQ(GroupTally[4].bytes, 1250000);
    EXPECT_DOUBLE_EQ(GroupTally[4].score, 22.0 - 9.5 + 10.0);
    for (int g = 0; g <= 10; ++g)
        if (g != 4) {
            EXPECT_EQ(GroupTally[g].releases, 0) << g;
            EXPECT_EQ(GroupTally[g].bytes, 0) << g;
            EXPECT_EQ(GroupTally[g].score, 0.0) << g;
        }

    ClearGroupTally();
    EXPECT_EQ(GroupTally[4].releases, 0);
    EXPECT_EQ(GroupTally[4].score, 0.0);
}

TEST_F(Tally, TheOldScoreComesFirstAndTheTermsFollowInOrder) {
    // Adding each release's score as a whole would give 25.202014; term by term onto the old
    // value the last digit differs.
    AddToGroupTally(2, Scored(5, 5, 5, 5, 0, 0, 1000));
    AddToGroupTally(2, Scored(10, 10, 5, 5, 0, 0, 100007));
    EXPECT_EQ(GroupTally[2].score, 25.202014000000002);
}

TEST_F(Tally, ByteSumsWrapInsteadOfOverflowing) {
    AddToGroupTally(1, Scored(0, 0, 0, 0, 0, 0, 2147483647));
    AddToGroupTally(1, Scored(0, 0, 0, 0, 0, 0, 2));
    EXPECT_EQ(GroupTally[1].bytes, -2147483647);
}

TEST_F(Tally, StatisticsLines) {
    AddToGroupTally(3, Scored(10, 10, 10, 10, 0, 0, 1000000));
    AddToGroupTally(3, Scored(6, 7, 8, 9, 0, 3, 234567));
    const double score = 22.0 + 12.0 + 234567 / 500000.0;
    const auto lines = GroupStatisticsLines(3);
    EXPECT_EQ(lines[0], Line("# of Releases         : ", "2"));
    EXPECT_EQ(lines[1], Line("Meggage for this Issue: ", "1,234,567"));
    EXPECT_EQ(lines[2], Line("Cumulative Meggage    : ", FormatThousands(PriorMeggage[3] + 1234567)));
    EXPECT_EQ(lines[3], Line("Score for this Issue  : ", "34.5"));
    EXPECT_EQ(lines[4], Line("Cumulative Group Score: ", FormatScore(score + PriorScore[3])));

    // A group without releases shows its earlier totals alone.
    const auto empty = GroupStatisticsLines(8);
    EXPECT_EQ(empty[0], Line("# of Releases         : ", "0"));
    EXPECT_EQ(empty[1], Line("Meggage for this Issue: ", "0"));
    EXPECT_EQ(empty[2], Line("Cumulative Meggage    : ", FormatThousands(PriorMeggage[8])));
    EXPECT_EQ(empty[3], Line("Score for this Issue  : ", "0.0"));
    EXPECT_EQ(empty[4], Line("Cumulative Group Score: ", FormatScore(PriorScore[8])));
}
