#include "stats/tally.h"

#include "core/codes.h"
#include "core/format.h"
#include "core/issuedata.h"

namespace {

// 32-bit sums wrap as the machine's do; an index edited to huge sizes cannot make them undefined.
// quirk(tally-sums-wrap)
int32_t Add32(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

std::string StatisticsLine(std::string_view label, const std::string& value) {
    return WithCode(kColourCode, '2', label) + WithCode(kColourCode, '0', value);
}

} // namespace

void AddToGroupTally(uint8_t g, const ReleaseRecord& r) {
    if (g < 1 || g > kGroupCount) return;
    GroupTallyEntry& e = GroupTally[g];
    e.releases = Add32(e.releases, 1);
    e.bytes = Add32(e.bytes, r.zipSize);
    e.score = AddScoreTerms(e.score, RecordScoreTerms(r));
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
