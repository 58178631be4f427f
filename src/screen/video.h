// Video modes, pixel operations and palettes of the 360x480 interface layout.
#pragma once
#include <array>
#include <cstdint>

using Palette = std::array<uint8_t, 768>; // 256 entries of red, green, blue, 0..63

struct ModeState {
    uint16_t width = 0, height = 0;
    uint16_t bytesPerLine = 0; // width / 4
    uint16_t pageSize = 0;     // bytesPerLine * height
    uint8_t pages = 0;
    uint32_t pageStart[4] = {}; // page k at k * pageSize * 4 (the four planes side by side)
    uint32_t base = 0;          // offset of video memory
};
extern ModeState TheModeState;
void ResetVideo(); // tests: forget the mode state

// Tests: when set, sees every palette SetPalette loads, in order. Null in the program.
extern void (*PaletteLoadWatch)(const Palette&);

// The modes SetVideoMode takes: the BIOS's text mode 3 and 320x200 mode 0x13, and 0xFF for the
// interface layout, the unchained 360x480 layout 7 with one page.
constexpr uint8_t kModeText = 3, kModeVga256 = 0x13, kModeInterface = 0xFF;
constexpr uint8_t kInterfaceLayout = 7;
constexpr uint16_t kInterfaceWidth = 360, kInterfaceHeight = 480;
constexpr uint8_t kInterfacePages = 1;

void SetVideoMode(uint8_t mode); // kModeInterface: the interface layout; else the BIOS mode
bool SetTweakedMode(uint8_t layout, uint16_t width, uint16_t height, uint8_t pages);
void ClearScreen(uint8_t colour);
void PutPixel(int16_t x, int16_t y, uint8_t colour);
uint8_t GetPixel(int16_t x, int16_t y);
void FillBlock(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t colour);
void DrawLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t colour);

void WaitRetrace();
void SetPalette(const Palette& palette);
void GetPalette(Palette& palette); // the entries currently loaded
void FadeOut();
void FadeIn(const Palette& palette);

const Palette& InterfacePalette();
// The five 8x16 fonts, 4,096 bytes each, font f at (f - 1) * 4096.
extern const uint8_t* FontBlock;
