#include "content/texts.h"

#include "content/review.h"
#include "core/shared.h"
#include "embedded/blobs.h"
#include "stats/charts.h"
#include <cstring>
#include <string>
#include <vector>

namespace {

uint8_t Work[kTextWorkSize];
uint16_t WorkLength = 0;

} // namespace

void LoadEmbeddedText(uint8_t id) {
    const uint8_t* text = nullptr;
    uint16_t length = 0;
    WorkLength = 0;
    if (!EmbeddedTextEntry(id, text, length)) return;
    // The stores are built to fit; a longer entry would still stop at the buffer's end.
    if (length > kTextWorkSize - 1) length = kTextWorkSize - 1;
    std::memcpy(Work, text, length);
    WorkLength = length;
}

std::string_view WorkText() {
    return {reinterpret_cast<const char*>(Work), WorkLength};
}

void ResetTextWork() {
    std::memset(Work, 0, sizeof Work);
    WorkLength = 0;
}

void SplitTextLines(std::string_view text) {
    const std::vector<std::string> lines = SplitDisplayLines(text);
    for (size_t i = 0; i < lines.size(); ++i)
        ViewerLines.line[i + 1].Assign(lines[i]);
    ViewerLines.lineCount = static_cast<uint8_t>(lines.size());
}

void LoadContent(ContentId id) {
    for (auto& line : ViewerLines.line)
        line.Clear();
    ViewerLines.lineCount = 0;
    WorkLength = 0;

    const bool review = id <= kLastReviewId;
    const bool chart = id == kChartsBySizeId || id == kChartsByScoreId;
    if (review)
        BuildReviewPage(id);
    else if (id == kChartsBySizeId)
        BuildMeggageCharts();
    else if (id == kChartsByScoreId)
        BuildScoreCharts();
    else
        LoadEmbeddedText(id);

    ViewerLines.pageSize = kReviewPageSize;
    if (review || chart) return;

    // A text, or an id no menu produces (an empty text): not a review, so no title, no screen
    // shots and no extraction. quirk(unknown-content-id)
    ViewerLines.pageSize = kTextPageSize;
    BlockFill(&RecordBuffer, static_cast<uint16_t>(sizeof RecordBuffer), 0);
    SplitTextLines(WorkText());
}
