// Inside the screen subsystem: one pixel of page 0 without telling the display, for the
// operations that draw many pixels and report the change once.
#pragma once
#include <cstdint>

// Pixels outside the page are not written.
void PlotPixel(int x, int y, uint8_t colour);
