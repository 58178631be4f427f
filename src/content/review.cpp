#include "content/review.h"

#include "content/releases.h"
#include "core/codes.h"
#include "core/format.h"
#include "core/grouptally.h"
#include "core/shared.h"
#include "core/tables.h"
#include "core/viewerlines.h"
#include "platform/dosfile.h"
#include "platform/halt.h"
#include <cstdint>
#include <string>

namespace {

// The two bytes of a colour code, then text.
std::string Colour(char digit, std::string_view text = {}) {
    return WithCode(kColourCode, digit, text);
}

// A data-sheet line: the label in colour 1, the value in colour 4.
std::string Field(std::string_view label, std::string_view value) {
    return Colour('1', label) + Colour('4', value);
}

void SetLine(unsigned n, const std::string& text) {
    ViewerLines.line[n].Assign(text);
}

// The data sheet of the record in the shared buffer, lines 1..22. String fields go through
// FieldText, group and game type through the table lookups, so that no value of a changed
// index reads past a field or a table.
void FillDataSheet(const ReleaseRecord& r) {
    const uint8_t gameType = RecordGameType(r);
    const uint8_t group = RecordGroup(r);
    SetLine(1, Field("Game Type     :", gameType > 0 ? GameTypeName(gameType) : FieldText(r.gameTypeText)));
    SetLine(2, Field("File Name     :", FieldText(r.fileName)));
    SetLine(3, Field("Group         :", group > 0 ? GroupCode(group) : FieldText(r.groupText)));
    SetLine(4, Field("Date Released :", FieldText(r.releaseDate)));
    SetLine(5, Field("Distributed by:", FieldText(r.distributor)));
    SetLine(6, Field("Installed Size:", FormatThousands(r.installedSize) + " bytes"));
    SetLine(7, Field("Zip Size      :", FormatThousands(r.zipSize) + " bytes"));
    SetLine(8, Field("# of Disks    :", FormatNumber(r.diskCount)));
    SetLine(11, Colour('1', "Installation  :"));
    SetLine(12, Colour('4', FieldText(r.installNote1)));
    SetLine(13, Colour('4', FieldText(r.installNote2)));
    SetLine(16, Field("Sound :", FieldText(r.soundSupport)));
    SetLine(17, Field("Video :", FieldText(r.videoSupport)));
    SetLine(18, Field("Docs  :", FieldText(r.docs)));
    SetLine(19, Field("Cheats:", FieldText(r.cheats)));
    SetLine(21, Field("Game Score:", FormatScore(ReleaseScore(r))));
    SetLine(22, "  " + Field("[Bonus  :", FormatNumber(r.bonus)) + "   " +
                    Field("Penalty:", FormatNumber(r.penalty)) + Colour('1', "]"));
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
    FillDataSheet(r);
    ViewerLines.lineCount = 22;

    // At most the first 100 lines: quirk(review-text-gone-error-100).
    const uint8_t count = r.textLineCount < kMaxReviewTextLines ? r.textLineCount : kMaxReviewTextLines;
    static uint8_t text[kMaxReviewTextLines * kTextLineSize];
    ReadReviewText(r.textStart, count, text);
    for (unsigned k = 0; k < count; ++k)
        SetLine(++ViewerLines.lineCount, Colour('4', TrimFixedLine(text + k * kTextLineSize)));

    ViewerLines.lineCount = static_cast<uint8_t>(ViewerLines.lineCount + 2);
    SetLine(ViewerLines.lineCount, Field("Review Time: ", FieldText(r.reviewTime)));
    ++ViewerLines.lineCount;
    SetLine(ViewerLines.lineCount, Field("Reviewed By: ", WithCode(kFontCode, '5', FieldText(r.reviewer))));

    // The cut counts code bytes and may part a code from its argument: quirk(review-cut-splits-code).
    for (unsigned i = 1; i <= ViewerLines.lineCount; ++i)
        if (ViewerLines.line[i].len > kReviewLineWidth) ViewerLines.line[i].len = kReviewLineWidth;
}
