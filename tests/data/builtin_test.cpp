// The built-in data as the program carries it: the glyphs each font must and must not have,
// the look of the glyphs the menus rely on, the logo block and the closing lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "datagen.h"
#include "embedded/builtin.h"
#include "platform/cp437.h"

namespace {

// Fonts count from 1, and each takes 4096 bytes: 256 glyphs of 16 rows, one byte to a row. Glyph
// 0x41 of font 2 thus starts at 4096 + 65 * 16 = 5136. Nothing checks the range, so callers must
// keep font within 1 to 5 and code within 0 to 255.
const uint8_t* Glyph(int font, int code) {
    return &kFontData[(font - 1) * 4096 + code * 16];
}

bool Blank(int font, int code) {
    for (int r = 0; r < 16; ++r)
        if (Glyph(font, code)[r]) return false;
    return true;
}

// The top bit of a row byte is the leftmost pixel, so x = 0 tests 0x80 and x = 3 tests 0x10. The
// cell is 8 wide and 16 high.
bool Lit(int font, int code, int x, int y) {
    return Glyph(font, code)[y] & (0x80 >> x);
}

std::string ReadSource(const std::string& name) {
    // Binary mode hands the parsers the bytes as they are on disk. A file that cannot be opened
    // gives an empty string, with no report here.
    std::ifstream in(std::string(DM_DATA_DIR) + "/" + name, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The visible text of a console line: code pairs removed, doubled code bytes as one.
std::string VisibleText(std::string_view line) {
    std::string out;
    for (size_t i = 0; i < line.size(); ++i) {
        const auto b = static_cast<unsigned char>(line[i]);
        if (b == 0xF9 || b == 0xFE) {
            // The byte after a code byte is used up whatever it is: 0xF9 '8' 'V' leaves "V", and
            // 0xF9 0xF9 leaves a single 0xF9. The length test comes first, so a code byte at the
            // very end reads nothing past the line and adds nothing.
            if (i + 1 < line.size() && static_cast<unsigned char>(line[i + 1]) == b) out += line[i];
            ++i;
        } else {
            out += line[i];
        }
    }
    return out;
}

} // namespace

TEST(BuiltinFonts, EachFontHasExactlyTheGlyphsOfTheFontTable) {
    for (int font = 1; font <= 5; ++font) {
        for (int code = 0; code < 256; ++code) {
            bool present;
            // Font 2 must draw 32 + 94 + 1 = 127 glyphs, the other fonts 253. The comparison below
            // works both ways: a stray pixel in a glyph that should be blank fails just as a
            // missing glyph does.
            if (font == 2)
                present = code <= 0x1F || (code >= 0x21 && code <= 0x7E) || code == 0xFA;
            else
                present = code != 0x00 && code != 0x20 && code != 0xFF;
            EXPECT_EQ(!Blank(font, code), present) << "font " << font << " glyph " << code;
        }
    }
}

TEST(BuiltinFonts, MatchTheirSourceFiles) {
    for (int font = 1; font <= 5; ++font) {
        const std::string name = "fonts/font" + std::to_string(font) + ".txt";
        const auto parsed = datagen::ParseFont(ReadSource(name), name);
        // Glyph 0 is where a font's block starts, so 4096 bytes from there cover the whole font.
        EXPECT_EQ(0, std::memcmp(parsed.glyphs.data(), Glyph(font, 0), 4096)) << name;
    }
}

TEST(BuiltinFonts, TheCentredSquareDotOfFontOne) {
    // 0xF9 is a small solid square whose middle is the middle of the 8x16 cell.
    int left = 8, right = -1, top = 16, bottom = -1, count = 0;
    // The bounds start outside the cell, so the first lit pixel sets all four of them.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 8; ++x)
            if (Lit(1, 0xF9, x, y)) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
                ++count;
            }
    // Without a lit pixel the bounds keep their starting values and the checks below would mean
    // nothing.
    ASSERT_GT(count, 0);
    // The number of lit pixels equals the area of the bounding box only when the box has no dark
    // pixel.
    EXPECT_EQ(count, (right - left + 1) * (bottom - top + 1)) << "not a solid rectangle";
    EXPECT_EQ(right - left, bottom - top) << "not square";
    EXPECT_LE(right - left + 1, 3) << "not small";
    // Columns run from 0 to 7, so a centred shape has ends that add up to 7. That makes the width
    // even, and with the limit of 3 above only a 2x2 square passes: columns 3 and 4, rows 7 and 8.
    EXPECT_EQ(left + right, 7) << "not centred across";
    EXPECT_EQ(top + bottom, 15) << "not centred down";
}

TEST(BuiltinFonts, TheReleaseMarkerIsASmallFilledCircle) {
    // Glyph 7 of the menu font: rows of contiguous pixels, widest in the middle, no holes,
    // symmetric about the cell's vertical middle line, and small.
    int rows = 0, widest = 0;
    for (int y = 0; y < 16; ++y) {
        const uint8_t bits = Glyph(1, 0x07)[y];
        if (!bits) continue;
        ++rows;
        int first = 8, last = -1, n = 0;
        for (int x = 0; x < 8; ++x)
            if (bits & (0x80 >> x)) first = std::min(first, x), last = std::max(last, x), ++n;
        // The count matches the span from first to last lit pixel only if the run is unbroken.
        EXPECT_EQ(n, last - first + 1) << "hole in row " << y;
        EXPECT_EQ(first + last, 7) << "row " << y << " off centre";
        widest = std::max(widest, n);
    }
    EXPECT_GE(rows, 3);
    EXPECT_LE(rows, 8);
    EXPECT_GE(widest, 3);
    EXPECT_LE(widest, 6);
    // A row that passed the checks above is unbroken and centred, so it must cover column 3.
    // Testing that one column therefore shows whether the top and bottom rows are blank.
    EXPECT_FALSE(Lit(1, 0x07, 3, 0) || Lit(1, 0x07, 3, 15)) << "not small";
}

TEST(BuiltinFonts, FontFourDrawsLowerCaseAsSmallCapitals) {
    // A small capital is shorter than its capital and starts lower, sitting on the same line.
    auto topRow = [](int code) {
        for (int y = 0; y < 16; ++y)
            if (Glyph(4, code)[y]) return y;
        return 16;
    };
    auto bottomRow = [](int code) {
        for (int y = 15; y >= 0; --y)
            if (Glyph(4, code)[y]) return y;
        return -1;
    };
    for (int c = 'a'; c <= 'z'; ++c) {
        SCOPED_TRACE(std::string(1, static_cast<char>(c)));
        // The capital lies 0x20 below its small letter, 'a' 0x61 and 'A' 0x41. Rows count
        // downwards, so a larger top row means a shorter letter.
        EXPECT_GT(topRow(c), topRow(c - 0x20));
        // Only the top of q is compared; its bottom row is left out of the shared line.
        if (c != 'q') {
            EXPECT_EQ(bottomRow(c), bottomRow(c - 0x20));
        }
    }
}

TEST(BuiltinLogo, IsSixteenRowsOfEightyCellsWithoutBlinking) {
    static_assert(sizeof kStartupLogo == 2560);
    std::string rows[16];
    bool blink = false;
    // 1280 cells are 16 rows of 80. Each cell is a character byte followed by its attribute byte,
    // whose bit 7 is the blink bit.
    for (int i = 0; i < 1280; ++i) {
        rows[i / 80] += pc::Cp437ToUtf8(std::string(1, static_cast<char>(kStartupLogo[2 * i])));
        blink |= (kStartupLogo[2 * i + 1] & 0x80) != 0;
    }
    EXPECT_FALSE(blink);
    std::string all;
    for (const auto& r : rows)
        all += r + "\n";
    EXPECT_NE(all.find("Issue 93-10"), std::string::npos) << all;
    EXPECT_NE(all.find("October 1993"), std::string::npos) << all;
    EXPECT_NE(all.find("█"), std::string::npos) << "no block letters";
}

TEST(BuiltinClosingLines, CarryOnlyValidConsoleCodes) {
    const std::set<char> shadeCodes[3] = {{'8', '7', 'F'}, {'8', '7', 'F'}, {'8', '7', 'F', '5', 'D'}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE("line " + std::to_string(i + 1));
        const std::string_view line = kClosingLines[i];
        EXPECT_LE(line.size(), 255u);
        EXPECT_LE(datagen::ConsoleCells(line), 80);
        std::set<char> used;
        for (size_t k = 0; k < line.size(); ++k) {
            const auto b = static_cast<unsigned char>(line[k]);
            if (b != 0xF9 && b != 0xFE) continue;
            ASSERT_LT(k + 1, line.size()) << "code byte without its argument";
            const char arg = line[k + 1];
            // A doubled code byte prints itself and is not a colour, so a doubled 0xFE is allowed
            // although background codes are not.
            if (static_cast<unsigned char>(arg) != b) {
                ASSERT_EQ(b, 0xF9) << "background codes are not used";
                used.insert(arg);
            }
            // Stepping over the argument keeps the second byte of a doubled pair from being taken
            // as the start of another code.
            ++k;
        }
        // Set equality asks for both: each listed colour is used, and no other.
        EXPECT_EQ(used, shadeCodes[i]);
    }
    // Colour codes can stand between the letters of a word, so the search needs the text without
    // them.
    EXPECT_NE(VisibleText(kClosingLines[0]).find("VOK"), std::string::npos);
    EXPECT_NE(VisibleText(kClosingLines[0]).find("93-10"), std::string::npos);
    EXPECT_NE(VisibleText(kClosingLines[1]).find("October 1993"), std::string::npos);
    EXPECT_NE(VisibleText(kClosingLines[2]).find("Edited by Stet"), std::string::npos);
    EXPECT_NE(VisibleText(kClosingLines[2]).find("Fen Arlo"), std::string::npos);
    EXPECT_NE(VisibleText(kClosingLines[2]).find("Music by Wren"), std::string::npos);
}

TEST(BuiltinFrame, MatchesItsSourceFiles) {
    auto logo = datagen::ParseLogo({"logo.txt", ReadSource("textmode/logo.txt")},
                                   {"logo-fg.txt", ReadSource("textmode/logo-fg.txt")},
                                   {"logo-bg.txt", ReadSource("textmode/logo-bg.txt")});
    // The logo files write the default issue's line as the row holds it for that issue.
    const auto files = logo;
    datagen::SetLogoIssueLine(logo, {"issue.txt", ReadSource("issue/issue.txt")});
    EXPECT_TRUE(logo == files);
    EXPECT_EQ(0, std::memcmp(logo.data(), kStartupLogo, sizeof kStartupLogo));
    const auto closing = datagen::ParseClosingLines({"issue.txt", ReadSource("issue/issue.txt")},
                                                    {"closing.txt", ReadSource("textmode/closing.txt")});
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(closing[i], kClosingLines[i]);
}
