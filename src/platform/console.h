// The text console driver: characters at the cursor in the current colours, with scrolling.
#pragma once
#include <cstdint>

namespace pc {

// Console start-up: cursor where the text screen has it, current attribute taken from the
// cell under the cursor (low seven bits), user-break checking on.
void ConsoleInit();
// Writes one character at the cursor in the current attribute, advancing and scrolling.
// Checks for a pending user break first. Returns a DOS error code (0: written).
uint16_t ConsoleWrite(uint8_t c);
// Carriage return and line feed.
uint16_t ConsoleLineEnd();
// 1-based column and row.
void ConsoleGotoXY(uint8_t column, uint8_t row);
uint8_t ConsoleColumn(); // 1-based
uint8_t ConsoleRow();    // 1-based
uint8_t ConsoleAttr();
void SetConsoleAttr(uint8_t attr);

} // namespace pc
