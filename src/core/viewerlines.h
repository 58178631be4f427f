// What the paged viewer shows: the content ids and the buffer of display lines that the review
// page, the embedded texts and the ranking charts fill.
#pragma once
#include "core/pagelayout.h"
#include "core/pstring.h"
#include "core/record.h"
#include "embedded/textplaces.h"
#include <cstdint>

// Content ids: 0..150 the review of that index record, 160 and 161 the ranking charts by size
// and by score, 200..255 the embedded texts (the are kFirstTextId..kLastTextId, with the
// places of embedded/textplaces.h).
using ContentId = uint8_t;
constexpr ContentId kLastReviewId = kMaxRecordNumber;
constexpr ContentId kChartsBySizeId = 160, kChartsByScoreId = 161;
static_assert(kLastReviewId < kChartsBySizeId && kChartsByScoreId < kTextIdMin);

struct ViewerLineBuffer {
    PString<kViewerLineCapacity> line[kViewerLineSlots + 1]; // index 0 unused
    uint8_t lineCount;                                       // lines in use, 0..125
    uint8_t pageSize;                                        // lines a page: kReviewPageSize or kTextPageSize
};
extern ViewerLineBuffer ViewerLines;
