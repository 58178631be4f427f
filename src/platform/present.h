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

// Presenting only when something changed: the displayed frame (mode, DAC and the visible part
// of video or text memory) compared with the one last marked as presented. Video memory is
// written directly by the program, so the comparison, not MarkDirty, decides.
bool FrameChanged();
void MarkFramePresented();

// Captures. Each returns false with a one-line reason in `error`.
// The whole of data as the file at path (created or truncated).
bool WriteWhole(const std::string& path, const void* data, size_t size, std::string& error);
bool SavePng(const std::string& path, std::string& error);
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
