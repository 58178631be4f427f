// Readers and writers for the program's built-in data: the five 8x16 fonts, the start-up logo
// and the closing lines. The editable text forms are described in data/fonts/README.md and
// data/textmode/README.md.
#pragma once
#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace datagen {

// A fault in a source file, with the place it was found ("file:line: message").
struct DataError : std::runtime_error {
    DataError(const std::string& file, int line, const std::string& message);
    std::string file;
    int line;
    std::string message;
};

inline constexpr int kGlyphRows = 16;
inline constexpr int kFontBytes = 256 * kGlyphRows;
inline constexpr int kFontCount = 5;

struct Font {
    std::string file;
    std::array<uint8_t, kFontBytes> glyphs{}; // glyph c at c * 16, MSB leftmost
    std::array<int, 256> headerLine{};        // line of each glyph's "0xNN" header
};

// Parses a font file: 256 glyph blocks 0x00 to 0xFF in order, each a header line "0xNN",
// optionally followed by the glyph's code page 437 character and a ';' comment, then 16 rows
// of 8 pixels ('#' lit, '.' clear). Blank lines and lines starting with ';' separate blocks.
Font ParseFont(std::string_view text, const std::string& file);

// Which glyphs font `number` (1..5) must draw and which must stay blank.
bool GlyphRequired(int number, int code);
// Checks a parsed font against those rules; throws DataError at the offending glyph.
void CheckFontRules(const Font& font, int number);
bool GlyphBlank(const uint8_t* glyph);

inline constexpr int kLogoRows = 16;
inline constexpr int kLogoColumns = 80;
inline constexpr int kLogoBytes = kLogoRows * kLogoColumns * 2;

struct TextFile {
    std::string file;
    std::string text;
};

// The start-up logo from three parallel files of 16 lines of 80 cells: the characters (Unicode
// characters with a code page 437 form), the foreground colours (hex digits 0-F) and the
// background colours (0-7). Returns character byte, attribute byte for each cell, row by row.
std::array<uint8_t, kLogoBytes> ParseLogo(const TextFile& chars, const TextFile& foreground,
                                          const TextFile& background);

// Row 13 of the logo names the issue: `SetLogoIssueLine` writes "Issue NUMBER ∙ DATE" there, with
// the 'number' and 'date' of the issue's issue.txt, centred, in yellow (attribute 0x0E) on the
// row's black, over whatever the logo files hold in that row. Throws DataError at file:line for a
// key that is missing or twice, or a line too wide for the row.
inline constexpr int kLogoIssueRow = 13;
void SetLogoIssueLine(std::array<uint8_t, kLogoBytes>& logo, const TextFile& issue);

inline constexpr int kClosingLineCount = 3;

// One closing line written in console markup (consoletext.h: {0}..{F} the foreground code 0xF9
// with that argument, {b0}..{b7} the background code 0xFE, {{ a literal '{', the characters 0xF9
// and 0xFE doubled): its console bytes. Throws DataError at file:line.
std::string ParseClosingLine(std::string_view text, const std::string& file, int line);
// The three closing lines: the issue's title and date lines, the values of 'closing-title' and
// 'closing-date' in its issue.txt (`issue`), and the magazine's credit line, the one line of
// `credit` (data/textmode/closing.txt, where blank lines and lines starting with ';' are skipped).
std::array<std::string, kClosingLineCount> ParseClosingLines(const TextFile& issue, const TextFile& credit);
// The number of screen cells a console line occupies (code pairs take none).
int ConsoleCells(std::string_view line);

// C++ sources for src/embedded/builtin.h.
std::string FontsSource(const std::array<Font, kFontCount>& fonts);
std::string TextModeSource(const std::array<uint8_t, kLogoBytes>& logo,
                           const std::array<std::string, kClosingLineCount>& closing);

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb; // 3 bytes a pixel, row by row
    void Put(int x, int y, uint32_t colour);
    void Fill(int x, int y, int w, int h, uint32_t colour);
};

// The 16x16 sheet of a font's glyphs (code = row * 16 + column), each pixel scaled `scale` times.
Image FontSheet(const Font& font, int scale);
// Lines of text (UTF-8, mapped to code page 437) set in a font, for judging a design.
Image TextSample(const Font& font, const std::vector<std::string>& lines, int scale);
// The logo as the text screen shows it, drawn with the adapter's font in the 16 text colours.
Image LogoPicture(const std::array<uint8_t, kLogoBytes>& logo, const Font& adapterFont, int scale);
inline constexpr uint32_t kTextColours[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

// UTF-8 to code points; throws DataError on a malformed sequence.
std::vector<char32_t> DecodeUtf8(std::string_view text, const std::string& file, int line);
// A source's lines without their line ends (a final line end adds no empty line).
std::vector<std::string_view> SplitLines(std::string_view text);

} // namespace datagen
