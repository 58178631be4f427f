// The issue's own tables, generated at build time from data/issue/.
#pragma once
#include "core/names.h"
#include "core/pstring.h"
#include <cstdint>
#include <string_view>

struct GroupEntry {
    PString<kGroupNameCapacity> code;        // upper-case short code, shown on the review page
    PString<kGroupNameCapacity> displayName; // mixed-case name for menus, titles and charts
};

// 0 is "OTHER"/"Other"; 1..10 are the groups.
extern const GroupEntry GroupTable[kGroupCount + 1];
// Earlier-issue totals of groups 1..10 (entry 0 unused).
extern const int32_t PriorMeggage[kGroupCount + 1];
extern const double PriorScore[kGroupCount + 1];
// Menu labels of the two advertisement items (1..2) and the eight "Other Reviews" items (1..8),
// code page 437 bytes with inline codes; entry 0 unused.
extern const std::string_view AdvertisementLabels[3];
extern const std::string_view OtherReviewLabels[9];
// The scrolling line of the first advertisement.
extern const std::string_view TickerText;
