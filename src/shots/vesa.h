// The screen shots' display: the standard 320x200 VGA mode and the VESA 640x400 mode, rows of
// pixels written through the 64 KiB video window, the colour registers blacked out and loaded
// in one burst, and the text mode of the VESA messages.
#pragma once
#include <cstdint>

#include "screen/video.h"

// What the display keeps between its calls; reset by ResetShotDisplay (tests) and by every
// mode set.
struct ShotDisplayState {
    uint16_t lineWidth = 320;  // bytes a screen row
    uint16_t rowStart = 0;     // the current row's first pixel in the window
    uint16_t currentBank = 0;  // the 64 KiB piece of video memory the window shows
    bool vesaMode = false;     // the 640x400 mode is set (else the VGA mode)
    bool beyondMemory = false; // the current row lies past video memory: rows are dropped
    uint16_t rowsOutput = 0;   // rows written since the mode was set
};
extern ShotDisplayState ShotDisplay;
void ResetShotDisplay();

// Set once by DetectVesa among the initialisers; never changed afterwards.
extern uint8_t VesaDetected;
void DetectVesa();

void SetVgaMode();  // 320x200x256, line width 320
void SetVesaMode(); // 640x400x256, window at 0, line width 640
void SetTextMode(); // 80x25 colour text

// The row output of the GIF decoder (declared in shots/gif.h): PositionRow positions at row r,
// moving the window when the row starts in another bank, and is false when the row lies past
// video memory; OutputRow writes a row's pixels from the row start on, crossing into the next
// bank where a row straddles one. Nothing lands outside video memory.

// Tests: when set, sees every row OutputRow writes (the row number is the display's own count of
// rows output since the mode was set). Null in the program.
extern void (*RowOutputWatch)(uint16_t rowsOutput);

void BlackPalette();
void LoadPalette(const Palette& palette);
