// The review page of a release: its data sheet, score, review text and trailer as display lines
// (laid out by ReviewPageLines).
#pragma once
#include "core/pagelayout.h"
#include "core/record.h"
#include <cstdint>
#include <string_view>

// The text of one fixed line of the text file (kTextLineSize bytes): up to its last byte that
// is neither NUL nor a space. NULs before that stay.
std::string_view TrimFixedLine(const uint8_t* line);

// Reads record n into the shared record buffer and fills lines 1..lineCount of the viewer's
// buffer with its review page (the buffer's lines must be empty). A text outside
// the text file is a read error (100).
void BuildReviewPage(uint8_t n);
