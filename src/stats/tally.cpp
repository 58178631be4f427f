#include "stats/tally.h"

#include "content/format.h"
#include "content/issuedata.h"
#include "content/tables.h"
#include "screen/text.h"

GroupTallyEntry GroupTally[11];

namespace {

// The divisors are single-precision constants.
constexpr float kHalf = 2.0f;
constexpr float kBytesPerPoint = 500000.0f;

// start + (the four scores) / 2 + bonus - penalty + zipSize / 500000, from left to right: a
// release's score from 0, a tally's from its old value.
double AddScoreTerms(double start, const ReleaseRecord& r) {
    const int qualitySum = r.playability + r.graphics + r.originality + r.soundScore;
    return start + qualitySum / static_cast<double>(kHalf) + r.bonus - r.penalty +
           r.zipSize / static_cast<double>(kBytesPerPoint);
}

// 32-bit sums wrap as the machine's do; an index edited to huge sizes cannot make them undefined.
int32_t Add32(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

std::string StatisticsLine(std::string_view label, const std::string& value) {
    return WithCode(kColourCode, '2', label) + WithCode(kColourCode, '0', value);
}

} // namespace

void ClearGroupTally() {
    for (auto& e : GroupTally)
        e = GroupTallyEntry{0, 0, 0.0};
}

double ReleaseScore(const ReleaseRecord& r) {
    // 0 + x is x exactly: the same value as the terms alone.
    return AddScoreTerms(0.0, r);
}

void AddToGroupTally(uint8_t g, const ReleaseRecord& r) {
    if (g < 1 || g > kGroupCount) return;
    GroupTallyEntry& e = GroupTally[g];
    e.releases = Add32(e.releases, 1);
    e.bytes = Add32(e.bytes, r.zipSize);
    e.score = AddScoreTerms(e.score, r);
}

std::array<std::string, 5> GroupStatisticsLines(uint8_t g) {
    if (g < 1 || g > kGroupCount) g = 0;
    const GroupTallyEntry& e = GroupTally[g];
    return {
        StatisticsLine("# of Releases         : ", FormatThousands(e.releases)),
        StatisticsLine("Meggage for this Issue: ", FormatThousands(e.bytes)),
        StatisticsLine("Cumulative Meggage    : ", FormatThousands(Add32(PriorMeggage[g], e.bytes))),
        StatisticsLine("Score for this Issue  : ", FormatScore(e.score)),
        StatisticsLine("Cumulative Group Score: ", FormatScore(e.score + PriorScore[g])),
    };
}
