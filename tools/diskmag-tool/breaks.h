// Page breaks a reader trips on, in the reviews and the embedded texts: a page that opens on a
// blank line, a heading alone at the foot of a page, a paragraph's first line alone at the foot
// (an orphan) and its last line alone at the head of the next page (a widow). Each is a warning
// at the source line concerned.
#pragma once
#include "diagnostics.h"
#include "pages.h"
#include "sources.h"
#include <vector>

namespace tool {

// How the check reads a display line.
enum class LineRole {
    Sheet,   // the review's data sheet: not text, never judged
    Blank,   // no visible character other than spaces
    Heading, // visible characters, none of them in the body colour
    Body,    // anything else; consecutive body lines are one paragraph
};

// The role of every line of page.lines. The body colour is white (colour codes 4 and 8) and,
// in a text, the reader's own colour in which the viewer starts it; the colour carries from one
// line to the next as the text writer carries it. The lines the viewer adds after the text are
// blank or body.
std::vector<LineRole> LineRoles(const PagedContent& page);

// The warnings of one review or text.
void CheckPageBreaks(const PagedContent& page, Diagnostics& diags);
// The warnings of every review and every text of the issue.
void CheckPageBreaks(const Issue& issue, Diagnostics& diags);

} // namespace tool
