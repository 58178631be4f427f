/*
 * Builds the display lines of a review or an embedded text with the program's own layout functions
 * and ties them to their source lines. ReviewPages gathers a release's fields into the layout's
 * input, then tells sheet, text and trailer apart by position; TextPages compares the line counts
 * before and after layout. Each sets the page size by which PagedContent::Pages divides the lines.
 */
#include "pages.h"

#include "core/codes.h"
#include "core/pagelayout.h"
#include "platform/cp437.h"
#include <string_view>

namespace tool {

unsigned PagedContent::Pages() const {
    return PageCount(static_cast<unsigned>(lines.size()), pageSize);
}

PagedContent ReviewPages(const Issue& issue, const Release& r) {
    DataSheetValues v;
    // A number above 0 indexes the table of names; 0 means that the release brings its own text.
    // The group below follows the same rule.
    v.gameType = r.gameType > 0 ? kGameTypeNames[r.gameType] : std::string_view(r.gameTypeText);
    v.fileName = r.fileName;
    v.group = r.group > 0 ? std::string_view(issue.groups[r.group].code) : std::string_view(r.groupText);
    v.releaseDate = r.releaseDate;
    v.distributor = r.distributor;
    v.installedSize = r.installedSize;
    v.zipSize = r.zipSize;
    v.diskCount = r.diskCount;
    v.installNote1 = r.installNote1;
    v.installNote2 = r.installNote2;
    v.soundSupport = r.soundSupport;
    v.videoSupport = r.videoSupport;
    v.docs = r.docs;
    v.cheats = r.cheats;
    v.score = ReleaseScore(r);
    v.bonus = r.bonus;
    v.penalty = r.penalty;
    const std::vector<std::string_view> text(r.lines.begin(), r.lines.end());

    PagedContent page;
    page.source = r.source;
    page.what = "record " + std::to_string(r.number - 1) + ", the review of '" + ShownText(r.title) + "'";
    page.pageSize = kReviewPageSize;
    page.review = true;
    const std::vector<std::string> lines = ReviewPageLines(v, text, r.reviewTime, r.reviewer);
    // What remains between the fixed sheet and trailer is review text. With 3 text lines, the last
    // has index kDataSheetLines + 2 and source line firstTextLine + 2.
    const size_t textLines = lines.size() - kDataSheetLines - kReviewTrailerLines;
    for (size_t i = 0; i < lines.size(); ++i) {
        DisplayLine line{lines[i], LineOrigin::Text, 0};
        if (i < kDataSheetLines)
            line.origin = LineOrigin::Sheet;
        else if (i < kDataSheetLines + textLines)
            line.sourceLine = r.firstTextLine + static_cast<int>(i - kDataSheetLines);
        else
            line.origin = LineOrigin::AfterText;
        page.lines.push_back(std::move(line));
    }
    page.lastTextLine = r.firstTextLine + static_cast<int>(textLines) - 1;
    return page;
}

PagedContent TextPages(const Text& text) {
    PagedContent page;
    page.source = text.source;
    page.what = "text " + std::to_string(text.id);
    page.pageSize = kTextPageSize;
    const std::vector<std::string> lines = SplitDisplayLines(text.bytes);
    for (size_t i = 0; i < lines.size(); ++i) {
        const bool fromSource = i < text.lines.size();
        page.lines.push_back({lines[i], fromSource ? LineOrigin::Text : LineOrigin::AfterText,
                              fromSource ? static_cast<int>(i) + 1 : 0});
    }
    page.lastTextLine = static_cast<int>(text.lines.size());
    return page;
}

std::string ShownText(const std::string& bytes) {
    return pc::Cp437ToUtf8(WithoutCodes(bytes));
}

} // namespace tool
