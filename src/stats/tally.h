// Counting a release into its group's totals, and the group's statistics panel.
#pragma once
#include "core/grouptally.h"
#include "core/record.h"
#include <array>
#include <cstdint>
#include <string>

// Adds a record of group g (1..10) to its entry; the old score comes first, then the terms of
// ReleaseScore in their order. Other groups are ignored.
void AddToGroupTally(uint8_t g, const ReleaseRecord& r);

// The five lines of a group's statistics under its release list: a blue label, a black value.
std::array<std::string, 5> GroupStatisticsLines(uint8_t g);
