// The colour-coded text writer of the graphics screen.
#pragma once
#include "core/codes.h"
#include <cstdint>
#include <string_view>

extern uint8_t CurrentColour; // initial value 1
void ResetText();             // tests: CurrentColour back to 1

void InitFontLocator();
// Draws text (code page 437 bytes with inline codes) with its first cell's top-left pixel
// at (x + 1, y + 1).
void DrawText(int16_t x, int16_t y, std::string_view text);
uint8_t TextCells(std::string_view text);
