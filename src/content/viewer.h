// The paged viewer: one page of the viewer's line buffer at a time, with the button strip at
// the bottom of the screen.
#pragma once
#include "core/viewerlines.h"
#include <cstdint>

// The first line on screen: 1 + k * pageSize.
extern uint16_t ViewerTop;
// ViewerTop back to the first line.
void ResetViewer();

// A review is on show exactly when the shared record's title is not empty (texts clear the
// record, the charts its title).
bool ShowsReview();

// Shows content id until the reader leaves (Esc, Q, Alt+Q or "Quit").
void ContentViewer(ContentId id);
// Draws the page from ViewerTop on. A full draw of a review adds its title, score labels and
// bars and the button strip; texts and charts always draw their strip.
void DrawViewerPage(bool full);
// A score bar: a 61 x 11 frame at (x, y), filled 6 columns a point for values 1..10.
void DrawScoreBar(int16_t x, int16_t y, uint8_t value);
