// The groups' totals of this issue, kept while the release menus are built from the index.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include "content/releases.h"

struct GroupTallyEntry {
    int32_t releases; // index records of the group
    int32_t bytes;    // sum of their zipSize
    double score;     // sum of their ReleaseScore
};

// Groups 1..10; entry 0 ("Other") is never counted.
extern GroupTallyEntry GroupTally[11];

// Every entry to 0.
void ClearGroupTally();
// (the four scores) / 2 + bonus - penalty + zipSize / 500000, in this order.
double ReleaseScore(const ReleaseRecord& r);
// Adds a record of group g (1..10) to its entry; the old score comes first, then the terms of
// ReleaseScore in their order. Other groups are ignored.
void AddToGroupTally(uint8_t g, const ReleaseRecord& r);

// The five lines of a group's statistics under its release list: a blue label, a black value.
std::array<std::string, 5> GroupStatisticsLines(uint8_t g);
