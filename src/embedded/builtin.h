// The program's built-in data that is not issue content: the five 8x16 fonts, the start-up
// logo, the closing lines and the review screen's pictures. Generated at build time from
// data/fonts/, data/textmode/ and data/review/.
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

// The review backdrop: 320 columns by 199 rows, one palette index a byte (68..130, a few 0),
// row after row.
extern const uint8_t kReviewBackdrop[63680];
// Its colours: red, green, blue levels 0..63 of palette entries 68 to 130.
extern const uint8_t kReviewBackdropPalette[189];
// The frame's corner tiles, top-left, top-right, bottom-right, bottom-left: 29 rows of 29
// palette indices (224..236) each, row after row.
extern const uint8_t kFrameCorners[4][841];

// The title picture: 320 columns by 200 rows of palette indices 121..178, row after row.
extern const uint8_t kTitlePicture[64000];
// The logo's mask over it: 158 columns by 103 rows, 1 inside the logo and 0 outside.
extern const uint8_t kTitleMask[16274];
