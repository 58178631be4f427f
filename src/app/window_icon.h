// The window's icon, drawn by the build from the logo (the same picture as the desktop's icon).
#pragma once

extern const int kWindowIconSize;             // pixels a side
extern const unsigned char kWindowIconRgba[]; // red, green, blue, alpha; row by row
