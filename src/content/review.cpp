#include "content/review.h"

#include "content/releases.h"
#include "core/grouptally.h"
#include "core/shared.h"
#include "core/tables.h"
#include "core/viewerlines.h"
#include "platform/dosfile.h"
#include "platform/halt.h"
#include <cstdint>
#include <string>
#include <vector>

namespace {

// What the data sheet shows of the record in the shared buffer. String fields go through
// FieldText, group and game type through the table lookups, so that no value of a changed
// index reads past a field or a table.
DataSheetValues SheetOf(const ReleaseRecord& r) {
    const uint8_t gameType = RecordGameType(r);
    const uint8_t group = RecordGroup(r);
    DataSheetValues v;
    v.gameType = gameType > 0 ? GameTypeName(gameType) : FieldText(r.gameTypeText);
    v.fileName = FieldText(r.fileName);
    v.group = group > 0 ? GroupCode(group) : FieldText(r.groupText);
    v.releaseDate = FieldText(r.releaseDate);
    v.distributor = FieldText(r.distributor);
    v.installedSize = r.installedSize;
    v.zipSize = r.zipSize;
    v.diskCount = r.diskCount;
    v.installNote1 = FieldText(r.installNote1);
    v.installNote2 = FieldText(r.installNote2);
    v.soundSupport = FieldText(r.soundSupport);
    v.videoSupport = FieldText(r.videoSupport);
    v.docs = FieldText(r.docs);
    v.cheats = FieldText(r.cheats);
    v.score = ReleaseScore(r);
    v.bonus = r.bonus;
    v.penalty = r.penalty;
    return v;
}

// Reads lines textStart .. textStart + count - 1 of the issue's text file in one block read. The file
// may have been changed since start-up: a start before or beyond its end, or fewer lines than
// asked for, is a read error. quirk(review-text-gone-error-100)
void ReadReviewText(int32_t textStart, uint8_t count, uint8_t* into) {
    pc::DosFile file;
    PC_CHECK(pc::FileOpen(kIssueTextName, pc::OpenMode::Read, file));
    uint32_t size = 0;
    PC_CHECK(pc::FileSize(file, size));
    const int64_t position = static_cast<int64_t>(textStart) * kTextLineSize;
    const uint32_t bytes = count * kTextLineSize;
    uint32_t got = 0;
    bool whole = textStart >= 0 && position <= size;
    if (whole) {
        PC_CHECK(pc::FileSeek(file, static_cast<uint32_t>(position)));
        PC_CHECK(pc::FileRead(file, into, bytes, got));
        whole = got == bytes;
    }
    if (!whole) {
        pc::FileClose(file); // the read error is what the report shows
        pc::RunError(pc::kDosReadError, PC_HERE);
    }
    PC_CHECK(pc::FileClose(file));
}

} // namespace

std::string_view TrimFixedLine(const uint8_t* line) {
    unsigned p = kTextLineSize;
    while (p > 0 && (line[p - 1] == 0 || line[p - 1] == ' '))
        --p;
    return {reinterpret_cast<const char*>(line), p};
}

void BuildReviewPage(uint8_t n) {
    ReadRecord(n);
    const ReleaseRecord& r = RecordBuffer;

    // At most the first 100 lines: quirk(review-text-gone-error-100).
    const uint8_t count = r.textLineCount < kMaxReviewTextLines ? r.textLineCount : kMaxReviewTextLines;
    static uint8_t text[kMaxReviewTextLines * kTextLineSize];
    ReadReviewText(r.textStart, count, text);
    std::vector<std::string_view> lines;
    for (unsigned k = 0; k < count; ++k)
        lines.push_back(TrimFixedLine(text + k * kTextLineSize));

    const std::vector<std::string> page =
        ReviewPageLines(SheetOf(r), lines, FieldText(r.reviewTime), FieldText(r.reviewer));
    for (size_t i = 0; i < page.size(); ++i)
        ViewerLines.line[i + 1].Assign(page[i]);
    ViewerLines.lineCount = static_cast<uint8_t>(page.size());
}
