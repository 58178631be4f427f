#include "breaks.h"

#include "core/codes.h"
#include <cstdint>
#include <string>

namespace tool {
namespace {

// The colour a text starts in: the one the reader chose on the options screen.
constexpr int kReaderColour = -1;

bool IsBodyColour(int colour) {
    return colour == kReaderColour || colour == 4 || colour == 8;
}

// The colour value of a code's argument: its digit, 0 for any other character.
int ColourValue(char argument) {
    return argument >= '0' && argument <= '9' ? argument - '0' : 0;
}

std::string Of(unsigned pages) {
    return " of " + std::to_string(pages);
}

} // namespace

std::vector<LineRole> LineRoles(const PagedContent& page) {
    std::vector<LineRole> roles;
    int colour = kReaderColour;
    for (const DisplayLine& line : page.lines) {
        int body = 0, other = 0;
        const std::string& b = line.bytes;
        for (size_t i = 0; i < b.size(); ++i) {
            const auto c = static_cast<uint8_t>(b[i]);
            if (c == ::kColourCode || c == ::kFontCode) {
                if (i + 1 >= b.size()) break; // a code byte without its argument draws nothing
                if (c == ::kColourCode) colour = ColourValue(b[i + 1]);
                ++i;
            } else if (c != ' ') {
                ++(IsBodyColour(colour) ? body : other);
            }
        }
        if (line.origin == LineOrigin::Sheet)
            roles.push_back(LineRole::Sheet);
        else if (body + other == 0)
            roles.push_back(LineRole::Blank);
        else if (body == 0 && line.origin == LineOrigin::Text)
            roles.push_back(LineRole::Heading);
        else
            roles.push_back(LineRole::Body);
    }
    return roles;
}

void CheckPageBreaks(const PagedContent& page, Diagnostics& diags) {
    const std::vector<LineRole> roles = LineRoles(page);
    const size_t n = page.lines.size();
    const unsigned pages = page.Pages();
    // Line i (1-based) and its role; line 0 and n + 1 are no lines.
    const auto role = [&](size_t i) { return i >= 1 && i <= n ? roles[i - 1] : LineRole::Blank; };
    const auto at = [&](size_t i) {
        const DisplayLine& line = page.lines[i - 1];
        return Where{page.source, line.origin == LineOrigin::Text ? line.sourceLine : page.lastTextLine};
    };
    const auto added = [&](size_t i) { return page.lines[i - 1].origin == LineOrigin::AfterText; };
    for (unsigned p = 1; p < pages; ++p) {
        const size_t foot = static_cast<size_t>(p) * page.pageSize, head = foot + 1;
        const std::string next = std::to_string(p + 1);
        const std::string here = std::to_string(p);
        if (role(head) == LineRole::Blank) {
            if (!added(head))
                diags.Warning(at(head), "page " + next + Of(pages) + " opens on a blank line");
            else if (page.review)
                diags.Warning(at(head), "page " + next + Of(pages) +
                                            " opens on the empty line that the review page puts after the "
                                            "text, which ends at the foot of page " +
                                            here);
            else
                diags.Warning(at(head), "page " + next + Of(pages) +
                                            " holds only the empty line after the text's last line end (the "
                                            "file ends with a newline)");
        }
        if (role(foot) == LineRole::Heading)
            diags.Warning(at(foot), "a heading alone at the foot of page " + here + Of(pages) +
                                        ": what it heads starts on page " + next);
        if (role(foot) != LineRole::Body || role(head) != LineRole::Body) continue;
        // One paragraph goes on over the break.
        const bool first = role(foot - 1) != LineRole::Body;
        const bool last = role(head + 1) != LineRole::Body;
        if (first && last && added(foot))
            diags.Warning(at(foot), "'Review Time' at the foot of page " + here + Of(pages) +
                                        " and 'Reviewed By' alone at the head of page " + next +
                                        ": the two lines the review page puts after the text are split");
        else if (first && last)
            diags.Warning(at(foot), "a two-line paragraph split over pages " + here + " and " + next +
                                        Of(pages) + ": its first line alone at the foot of page " + here +
                                        " (an orphan), its last alone at the head of page " + next +
                                        " (a widow)");
        else if (first)
            diags.Warning(at(foot), "orphan: a paragraph's first line alone at the foot of page " + here +
                                        Of(pages) + ", the rest on page " + next);
        else if (last)
            diags.Warning(at(head), "widow: a paragraph's last line alone at the head of page " + next +
                                        Of(pages) + ", the rest on page " + here);
    }
}

void CheckPageBreaks(const Issue& issue, Diagnostics& diags) {
    for (const Release& r : issue.releases)
        CheckPageBreaks(ReviewPages(issue, r), diags);
    for (const Text& t : issue.texts)
        if (!t.source.empty()) CheckPageBreaks(TextPages(t), diags);
}

} // namespace tool
