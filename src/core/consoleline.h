// The console line writer of the text screens (start-up and closing lines).
#pragma once
#include <string_view>

// Console colour codes: 0xF9 then '0'..'9' or 'A'..'F' sets the foreground (0xF9 0xF9 writes
// 0xF9 itself); 0xFE then '0'..'7' sets the background (0xFE 0xFE writes 0xFE). Any other
// argument does nothing; the argument is always consumed with its code.
constexpr unsigned char kConsoleForeground = 0xF9;
constexpr unsigned char kConsoleBackground = 0xFE;

// Writes the first 255 bytes of text at the console cursor, handling the colour codes, then
// ends the line. A console write error ends the program with its code.
void WriteConsoleLine(std::string_view text);
