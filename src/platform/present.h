// Presenting and capturing the displayed frame: what both backends share. Only src/platform/
// includes this header.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace pc {

// The DAC entry each of the 16 text colours shows (the attribute controller's default
// mapping: colour 6 is entry 20, colours 8 to 15 are entries 56 to 63).
extern const uint8_t kTextColourToDac[16];

// The displayed frame at its native size: the current graphics mode as it is, text mode as
// 640x400 (80x25 cells of 8x16 pixels drawn with font 1; the blink bit is ignored and the
// cursor is not drawn).
void DisplayedSize(int& width, int& height);
// Palette indices of the displayed frame, row by row (width * height bytes).
void RenderIndices(std::vector<uint8_t>& out, int& width, int& height);
// The same through the DAC: three bytes a pixel, levels scaled from 6 to 8 bits.
void RenderRgb(std::vector<uint8_t>& out, int& width, int& height);
inline uint8_t Level8(uint8_t level6) {
    return static_cast<uint8_t>((level6 << 2) | (level6 >> 4));
}

// Nearest-neighbour enlargement by whole factors: src (w x h pixels) into dst, kx * w pixels a
// row at dst_pitch pixels a row, ky * h rows. The sharp part of showing a frame at 4:3.
void EnlargeWhole(const uint32_t* src, int w, int h, int kx, int ky, uint32_t* dst, int dstPitch);

// A frame of w x h shown at 4:3 has pixels of this shape, given as a PNG pHYs chunk gives it:
// pixels per unit across and down (the unit unspecified), in lowest terms. 360x480 is 9:16
// (each pixel 16:9 wide), 320x200 and 640x400 are 6:5 (each pixel 5:6, taller than wide).
void PixelsPerUnit(int width, int height, uint32_t& across, uint32_t& down);

// The size of the 4:3 screen shot: the interface layout's 480 lines at 2.25 each.
constexpr int kFourThreeWidth = 1440, kFourThreeHeight = 1080;
// The displayed frame as a kFourThreeWidth x kFourThreeHeight window shows it: enlarged by the
// largest whole factors that fit, then stretched smoothly (bilinear, at pixel centres) to the
// exact size. Three bytes a pixel.
void RenderFourThree(std::vector<uint8_t>& rgb, int& width, int& height);

// Presenting only when something changed: the displayed frame (mode, DAC and the visible part
// of video or text memory) compared with the one last marked as presented. Video memory is
// written directly by the program, so the comparison, not MarkDirty, decides.
bool FrameChanged();
void MarkFramePresented();

// The displayed mode's refresh period in microseconds (60 Hz for the 480-line layout, 70 Hz for
// the 400-line modes and text), and the start of the next refresh after `now` on a clock whose
// refreshes begin at 0: the pace of the window's and the page's waits.
uint64_t RefreshPeriodMicros();
uint64_t NextRefreshMicros(uint64_t now);

// Captures. Each returns false with a one-line reason in `error`.
// The whole of data as the file at path (created or truncated).
bool WriteWhole(const std::string& path, const void* data, size_t size, std::string& error);
// The frame at its native size, with a pHYs chunk giving the pixels' 4:3 shape.
bool SavePng(const std::string& path, std::string& error);
// The frame as RenderFourThree gives it (square pixels).
bool SavePngFourThree(const std::string& path, std::string& error);
// base + ".pgm" (binary P5 of the palette indices) and base + ".pal" (the 768 DAC bytes).
bool SaveDump(const std::string& base, std::string& error);
// The 80x25 text screen as 25 UTF-8 lines, trailing blanks trimmed.
std::string TextScreenUtf8();
bool SaveText(const std::string& path, std::string& error);
bool SaveConsoleTranscript(const std::string& path, std::string& error);

// The text screen as DOS leaves it at the prompt: rows 1 to the last non-blank row or the row
// above the cursor, whichever is lower on the screen; trailing blanks trimmed; with ANSI
// colours (reset at each line end) when ansi is set.
void PrintTextScreen(FILE* out, bool ansi);

} // namespace pc
