// The ranking charts: two tables of ten groups each, the second ranked from the order that the
// first left, every value right-aligned under a rule and its total.
#include "stats/charts.h"

#include "core/codes.h"
#include "core/format.h"
#include "core/grouptally.h"
#include "core/issuedata.h"
#include "core/shared.h"
#include "core/viewerlines.h"
#include <string>

namespace {

constexpr int kNameColumn = 21;
const std::string kRuleChar(1, static_cast<char>(0xC4)); // the horizontal line of code page 437

// The group numbers in rank order, 1..10 (entry 0 unused).
using Order = uint8_t[kGroupCount + 1];

// The exchange sort, largest first: only a greater value swaps, so equal values end wherever
// the swaps leave them (not in group order).
template <typename Value> void RankBy(Order& order, const Value& value) {
    for (int j = 1; j <= kGroupCount - 1; ++j)
        for (int i = j; i <= kGroupCount; ++i)
            if (value(order[i]) > value(order[j])) {
                const uint8_t t = order[i];
                order[i] = order[j];
                order[j] = t;
            }
}

// The two bytes of a colour code with its digit.
std::string Colour(char digit) {
    return WithCode(kColourCode, digit, "");
}

void SetLine(int n, const std::string& text) {
    ViewerLines.line[n].Assign(text);
}

// A value longer than its field is not padded: quirk(chart-value-width).
std::string EntryLine(uint8_t g, const std::string& valueText, int width) {
    const std::string_view name = GroupTable[g].displayName.View();
    return Colour('4') + std::string(name) + PadSpaces(kNameColumn, static_cast<int>(name.size())) + ": " +
           Colour('1') + PadSpaces(width, static_cast<int>(valueText.size())) + valueText;
}

std::string Repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i)
        out += s;
    return out;
}

std::string RuleLine(const std::string& rule) {
    return std::string(22, ' ') + Colour('4') + rule;
}

// quirk(chart-value-width)
std::string TotalLine(int lead, int width, const std::string& totalText) {
    return std::string(static_cast<size_t>(lead), ' ') + Colour('1') +
           PadSpaces(width, static_cast<int>(totalText.size())) + totalText;
}

// Sizes add as signed 32-bit numbers, as the tallies and the priors are held; scores as reals.
// quirk(tally-sums-wrap)
int32_t Add(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
double Add(double a, double b) {
    return a + b;
}

// Ranks the groups by value (starting from the order as it stands) onto the ten lines from
// firstLine, each value formatted and right-aligned in a field of width; returns their total.
template <typename Value, typename Format>
auto RankedEntries(Order& order, int firstLine, const Value& value, const Format& format, int width) {
    RankBy(order, value);
    decltype(value(1)) total = 0;
    for (int k = 1; k <= kGroupCount; ++k) {
        const uint8_t g = order[k];
        total = Add(total, value(g));
        SetLine(firstLine + k - 1, EntryLine(g, format(value(g)), width));
    }
    return total;
}

// Empties the buffer and the record title, sets the order to 1..10 and writes the first title.
void StartCharts(Order& order, const char* firstTitle) {
    for (auto& l : ViewerLines.line)
        l.Clear();
    RecordBuffer.title.Clear();
    for (uint8_t g = 1; g <= kGroupCount; ++g)
        order[g] = g;
    SetLine(1, Colour('1') + firstTitle);
}

} // namespace

void BuildMeggageCharts() {
    Order order;
    StartCharts(order, "Total Meggage per Group this Issue");
    const auto issueBytes = [](uint8_t g) { return GroupTally[g].bytes; };
    const auto cumulative = [](uint8_t g) { return Add(PriorMeggage[g], GroupTally[g].bytes); };
    const auto format = [](int32_t v) { return FormatThousands(v); };
    const std::string rule = Repeat(kRuleChar, 12);

    const int32_t issueTotal = RankedEntries(order, 3, issueBytes, format, 11);
    SetLine(13, RuleLine(rule));
    SetLine(14, TotalLine(23, 11, FormatThousands(issueTotal)));

    SetLine(23, Colour('1') + "Cumulative Meggage per Group");
    const int32_t cumulativeTotal = RankedEntries(order, 25, cumulative, format, 11);
    SetLine(35, RuleLine(rule));
    SetLine(36, TotalLine(23, 11, FormatThousands(cumulativeTotal)));
    ViewerLines.lineCount = 36;
}

void BuildScoreCharts() {
    Order order;
    StartCharts(order, "Group Score for this Issue");
    const auto issueScore = [](uint8_t g) { return GroupTally[g].score; };
    const auto cumulative = [](uint8_t g) { return GroupTally[g].score + PriorScore[g]; };
    const auto format = [](double v) { return FormatScore(v); };

    const double issueTotal = RankedEntries(order, 3, issueScore, format, 5);
    SetLine(13, RuleLine(Repeat(kRuleChar, 6)));
    SetLine(14, TotalLine(23, 5, FormatScore(issueTotal)));

    SetLine(23, Colour('1') + "Cumulative Group Score");
    const double cumulativeTotal = RankedEntries(order, 25, cumulative, format, 5);
    SetLine(35, RuleLine(Repeat(kRuleChar, 5) + "-"));
    SetLine(36, TotalLine(22, 6, FormatScore(cumulativeTotal)));
    ViewerLines.lineCount = 36;
}
