// The bevelled frame and the doubled-row picture copy.
#include "screen/bevelframe.h"

#include "embedded/builtin.h"
#include "platform/display.h"
#include "platform/textruns.h"
#include "screen/pixels.h"

const FrameTileSet FrameTiles = {kFrameCorners, kTopStrip, kBottomStrip, kLeftStrip, kRightStrip};

namespace {

constexpr int kTile = kFrameTileSize;

// A corner tile with its top-left pixel at (x, y), every tile row on two screen rows. Every
// pixel is drawn, whatever its value: the tiles have no transparent colour.
void Corner(int x, int y, const uint8_t* tile) {
    for (int r = 0; r < kTile; ++r)
        for (int c = 0; c < kTile; ++c) {
            PlotPixel(x + c, y + 2 * r, tile[r * kTile + c]);
            PlotPixel(x + c, y + 2 * r + 1, tile[r * kTile + c]);
        }
}

} // namespace

void DrawFrame(int16_t x, int16_t y, int16_t w, int16_t h) {
    const int right = x + kTile + w, bottom = y + 2 * kTile + h;
    Corner(x, y, FrameTiles.corners[0]);
    Corner(right, y, FrameTiles.corners[1]);
    Corner(right, bottom, FrameTiles.corners[2]);
    Corner(x, bottom, FrameTiles.corners[3]);
    for (int i = 0; i < w; ++i)
        for (int k = 0; k < kTile; ++k) {
            const int column = x + kTile + i;
            PlotPixel(column, y + 2 * k, FrameTiles.top[k]);
            PlotPixel(column, y + 2 * k + 1, FrameTiles.top[k]);
            PlotPixel(column, bottom + 2 * k, FrameTiles.bottom[k]);
            PlotPixel(column, bottom + 2 * k + 1, FrameTiles.bottom[k]);
        }
    for (int j = 0; j < h; ++j)
        for (int k = 0; k < kTile; ++k) {
            const int row = y + 2 * kTile + j;
            PlotPixel(x + k, row, FrameTiles.left[k]);
            PlotPixel(right + k, row, FrameTiles.right[k]);
        }
    pc::MarkDirty();
}

void DrawDoubledPicture(int16_t x, int16_t y, const uint8_t* picture, uint16_t rowLength, uint16_t rows,
                        uint16_t width) {
    // The picture starts on a four-pixel boundary, as a copy of whole plane bytes would.
    const int left = 4 * (x / 4);
    const int lastColumn = 4 * (width / 4) + 3;
    for (int r = 1; r <= rows; ++r) {
        const uint8_t* row = picture + static_cast<size_t>(r) * rowLength;
        for (int c = 4; c <= lastColumn; ++c) {
            PlotPixel(left + c, y + 2 * r, row[c]);
            PlotPixel(left + c, y + 2 * r + 1, row[c]);
        }
    }
    pc::MarkDirty();
    if (rows > 0 && lastColumn >= 4) pc::CoverTextRuns(left + 4, y + 2, left + lastColumn, y + 2 * rows + 1);
}
