// The program's built-in data that is not issue content: the five 8x16 fonts, the start-up
// logo and the closing lines. Generated at build time from data/fonts/ and data/frame/.
#pragma once
#include <cstdint>
#include <string_view>

// Five fonts of 4,096 bytes: font f (1..5) at (f - 1) * 4096, glyph c at c * 16 within it,
// one byte a pixel row from top to bottom, the most significant bit the leftmost pixel.
extern const uint8_t kFontData[20480];

// 16 text rows of 80 cells, each a character byte and an attribute byte, as colour
// text-mode video memory holds them.
extern const uint8_t kStartupLogo[2560];

// The three lines printed after the return to text mode: code page 437 bytes with the
// console colour codes (0xF9 foreground, 0xFE background, each with its argument byte).
extern const std::string_view kClosingLines[3];
