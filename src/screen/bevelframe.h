// The bevelled frame of the review screen and the title picture, and the copy of a stored
// picture with every row doubled.
#pragma once
#include <array>
#include <cstdint>

#include "screen/bevelframepieces.h"

// The pieces of the frame as palette indices: four corner tiles of 29 rows of 29 columns
// (top-left, top-right, bottom-right, bottom-left), each row drawn on two screen rows, and the
// four edge strips of 29 values.
struct FrameTileSet {
    const uint8_t (*corners)[kFrameTileSize * kFrameTileSize];
    FrameStrip top, bottom, left, right;
};
extern const FrameTileSet FrameTiles;

// Red, green, blue levels of entries 224 to 235 while a frame is shown.
inline constexpr const std::array<uint8_t, 36>& FrameGreys = kFrameGreyLevels;

// The frame round an inner area of w columns by h rows whose top-left pixel is (x + 29, y + 58);
// the whole frame is 58 + w pixels wide and 116 + h high. The inner area is not drawn.
void DrawFrame(int16_t x, int16_t y, int16_t w, int16_t h);

// Rows 1 to n and columns 4 to 4 * (width div 4) + 3 of a picture of `rowLength` bytes a row:
// byte r * rowLength + c goes to the pixels (4 * (x div 4) + c, y + 2r) and the one below.
// Row 0 and columns 0 to 3 are not shown.
void DrawDoubledPicture(int16_t x, int16_t y, const uint8_t* picture, uint16_t rowLength, uint16_t rows,
                        uint16_t width);
