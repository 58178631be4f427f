// The video adapter: modes, video memory, the colour table (DAC) and the refresh.
#pragma once
#include <cstdint>

namespace pc {

enum class DisplayKind : uint8_t { Text, Graphics };

struct DisplayState {
    DisplayKind kind = DisplayKind::Text;
    uint16_t width = 80;      // pixels (graphics) or columns (text)
    uint16_t height = 25;     // pixels or rows
    uint16_t stride = 80;     // bytes of video memory per displayed line (graphics)
    uint8_t refreshHz = 70;   // 70 for the 400-line modes and text, 60 for the 480-line layout
    uint8_t biosMode = 3;     // last BIOS mode set (3, 0x13), 0xFF for the planar layout, 0 for VESA
};

constexpr uint32_t kVideoMemorySize = 256 * 1024;
constexpr int kTextColumns = 80, kTextRows = 25;

// Graphics video memory as the program addresses it: palette indices, linear, row after row
// at `stride` bytes a line (the planar layout's plane interleave is not modelled).
uint8_t* VideoMemory();
// Text-mode video memory: 80x25 cells of character byte then attribute byte (4000 bytes).
uint8_t* TextMemory();

const DisplayState& Display();

// BIOS mode set: 3 = 80x25 colour text (cells blank with attribute 7, cursor to 0,0),
// 0x13 = 320x200x256 (64,000 bytes cleared). Both load the adapter's default palette.
void BiosSetMode(uint8_t mode);
// The unchained layout set up by the program's own register writes: shows `width` x `height`
// pixels from VideoMemory() at `stride` bytes a line, refreshing at `refreshHz`.
void SetPlanarLayout(uint16_t width, uint16_t height, uint16_t stride, uint8_t refreshHz);
// VESA BIOS: present unless the backend was started without it; mode 0x100 is 640x400x256,
// shown linearly from VideoMemory() (the bank window is not modelled).
bool VesaPresent();
void VesaSetMode(uint16_t mode);

// BIOS cursor shape (start and end scan line); start > end hides the cursor.
void SetCursorShape(uint8_t start, uint8_t end);

// The colour table: 256 entries of red, green, blue, each 0..63.
void LoadDac(uint8_t first, uint16_t count, const uint8_t* rgb);   // count entries from first
void ReadDac(uint8_t first, uint16_t count, uint8_t* rgb);

// The refresh: the vertical retrace is modelled as the moment each refresh begins.
// Presents the frame if it changed and waits for the next refresh to begin.
void WaitRetrace();
// Tell the backend that video memory or the DAC changed (drawing functions need not call
// it; presenting compares). Cheap.
void MarkDirty();

} // namespace pc
