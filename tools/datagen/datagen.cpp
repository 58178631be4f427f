// Readers and writers for the program's built-in data.
#include "datagen.h"

#include <algorithm>
#include <cstdio>

#include "consoletext.h"
#include "hosttext.h"
#include "issuekeys.h"
#include "platform/cp437.h"
#include "platform/utf8.h"

namespace datagen {

namespace {

std::string Hex2(int value) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "0x%02X", value & 0xFF);
    return buf;
}

std::string CodePointName(char32_t cp) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(cp));
    std::string shown;
    if (cp >= 0x21 && cp != 0x7F) {
        pc::AppendUtf8(shown, cp);
        return "'" + shown + "' (" + buf + ")";
    }
    return buf;
}

std::string_view TrimRight(std::string_view s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

int HexDigit(char32_t c) {
    if (c >= '0' && c <= '9') return static_cast<int>(c - '0');
    if (c >= 'A' && c <= 'F') return static_cast<int>(c - 'A' + 10);
    if (c >= 'a' && c <= 'f') return static_cast<int>(c - 'a' + 10);
    return -1;
}

// The character a glyph header shows for a code, or 0 where the glyph has no visible form.
char32_t HeaderCharacter(int code) {
    if (code == 0x00 || code == 0x20 || code == 0xFF) return 0;
    return pc::kCp437ToUnicode[code];
}

} // namespace

DataError::DataError(const std::string& f, int l, const std::string& m)
    : std::runtime_error(f + ":" + std::to_string(l) + ": " + m), file(f), line(l), message(m) {}

std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

std::vector<char32_t> DecodeUtf8(std::string_view text, const std::string& file, int line) {
    std::vector<char32_t> out;
    for (size_t i = 0; i < text.size();) {
        const pc::Utf8Char c = pc::DecodeUtf8At(text, i);
        switch (c.fault) {
        case pc::Utf8Fault::None:
            break;
        case pc::Utf8Fault::BadLead:
            throw DataError(file, line,
                            "malformed UTF-8 (byte " + Hex2(static_cast<unsigned char>(text[i])) + ")");
        case pc::Utf8Fault::CutShort:
            throw DataError(file, line, "malformed UTF-8 (sequence cut short)");
        case pc::Utf8Fault::BadContinuation:
            throw DataError(file, line, "malformed UTF-8 (bad continuation byte)");
        case pc::Utf8Fault::InvalidCodePoint:
            throw DataError(file, line, "malformed UTF-8 (invalid code point)");
        }
        out.push_back(c.cp);
        i += c.length;
    }
    return out;
}

// ---------------------------------------------------------------------------------------------
// Fonts

Font ParseFont(std::string_view text, const std::string& file) {
    Font font;
    font.file = file;
    const auto lines = SplitLines(text);
    int code = -1; // glyph being read
    int rows = kGlyphRows;
    int lineNo = 0;

    auto closeGlyph = [&](int at) {
        if (code >= 0 && rows < kGlyphRows)
            throw DataError(file, at,
                            "glyph " + Hex2(code) + " ends after " + std::to_string(rows) + " rows; " +
                                std::to_string(kGlyphRows) + " are needed");
    };

    for (const std::string_view raw : lines) {
        ++lineNo;
        const std::string_view line = TrimRight(raw);
        if (line.empty() || line[0] == ';') {
            if (code >= 0 && rows > 0 && rows < kGlyphRows)
                throw DataError(file, lineNo,
                                "glyph " + Hex2(code) + " is interrupted after " + std::to_string(rows) +
                                    " rows");
            continue;
        }
        if (line.size() >= 2 && line[0] == '0' && (line[1] == 'x' || line[1] == 'X')) {
            closeGlyph(lineNo);
            const int hi = line.size() > 2 ? HexDigit(static_cast<unsigned char>(line[2])) : -1;
            const int lo = line.size() > 3 ? HexDigit(static_cast<unsigned char>(line[3])) : -1;
            if (hi < 0 || lo < 0 || (line.size() > 4 && line[4] != ' ' && line[4] != '\t'))
                throw DataError(file, lineNo, "a glyph header is 0x and two hex digits");
            const int found = hi * 16 + lo;
            const int expected = code + 1;
            if (expected > 0xFF)
                throw DataError(file, lineNo, "glyph " + Hex2(found) + " after the last glyph 0xFF");
            if (found != expected)
                throw DataError(file, lineNo,
                                "expected glyph " + Hex2(expected) + " here, found " + Hex2(found) +
                                    " (glyphs run 0x00 to 0xFF in order, each once)");
            code = found;
            rows = 0;
            font.headerLine[code] = lineNo;
            // The rest: an optional character, then an optional ';' comment.
            std::string_view rest = line.substr(4);
            while (!rest.empty() && (rest[0] == ' ' || rest[0] == '\t'))
                rest.remove_prefix(1);
            if (!rest.empty() && rest[0] != ';') {
                size_t end = rest.find_first_of(" \t");
                const std::string_view shown = rest.substr(0, end);
                rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end);
                while (!rest.empty() && (rest[0] == ' ' || rest[0] == '\t'))
                    rest.remove_prefix(1);
                if (!rest.empty() && rest[0] != ';')
                    throw DataError(file, lineNo,
                                    "after the glyph's character only a ';' comment may follow");
                const auto cps = DecodeUtf8(shown, file, lineNo);
                const char32_t want = HeaderCharacter(code);
                if (cps.size() != 1 || cps[0] != want) {
                    std::string msg = "glyph " + Hex2(code) + " is ";
                    msg += want ? CodePointName(want) : std::string("shown without a character");
                    msg += " in code page 437, not \"" + std::string(shown) + "\"";
                    throw DataError(file, lineNo, msg);
                }
            }
            continue;
        }
        // A pixel row.
        if (code < 0) throw DataError(file, lineNo, "pixel row before the first glyph header (0x00)");
        if (rows >= kGlyphRows)
            throw DataError(file, lineNo, "glyph " + Hex2(code) + " has more than 16 rows");
        const auto cps = DecodeUtf8(line, file, lineNo);
        uint8_t bits = 0;
        for (size_t p = 0; p < cps.size(); ++p) {
            if (cps[p] != '#' && cps[p] != '.')
                throw DataError(file, lineNo,
                                "pixel rows use '#' (lit) and '.' (clear), found " + CodePointName(cps[p]) +
                                    " in glyph " + Hex2(code));
            if (p < 8 && cps[p] == '#') bits |= static_cast<uint8_t>(0x80 >> p);
        }
        if (cps.size() != 8)
            throw DataError(file, lineNo,
                            "a pixel row is 8 pixels wide, this one " + std::to_string(cps.size()) +
                                " (glyph " + Hex2(code) + ", row " + std::to_string(rows + 1) + ")");
        font.glyphs[code * kGlyphRows + rows] = bits;
        ++rows;
    }
    closeGlyph(lineNo + 1);
    if (code < 0xFF)
        throw DataError(file, lineNo + 1,
                        "the font ends after glyph " + (code < 0 ? std::string("(none)") : Hex2(code)) +
                            "; all 256 glyphs 0x00 to 0xFF are needed");
    return font;
}

bool GlyphBlank(const uint8_t* glyph) {
    for (int r = 0; r < kGlyphRows; ++r)
        if (glyph[r]) return false;
    return true;
}

bool GlyphRequired(int number, int code) {
    if (code == 0x20) return false;
    if (number == 2) return code <= 0x1F || (code >= 0x21 && code <= 0x7E) || code == 0xFA;
    return code != 0x00 && code != 0xFF;
}

void CheckFontRules(const Font& font, int number) {
    for (int code = 0; code < 256; ++code) {
        const bool blank = GlyphBlank(&font.glyphs[code * kGlyphRows]);
        const bool required = GlyphRequired(number, code);
        if (required && blank)
            throw DataError(font.file, font.headerLine[code],
                            "glyph " + Hex2(code) + " is blank, but font " + std::to_string(number) +
                                " must draw it");
        if (!required && !blank)
            throw DataError(font.file, font.headerLine[code],
                            "glyph " + Hex2(code) + " must be blank in font " + std::to_string(number));
    }
}

// ---------------------------------------------------------------------------------------------
// Start-up logo

namespace {

// The 80 cells of each of the 16 lines of one logo file, as code points.
std::vector<std::vector<char32_t>> LogoGrid(const TextFile& source, const char* what) {
    const auto lines = SplitLines(source.text);
    if (lines.size() > static_cast<size_t>(kLogoRows))
        throw DataError(source.file, kLogoRows + 1,
                        std::string("the logo's ") + what + " has " + std::to_string(lines.size()) +
                            " lines; 16 are needed");
    std::vector<std::vector<char32_t>> grid;
    int lineNo = 0;
    for (const std::string_view line : lines) {
        ++lineNo;
        auto cells = DecodeUtf8(line, source.file, lineNo);
        if (cells.size() != static_cast<size_t>(kLogoColumns))
            throw DataError(source.file, lineNo,
                            std::string("a line of the logo's ") + what + " is 80 cells, this one " +
                                std::to_string(cells.size()));
        grid.push_back(std::move(cells));
    }
    if (lines.size() < static_cast<size_t>(kLogoRows))
        throw DataError(source.file, lineNo + 1,
                        std::string("the logo's ") + what + " has " + std::to_string(lines.size()) +
                            " lines; 16 are needed");
    return grid;
}

} // namespace

std::array<uint8_t, kLogoBytes> ParseLogo(const TextFile& chars, const TextFile& foreground,
                                          const TextFile& background) {
    const auto c = LogoGrid(chars, "characters");
    const auto f = LogoGrid(foreground, "foreground colours");
    const auto b = LogoGrid(background, "background colours");
    std::array<uint8_t, kLogoBytes> logo{};
    for (int row = 0; row < kLogoRows; ++row) {
        for (int col = 0; col < kLogoColumns; ++col) {
            const int ch = pc::UnicodeToCp437(c[row][col]);
            if (ch < 0)
                throw DataError(chars.file, row + 1,
                                CodePointName(c[row][col]) + " in column " + std::to_string(col + 1) +
                                    " has no code page 437 form");
            const int fg = HexDigit(f[row][col]);
            if (fg < 0)
                throw DataError(foreground.file, row + 1,
                                "foreground colours are hex digits 0-F, found " + CodePointName(f[row][col]) +
                                    " in column " + std::to_string(col + 1));
            const int bg = HexDigit(b[row][col]);
            if (bg < 0 || bg > 7)
                throw DataError(background.file, row + 1,
                                "background colours are digits 0-7 (8-F would blink), found " +
                                    CodePointName(b[row][col]) + " in column " + std::to_string(col + 1));
            const int cell = (row * kLogoColumns + col) * 2;
            logo[cell] = static_cast<uint8_t>(ch);
            logo[cell + 1] = static_cast<uint8_t>(bg << 4 | fg);
        }
    }
    return logo;
}

namespace {

// The value of `key` in an issue.txt; DataError when it is missing or given twice.
const hosttool::IssueKey& IssueValue(const std::vector<hosttool::IssueKey>& keys, const TextFile& issue,
                                     const std::string& key, const std::string& what) {
    const hosttool::IssueKey* found = nullptr;
    for (const hosttool::IssueKey& k : keys) {
        if (k.key != key) continue;
        if (found)
            throw DataError(issue.file, k.line,
                            "'" + key + "' given twice (first on line " + std::to_string(found->line) + ")");
        found = &k;
    }
    if (!found)
        throw DataError(issue.file, static_cast<int>(SplitLines(issue.text).size()) + 1,
                        "'" + key + "' is missing: " + what);
    return *found;
}

} // namespace

void SetLogoIssueLine(std::array<uint8_t, kLogoBytes>& logo, const TextFile& issue) {
    std::vector<hosttool::IssueKeyFault> faults; // diskmag-tool reports them; only two keys matter here
    const std::vector<hosttool::IssueKey> keys = hosttool::ReadIssueKeys(issue.text, faults);
    const hosttool::IssueKey& number =
        IssueValue(keys, issue, "number", "the issue's number on the start-up logo");
    const hosttool::IssueKey& date = IssueValue(keys, issue, "date", "the issue's date on the start-up logo");
    std::vector<char32_t> line = DecodeUtf8("Issue ", issue.file, number.line);
    for (const char32_t c : DecodeUtf8(number.value, issue.file, number.line))
        line.push_back(c);
    for (const char32_t c : DecodeUtf8(" \u2219 ", issue.file, date.line))
        line.push_back(c);
    for (const char32_t c : DecodeUtf8(date.value, issue.file, date.line))
        line.push_back(c);
    if (line.size() > static_cast<size_t>(kLogoColumns))
        throw DataError(issue.file, date.line,
                        "the start-up logo's line \"Issue NUMBER \u2219 DATE\" takes " +
                            std::to_string(line.size()) + " columns; the screen has " +
                            std::to_string(kLogoColumns));
    const size_t start = (kLogoColumns - line.size()) / 2;
    uint8_t* row = logo.data() + (kLogoIssueRow - 1) * kLogoColumns * 2;
    for (size_t col = 0; col < static_cast<size_t>(kLogoColumns); ++col) {
        const bool text = col >= start && col < start + line.size();
        const int ch = text ? pc::UnicodeToCp437(line[col - start]) : ' ';
        if (ch < 0)
            throw DataError(issue.file, col - start < 6 + number.value.size() ? number.line : date.line,
                            CodePointName(line[col - start]) + " has no code page 437 form");
        row[col * 2] = static_cast<uint8_t>(ch);
        row[col * 2 + 1] = text ? 0x0E : 0x07;
    }
}

// ---------------------------------------------------------------------------------------------
// Closing lines

int ConsoleCells(std::string_view line) {
    return hosttool::ConsoleCells(line);
}

std::string ParseClosingLine(std::string_view text, const std::string& file, int line) {
    std::string bytes;
    hosttool::MarkupFault fault;
    if (!hosttool::EncodeConsoleLine(text, bytes, fault)) throw DataError(file, line, fault.message);
    return bytes;
}

std::array<std::string, kClosingLineCount> ParseClosingLines(const TextFile& issue, const TextFile& credit) {
    std::array<std::string, kClosingLineCount> out;
    // The issue's two lines.
    std::vector<hosttool::IssueKeyFault> faults; // diskmag-tool reports them; only the two keys matter here
    const std::vector<hosttool::IssueKey> keys = hosttool::ReadIssueKeys(issue.text, faults);
    const char* const kIssueKeys[2] = {"closing-title", "closing-date"};
    for (int i = 0; i < 2; ++i) {
        const hosttool::IssueKey& found = IssueValue(
            keys, issue, kIssueKeys[i],
            std::string("the issue's ") + (i == 0 ? "title" : "date") + " line of the closing screen");
        out[static_cast<size_t>(i)] = ParseClosingLine(found.value, issue.file, found.line);
    }
    // The magazine's line.
    int count = 0;
    int lineNo = 0;
    for (const std::string_view raw : SplitLines(credit.text)) {
        ++lineNo;
        if (raw.empty() || raw[0] == ';') continue;
        if (count == 1)
            throw DataError(credit.file, lineNo,
                            "more than one closing line: this file holds the credit line, the issue's "
                            "title and date lines are in its issue.txt");
        out[2] = ParseClosingLine(raw, credit.file, lineNo);
        ++count;
    }
    if (count == 0) throw DataError(credit.file, lineNo + 1, "the credit line is missing");
    return out;
}

// ---------------------------------------------------------------------------------------------
// Generated C++

namespace {

const char kBanner[] = "// Generated by dm-datagen from the sources in data/; edit those, not this file.\n";

void AppendBytes(std::string& out, const uint8_t* bytes, size_t count) {
    char buf[8];
    for (size_t i = 0; i < count; ++i) {
        std::snprintf(buf, sizeof buf, "0x%02X,", bytes[i]);
        out += buf;
    }
}

} // namespace

std::string FontsSource(const std::array<Font, kFontCount>& fonts) {
    std::string out = kBanner;
    out += "#include \"embedded/builtin.h\"\n\nconst uint8_t kFontData[20480] = {\n";
    for (int f = 0; f < kFontCount; ++f) {
        out += "    // font " + std::to_string(f + 1) + ": " + fonts[f].file + "\n";
        for (int c = 0; c < 256; ++c) {
            out += "    ";
            AppendBytes(out, &fonts[f].glyphs[c * kGlyphRows], kGlyphRows);
            out += "  // " + Hex2(c) + "\n";
        }
    }
    out += "};\n";
    return out;
}

std::string TextModeSource(const std::array<uint8_t, kLogoBytes>& logo,
                           const std::array<std::string, kClosingLineCount>& closing) {
    std::string out = kBanner;
    out += "#include \"embedded/builtin.h\"\n\nconst uint8_t kStartupLogo[2560] = {\n";
    for (int row = 0; row < kLogoRows; ++row) {
        for (int half = 0; half < 2; ++half) {
            out += "    ";
            AppendBytes(out, &logo[static_cast<size_t>(row) * 160 + static_cast<size_t>(half) * 80], 80);
            out += "\n";
        }
    }
    out += "};\n\nnamespace {\n";
    for (int i = 0; i < kClosingLineCount; ++i)
        out += "constexpr char kClosingLine" + std::to_string(i + 1) +
               "[] = " + hosttool::CppStringLiteral(closing[i]) + ";\n";
    out += "}  // namespace\n\nconst std::string_view kClosingLines[3] = {\n";
    for (int i = 0; i < kClosingLineCount; ++i) {
        const std::string name = "kClosingLine" + std::to_string(i + 1);
        out += "    std::string_view(" + name + ", sizeof " + name + " - 1),\n";
    }
    out += "};\n";
    return out;
}

// ---------------------------------------------------------------------------------------------
// Pictures

void Image::Put(int x, int y, uint32_t colour) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    uint8_t* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
    p[0] = static_cast<uint8_t>(colour >> 16);
    p[1] = static_cast<uint8_t>(colour >> 8);
    p[2] = static_cast<uint8_t>(colour);
}

void Image::Fill(int x, int y, int w, int h, uint32_t colour) {
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
            Put(x + i, y + j, colour);
}

namespace {

Image Blank(int w, int h, uint32_t colour) {
    Image img;
    img.width = w;
    img.height = h;
    img.rgb.resize(static_cast<size_t>(w) * h * 3);
    img.Fill(0, 0, w, h, colour);
    return img;
}

void DrawGlyph(Image& img, const uint8_t* glyph, int x, int y, int sx, int sy, uint32_t ink) {
    for (int r = 0; r < kGlyphRows; ++r)
        for (int p = 0; p < 8; ++p)
            if (glyph[r] & (0x80 >> p)) img.Fill(x + p * sx, y + r * sy, sx, sy, ink);
}

} // namespace

Image FontSheet(const Font& font, int scale) {
    const int gap = 2;
    const int cw = 8 * scale + gap, ch = kGlyphRows * scale + gap;
    Image img = Blank(16 * cw + gap, 16 * ch + gap, 0x505060);
    for (int c = 0; c < 256; ++c) {
        const int x = gap + (c % 16) * cw, y = gap + (c / 16) * ch;
        img.Fill(x, y, 8 * scale, kGlyphRows * scale, (c / 16 + c % 16) % 2 ? 0x101018 : 0x000000);
        DrawGlyph(img, &font.glyphs[c * kGlyphRows], x, y, scale, scale, 0xFFFFFF);
    }
    return img;
}

Image TextSample(const Font& font, const std::vector<std::string>& lines, int scale) {
    std::vector<std::string> bytes;
    size_t columns = 1;
    for (const auto& line : lines) {
        std::string b;
        for (char32_t cp : DecodeUtf8(line, "sample", 1)) {
            const int c = pc::UnicodeToCp437(cp);
            b += static_cast<char>(c < 0 ? '?' : c);
        }
        columns = std::max(columns, b.size());
        bytes.push_back(std::move(b));
    }
    const int margin = 4 * scale;
    Image img = Blank(static_cast<int>(columns) * 8 * scale + 2 * margin,
                      static_cast<int>(bytes.size()) * 18 * scale + 2 * margin, 0x000000);
    for (size_t l = 0; l < bytes.size(); ++l)
        for (size_t k = 0; k < bytes[l].size(); ++k)
            DrawGlyph(img, &font.glyphs[static_cast<unsigned char>(bytes[l][k]) * kGlyphRows],
                      margin + static_cast<int>(k) * 8 * scale, margin + static_cast<int>(l) * 18 * scale,
                      scale, scale, 0xFFFFFF);
    return img;
}

Image LogoPicture(const std::array<uint8_t, kLogoBytes>& logo, const Font& adapterFont, int scale) {
    Image img = Blank(kLogoColumns * 8 * scale, kLogoRows * kGlyphRows * scale, 0);
    for (int row = 0; row < kLogoRows; ++row) {
        for (int col = 0; col < kLogoColumns; ++col) {
            const int cell = (row * kLogoColumns + col) * 2;
            const uint8_t attr = logo[cell + 1];
            const int x = col * 8 * scale, y = row * kGlyphRows * scale;
            img.Fill(x, y, 8 * scale, kGlyphRows * scale, kTextColours[(attr >> 4) & 7]);
            DrawGlyph(img, &adapterFont.glyphs[logo[cell] * kGlyphRows], x, y, scale, scale,
                      kTextColours[attr & 15]);
        }
    }
    return img;
}

} // namespace datagen
