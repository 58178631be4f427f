// What the viewer shows for a content id: a review, the ranking charts or an embedded text, as
// the display lines of the viewer's buffer.
#pragma once
#include "core/issuelayout.h"
#include "core/viewerlines.h"
#include <cstdint>
#include <string_view>

// The work buffer a text is copied into before it is split: 5,000 bytes, of which a text
// uses at most 4,999.
constexpr uint16_t kTextWorkSize = kTextMaxBytes + 1;

// Fills the viewer's buffer, lineCount and pageSize for id, and leaves the shared record
// buffer holding the review's record (0..150), with an empty title (the charts) or all zero
// (the texts). Ids that no menu produces give an empty text page.
void LoadContent(ContentId id);

// Copies the embedded text id (one of kFirstTextId..kLastTextId) into the work buffer; the
// work length is its length. An id the issue has no text of leaves the work empty.
void LoadEmbeddedText(uint8_t id);
// The text now in the work buffer (tests).
std::string_view WorkText();
// The work buffer empty again.
void ResetTextWork();

// Splits text into display lines 1..lineCount: a carriage return ends a line, a line feed is
// skipped wherever it stands, bytes beyond the 60th of a line are dropped. Lines after the
// buffer's 125th are dropped too.
void SplitTextLines(std::string_view text);
