// The groups' totals of this issue, and a release's score: kept while the release menus are
// built from the index, read by the statistics panel and the ranking charts.
#pragma once
#include "core/names.h"
#include "core/record.h"
#include "core/score.h"
#include <cstdint>

struct GroupTallyEntry {
    int32_t releases; // index records of the group
    int32_t bytes;    // sum of their zipSize
    double score;     // sum of their ReleaseScore
};

// Groups 1..10; entry 0 ("Other") is never counted.
extern GroupTallyEntry GroupTally[kGroupCount + 1];

// Every entry to 0.
void ClearGroupTally();

// The score terms of an index record.
inline ScoreTerms RecordScoreTerms(const ReleaseRecord& r) {
    return {r.playability, r.graphics, r.originality, r.soundScore, r.bonus, r.penalty, r.zipSize};
}
// (the four scores) / 2 + bonus - penalty + zipSize / 500000, in this order.
inline double ReleaseScore(const ReleaseRecord& r) {
    return AddScoreTerms(0.0, RecordScoreTerms(r));
}
