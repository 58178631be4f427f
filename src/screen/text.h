// The colour-coded text writer of the graphics screen.
#pragma once
#include "core/codes.h"
#include "platform/textruns.h"
#include <cstdint>
#include <string>
#include <string_view>

extern uint8_t CurrentColour; // initial value 1
void ResetText();             // tests: CurrentColour back to 1

void InitFontLocator();
// Draws text (code page 437 bytes with inline codes) with its first cell's top-left pixel
// at (x + 1, y + 1).
void DrawText(int16_t x, int16_t y, std::string_view text);
// The same, telling the platform what the text is on the screen (a menu's title or item, a
// button's caption): the run reported is the whole string, in the font and colour of its first
// drawn glyph. DrawText reports plain text, a run for each change of font or colour.
void DrawTextAs(int16_t x, int16_t y, std::string_view text, pc::RunRole role, bool selected = false);
// The string without its inline codes, as UTF-8 (labels as a picture's description).
std::string VisibleUtf8(std::string_view text);
uint8_t TextCells(std::string_view text);
