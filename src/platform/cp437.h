// Code page 437 and Unicode.
#pragma once
#include <string>
#include <string_view>

namespace pc {

extern const char32_t kCp437ToUnicode[256];
// The byte whose glyph is cp, or -1 when code page 437 has no such character.
// Control characters below 0x20 are never produced except through their glyphs (0x07 = '•').
int UnicodeToCp437(char32_t cp);
void AppendUtf8(std::string& out, char32_t cp);
std::string Cp437ToUtf8(std::string_view bytes);

} // namespace pc
