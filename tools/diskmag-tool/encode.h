// Turns the UTF-8 text of the sources into code page 437 bytes with the magazine's inline codes.
#pragma once
#include "diagnostics.h"
#include <string>
#include <string_view>
#include <vector>

namespace tool {

inline constexpr unsigned char kColourCode = 0xFA;
inline constexpr unsigned char kFontCode = 0xFB;

enum class Markup {
    Codes,   // {cN} colour code, {fN} font code, {{ a literal "{"
    Literal, // every character stands for itself (the ticker)
};

struct Encoded {
    std::string bytes;        // code page 437, inline codes as two bytes each
    int visible = 0;          // characters that occupy a cell (code pairs do not)
    bool ok = true;           // false when an error was reported
    std::vector<int> columns; // source column of each byte of `bytes`
    int end = 1;              // the column after the line

    // The source column of byte `index` (0-based), or of the end of the line.
    int ColumnOfByte(size_t index) const;
    // The source column of the visible character number `index` (0-based).
    int ColumnOfVisible(int index) const;
};

// Encodes one source line (no line end). Errors name at.file/at.line and the column of the
// offending character; at.column is ignored. `columnBase` is the column of text[0] in the line.
Encoded EncodeLine(std::string_view text, Markup markup, const Where& at, Diagnostics& diags,
                   int columnBase = 1);

// The number of characters (code points) in UTF-8 text, counting invalid bytes as one each.
int CountCharacters(std::string_view utf8);

// "U+2219 '∙'" for messages.
std::string DescribeCharacter(char32_t cp);

} // namespace tool
