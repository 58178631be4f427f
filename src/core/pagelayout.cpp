/*
 * Turns a release's values or an embedded text into the viewer's display lines. Review pages are
 * assembled at fixed line positions, extended with text and trailer, then cut to width in one
 * final pass. Embedded texts are split byte by byte in a single scan, with the limits applied on
 * the way.
 */
#include "core/pagelayout.h"

#include "core/codes.h"
#include "core/format.h"

namespace {

// The two bytes of a colour code, then text.
std::string Colour(char digit, std::string_view text = {}) {
    return WithCode(kColourCode, digit, text);
}

// A data-sheet line: the label in colour 1, the value in colour 4.
std::string Field(std::string_view label, std::string_view value) {
    // The two codes take 4 of the line's 39 bytes: a 15-byte label such as "Game Type     :"
    // leaves 20 for the value.
    return Colour('1', label) + Colour('4', value);
}

} // namespace

std::vector<std::string> ReviewPageLines(const DataSheetValues& v, const std::vector<std::string_view>& text,
                                         std::string_view reviewTime, std::string_view reviewer) {
    std::vector<std::string> lines(kDataSheetLines);
    const auto set = [&](unsigned n, std::string line) { lines[n - 1] = std::move(line); };
    set(1, Field("Game Type     :", v.gameType));
    set(2, Field("File Name     :", v.fileName));
    set(3, Field("Group         :", v.group));
    set(4, Field("Date Released :", v.releaseDate));
    set(5, Field("Distributed by:", v.distributor));
    set(6, Field("Installed Size:", FormatThousands(v.installedSize) + " bytes"));
    set(7, Field("Zip Size      :", FormatThousands(v.zipSize) + " bytes"));
    set(8, Field("# of Disks    :", FormatNumber(v.diskCount)));
    set(11, Colour('1', "Installation  :"));
    set(12, Colour('4', v.installNote1));
    set(13, Colour('4', v.installNote2));
    set(16, Field("Sound :", v.soundSupport));
    set(17, Field("Video :", v.videoSupport));
    set(18, Field("Docs  :", v.docs));
    set(19, Field("Cheats:", v.cheats));
    set(21, Field("Game Score:", FormatScore(v.score)));
    set(22, "  " + Field("[Bonus  :", FormatNumber(v.bonus)) + "   " +
                Field("Penalty:", FormatNumber(v.penalty)) + Colour('1', "]"));

    for (size_t k = 0; k < text.size() && k < kMaxReviewTextLines; ++k)
        lines.push_back(Colour('4', text[k]));
    lines.emplace_back(); // the line between stays empty
    lines.push_back(Field("Review Time: ", reviewTime));
    // Codes and label take 2 + 13 + 2 + 2 = 19 bytes, so a 20-byte reviewer name just fits in 39.
    lines.push_back(Field("Reviewed By: ", WithCode(kFontCode, '5', reviewer)));

    // The cut counts code bytes and may part a code from its argument: quirk(review-cut-splits-code).
    for (std::string& line : lines)
        if (line.size() > kReviewLineWidth) line.resize(kReviewLineWidth);
    return lines;
}

std::vector<std::string> SplitDisplayLines(std::string_view text) {
    // Starting with one line keeps back() valid and gives an empty text one empty line; a closing
    // carriage return likewise leaves an empty last line.
    std::vector<std::string> lines(1);
    for (const char ch : text) {
        const auto c = static_cast<uint8_t>(ch);
        // CR LF thus counts as one line end, while a lone line feed joins its neighbours.
        if (c == 10) continue;
        if (c == 13) {
            // Lines after the 125th are dropped: quirk(embedded-text-125-lines).
            if (lines.size() == kViewerLineSlots) break;
            lines.emplace_back();
            continue;
        }
        // Excess bytes are dropped, not wrapped, until the next carriage return.
        if (lines.back().size() < kViewerLineCapacity) lines.back() += ch;
    }
    return lines;
}
