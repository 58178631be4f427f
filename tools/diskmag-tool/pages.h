// A review or an embedded text as the program's viewer pages it: its display lines, built with
// the program's own layout (core/pagelayout.h), each tied to the source line it comes from.
#pragma once
#include "sources.h"
#include <string>
#include <vector>

namespace tool {

// Where a display line comes from.
enum class LineOrigin {
    Sheet,     // the review's data sheet (page 1), from the release file's header
    Text,      // a line of the source's text: the review text or the embedded text
    AfterText, // the lines the viewer adds after the text: the review's trailer, the empty line
               // after a text's last line end
};

struct DisplayLine {
    std::string bytes; // as the viewer's buffer holds it: code page 437 with its inline codes
    LineOrigin origin = LineOrigin::Text;
    int sourceLine = 0; // the source file's line (Text lines only; 0 otherwise)
};

struct PagedContent {
    std::string source;             // the source file, as messages name it
    std::string what;               // for the heading: "record 0, a review of 'Alpha Quest'", "text 212"
    unsigned pageSize = 0;          // 22 or 27
    std::vector<DisplayLine> lines; // line 1 first
    // The last line of the source's text (the line '---' for a review without text): where
    // messages about the lines after the text point.
    int lastTextLine = 0;
    bool review = false;

    unsigned Pages() const;
};

// The review page of a release of the issue (its group code from the issue's groups).
PagedContent ReviewPages(const Issue& issue, const Release& release);
// The pages of an embedded text.
PagedContent TextPages(const Text& text);

// A display line as the reader sees it: inline codes removed, code page 437 as UTF-8.
std::string ShownText(const std::string& bytes);

} // namespace tool
