// The codes that travel inside strings and key values: the graphics text writer's inline
// codes and the key codes the loops compare against.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// Inline codes of displayed strings, each followed by one argument character that the text
// writer reads as a colour or a font.
constexpr uint8_t kColourCode = 0xFA;
constexpr uint8_t kFontCode = 0xFB;

// text preceded by one code pair: code (kColourCode or kFontCode), then its argument.
std::string WithCode(uint8_t code, char argument, std::string_view text);
// A display line without its inline codes (each 0xFA or 0xFB with the byte after it), as the
// extraction writes it and the editor's tool shows it.
std::string WithoutCodes(std::string_view line);

// Key codes as the loops form them: an ordinary key gives its character in upper case, an
// extended key (a zero byte, then the scan code) gives the scan code + 255.
constexpr uint16_t kKeyTab = 9, kKeyEnter = 13, kKeyEsc = 27, kKeyShiftTab = 270, kKeyUp = 327,
                   kKeyDown = 335, kKeyPgUp = 328, kKeyPgDn = 336;
