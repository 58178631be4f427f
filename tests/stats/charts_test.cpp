// The ranking charts: the exchange sort with its ties, the second ranking starting from the
// first, the totals and the right-aligned columns.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/format.h"
#include "core/grouptally.h"
#include "core/issuedata.h"
#include "core/shared.h"
#include "core/viewerlines.h"
#include "stats/charts.h"

namespace {

const std::string kRule(1, '\xC4');

// The visible text of a line: inline code pairs removed.
std::string Visible(int n) {
    const std::string_view s = ViewerLines.line[n].View();
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        const auto c = static_cast<uint8_t>(s[i]);
        if (c == 0xFA || c == 0xFB) {
            ++i;
            continue;
        }
        out += s[i];
    }
    return out;
}

// The groups of lines first..first + 9, by their display names.
std::vector<int> Ranking(int first) {
    std::vector<int> order;
    for (int n = first; n < first + 10; ++n) {
        const std::string text = Visible(n);
        for (int g = 1; g <= kGroupCount; ++g) {
            const std::string name(GroupTable[g].displayName.View());
            if (text.compare(0, name.size(), name) == 0 && text[name.size()] == ' ') order.push_back(g);
        }
    }
    return order;
}

class Charts : public ::testing::Test {
  protected:
    void SetUp() override {
        ClearGroupTally();
        for (auto& l : ViewerLines.line)
            l.Assign("left over");
        ViewerLines.lineCount = 99;
        RecordBuffer.title.Assign("A review shown before");
    }
};

} // namespace

TEST_F(Charts, TiesFollowTheExchangeSort) {
    struct Case {
        std::vector<int32_t> bytes; // groups 1.. in order, the rest 0
        std::vector<int> ranking;
    } cases[] = {
        {{5, 5, 7}, {3, 2, 1, 4, 5, 6, 7, 8, 9, 10}},
        {{5, 7, 7}, {2, 3, 1, 4, 5, 6, 7, 8, 9, 10}},
        {{0, 0, 0, 0, 0, 0, 0, 0, 0, 1}, {10, 2, 3, 4, 5, 6, 7, 8, 9, 1}},
        {{-1, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {2, 3, 4, 5, 6, 7, 8, 9, 10, 1}},
    };
    for (const auto& c : cases) {
        ClearGroupTally();
        for (size_t g = 0; g < c.bytes.size(); ++g) {
            GroupTally[g + 1].bytes = c.bytes[g];
            GroupTally[g + 1].score = c.bytes[g];
        }
        BuildMeggageCharts();
        EXPECT_EQ(Ranking(3), c.ranking) << "by size, case starting " << c.bytes[0];
        BuildScoreCharts();
        EXPECT_EQ(Ranking(3), c.ranking) << "by score, case starting " << c.bytes[0];
    }
}

TEST_F(Charts, SecondRankingStartsFromTheFirst) {
    // Every cumulative value equal: the second table keeps the order the first one left,
    // which here is the reverse of the earlier issues' meggage.
    int32_t top = 0;
    for (int g = 1; g <= kGroupCount; ++g)
        top = std::max(top, PriorMeggage[g]);
    for (int g = 1; g <= kGroupCount; ++g)
        GroupTally[g].bytes = top - PriorMeggage[g];
    BuildMeggageCharts();
    EXPECT_EQ(Ranking(25), Ranking(3));
    EXPECT_NE(Ranking(3), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
}

TEST_F(Charts, MeggageLayoutAndTotals) {
    for (int g = 1; g <= kGroupCount; ++g)
        GroupTally[g].bytes = g * 1234567;
    BuildMeggageCharts();

    EXPECT_EQ(ViewerLines.lineCount, 36);
    EXPECT_TRUE(RecordBuffer.title.Empty()) << "a chart is not a review";
    EXPECT_EQ(ViewerLines.line[1].View(), "\xFA"
                                          "1Total Meggage per Group this Issue");
    EXPECT_EQ(ViewerLines.line[23].View(), "\xFA"
                                           "1Cumulative Meggage per Group");
    for (int n : {2, 15, 22, 24, 37, 125})
        EXPECT_TRUE(ViewerLines.line[n].Empty()) << "line " << n;

    // Group 10 has the most bytes: first, its value right-aligned so the column ends at 34.
    const std::string name(GroupTable[10].displayName.View());
    EXPECT_EQ(ViewerLines.line[3].View(), "\xFA"
                                          "4" +
                                              name + std::string(21 - name.size(), ' ') +
                                              ": \xFA"
                                              "1" +
                                              std::string(11 - 10, ' ') + "12,345,670");
    EXPECT_EQ(ViewerLines.line[13].View(), std::string(22, ' ') +
                                               "\xFA"
                                               "4" +
                                               std::string(12 * 1, '\xC4'));
    // 1234567 * 55 = 67,901,185.
    EXPECT_EQ(ViewerLines.line[14].View(), std::string(23, ' ') +
                                               "\xFA"
                                               "1" +
                                               std::string(1, ' ') + "67,901,185");
    for (int n = 3; n <= 14; ++n)
        EXPECT_EQ(Visible(n).size(), 34u) << "line " << n;

    int64_t cumulative = 0;
    for (int g = 1; g <= kGroupCount; ++g)
        cumulative += PriorMeggage[g] + g * 1234567;
    const std::string total = Visible(36);
    std::string digits;
    for (char c : total)
        if (c >= '0' && c <= '9') digits += c;
    EXPECT_EQ(digits, std::to_string(cumulative));
    for (int n = 25; n <= 34; ++n)
        EXPECT_EQ(Visible(n).size(), 34u) << "line " << n;
}

TEST_F(Charts, ScoreLayoutAndTotals) {
    const double scores[] = {0, 12.25, 40.0, -3.5, 8.04, 0, 0, 19.96, 0, 0, 7.5};
    for (int g = 1; g <= kGroupCount; ++g)
        GroupTally[g].score = scores[g];
    BuildScoreCharts();

    EXPECT_EQ(ViewerLines.lineCount, 36);
    EXPECT_EQ(ViewerLines.line[1].View(), "\xFA"
                                          "1Group Score for this Issue");
    EXPECT_EQ(ViewerLines.line[23].View(), "\xFA"
                                           "1Cumulative Group Score");
    // 40.0 first; the negative score last, below the groups at 0.0.
    EXPECT_EQ(Ranking(3).front(), 2);
    EXPECT_EQ(Ranking(3).back(), 3);
    const std::string first(GroupTable[2].displayName.View());
    EXPECT_EQ(Visible(3), first + std::string(21 - first.size(), ' ') + ":  40.0");
    EXPECT_EQ(Visible(12).substr(Visible(12).size() - 5), " -3.5");
    EXPECT_EQ(ViewerLines.line[13].View(), std::string(22, ' ') +
                                               "\xFA"
                                               "4" +
                                               std::string(6, '\xC4'));
    EXPECT_EQ(ViewerLines.line[35].View(), std::string(22, ' ') +
                                               "\xFA"
                                               "4" +
                                               std::string(5, '\xC4') + "-");
    // 12.25 + 40 - 3.5 + 8.04 + 19.96 + 7.5 = 84.25, shown to one decimal.
    EXPECT_EQ(Visible(14), std::string(23, ' ') + " 84.3");
    for (int n = 3; n <= 14; ++n)
        EXPECT_EQ(Visible(n).size(), 28u) << "line " << n;
    // A cumulative value of 1000.0 or more outgrows its field of 5 by one column.
    const std::vector<int> second = Ranking(25);
    ASSERT_EQ(second.size(), 10u);
    for (int k = 0; k < 10; ++k) {
        const std::string value = FormatScore(scores[second[k]] + PriorScore[second[k]]);
        const std::string line = Visible(25 + k);
        EXPECT_EQ(line.size(), 23 + std::max<size_t>(5, value.size())) << "line " << 25 + k;
        EXPECT_EQ(line.substr(line.size() - value.size()), value);
    }
    EXPECT_EQ(Visible(36).size(), 28u);
}

TEST_F(Charts, LongTotalsAreNotPadded) {
    // A total of 1,000,000,000 or more outgrows its field and stands two columns further right.
    for (int g = 1; g <= kGroupCount; ++g)
        GroupTally[g].bytes = 150000000;
    BuildMeggageCharts();
    EXPECT_EQ(Visible(14), std::string(23, ' ') + "1,500,000,000");
    EXPECT_EQ(Visible(14).size(), 36u);
}
