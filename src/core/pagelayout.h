// How the paged viewer lays out what it shows: the size of its line buffer and of its pages,
// the review page (the data sheet, the review text and the trailer after it) and the display
// lines of an embedded text. The program builds its pages with these, and the editor's tool
// shows and checks the same pages with them. Depends on core/codes and core/format only.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

constexpr uint8_t kViewerLineSlots = 125;    // lines 1..125
constexpr unsigned kViewerLineCapacity = 60; // bytes of a line, inline codes included

// Lines a page: reviews and the charts; embedded texts.
constexpr uint8_t kReviewPageSize = 22;
constexpr uint8_t kTextPageSize = 27;

// The first line of page `page` (1, 2, ...): 1 + k * pageSize.
constexpr unsigned PageTop(unsigned page, unsigned pageSize) {
    return 1 + (page - 1) * pageSize;
}
// The pages the viewer offers for lineCount lines: page 1 always, one more for every further
// pageSize lines.
constexpr unsigned PageCount(unsigned lineCount, unsigned pageSize) {
    return lineCount <= pageSize ? 1 : (lineCount + pageSize - 1) / pageSize;
}

// The review page: the data sheet fills page 1 (lines 1..22), the review text starts on page 2,
// and the trailer (an empty line, the review time, the reviewer) follows the text.
constexpr uint8_t kDataSheetLines = 22;
// Review lines read from the text file: the line buffer's 125 lines hold the 22 of the data
// sheet, 100 of text and the 3 of the trailer. A record asking for more gets its first 100.
constexpr uint8_t kMaxReviewTextLines = 100;
constexpr uint8_t kReviewTrailerLines = 3;
static_assert(kDataSheetLines + kMaxReviewTextLines + kReviewTrailerLines == kViewerLineSlots);
static_assert(kDataSheetLines == kReviewPageSize, "the data sheet is page 1");
// Every line of a review page is cut to this many bytes, inline codes included.
constexpr unsigned kReviewLineWidth = 39;

// The values of a release that its data sheet shows, as the page shows them: the game type and
// the group already resolved to their names (or the record's own texts).
struct DataSheetValues {
    std::string_view gameType, fileName, group, releaseDate, distributor;
    int32_t installedSize = 0, zipSize = 0;
    uint8_t diskCount = 0;
    std::string_view installNote1, installNote2, soundSupport, videoSupport, docs, cheats;
    double score = 0; // ReleaseScore
    uint8_t bonus = 0, penalty = 0;
};

// The lines of a review page, line 1 first: the data sheet, the text lines (at most the first
// 100), an empty line, "Review Time" and "Reviewed By"; every line cut to 39 bytes.
std::vector<std::string> ReviewPageLines(const DataSheetValues& sheet,
                                         const std::vector<std::string_view>& text,
                                         std::string_view reviewTime, std::string_view reviewer);

// The display lines of an embedded text, line 1 first: a carriage return ends a line, a line
// feed is skipped wherever it stands, bytes beyond the 60th of a line are dropped, and so are
// lines after the 125th. Always at least one line.
std::vector<std::string> SplitDisplayLines(std::string_view text);
