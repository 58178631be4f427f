// The issue's own tables, generated at build time from data/issue/.
#pragma once
#include <cstdint>
#include <string_view>
#include "frame/shared.h"

struct GroupEntry {
    PString<35> code;          // upper-case short code, shown on the review page
    PString<35> displayName;   // mixed-case name for menus, titles and charts
};

// 0 is "OTHER"/"Other"; 1..10 are the groups.
extern const GroupEntry GroupTable[11];
// Earlier-issue totals of groups 1..10 (entry 0 unused).
extern const int32_t PriorMeggage[11];
extern const double PriorScore[11];
// Menu labels of the two advertisement items (1..2) and the eight "Other Reviews" items (1..8),
// code page 437 bytes with inline codes; entry 0 unused.
extern const std::string_view AdvertisementLabels[3];
extern const std::string_view OtherReviewLabels[9];
// The scrolling line of the first advertisement.
extern const std::string_view TickerText;
