// Console markup, the editable form of the lines the program prints on the text screen at its
// end (data/textmode/README.md): {0}..{9} and {A}..{F} stand for the console's foreground code
// 0xF9 with that argument, {b0}..{b7} for its background code 0xFE, {{ for a literal '{'; every
// other character is its code page 437 byte, and the characters 0xF9 and 0xFE themselves are
// written doubled, as the console line writer expects. dm-datagen builds the lines with it and
// diskmag-tool checks the lines with it.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace hosttool {

inline constexpr size_t kMaxConsoleLine = 255; // bytes: the writer takes a length-prefixed string
inline constexpr int kConsoleColumns = 80;     // the text screen's width

struct MarkupFault {
    int column = 0; // the character column (1-based) where the fault begins; 0: the line as a whole
    std::string message;
};

// The console bytes of one line of markup (UTF-8). False with the first fault: malformed UTF-8,
// an unknown or unterminated code, a character without a code page 437 form, more than 255
// bytes or more than 80 columns.
bool EncodeConsoleLine(std::string_view utf8, std::string& bytes, MarkupFault& fault);

// The number of screen cells a line of console bytes takes (code pairs take none).
int ConsoleCells(std::string_view bytes);

// "'∙' (U+2219)" or, for a blank or control character, "U+0009": a character in messages.
std::string CodePointName(char32_t cp);

} // namespace hosttool
