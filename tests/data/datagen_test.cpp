// The readers of dm-datagen: what they accept, what they turn it into, and where they report
// a fault in a source file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "datagen.h"

using datagen::DataError;
using datagen::TextFile;

namespace {

// A font source with every glyph blank: 256 blocks of a header and 16 rows. Glyph c's header
// is on line 1 + c * 17, its row r (0..15) on line 2 + c * 17 + r.
std::vector<std::string> BlankFontLines() {
    std::vector<std::string> lines;
    // A header such as "0x41" takes five bytes with its terminator, which fits the eight here.
    char header[8];
    for (int c = 0; c < 256; ++c) {
        std::snprintf(header, sizeof header, "0x%02X", c);
        lines.push_back(header);
        for (int r = 0; r < 16; ++r)
            lines.push_back("........");
    }
    return lines;
}
int HeaderLine(int code) {
    return 1 + code * 17;
}
int RowLine(int code, int row) {
    return 2 + code * 17 + row;
}

// The last line gets its newline too, so the text has exactly as many lines as the vector has
// entries.
std::string Join(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& l : lines)
        text += l + "\n";
    return text;
}

// Runs `parse` and returns the error it reports; fails the test if it reports none.
template <typename F> DataError ErrorOf(F parse) {
    try {
        // Only a DataError is caught. Any other exception leaves this function and fails the test
        // by itself.
        parse();
    } catch (const DataError& e) {
        return e;
    }
    ADD_FAILURE() << "no error reported";
    return DataError("", 0, "");
}

} // namespace

TEST(FontSource, GlyphRowsBecomeBytesMostSignificantBitLeft) {
    auto lines = BlankFontLines();
    // The outer two pixels give 0x80 + 0x01 = 0x81. In the last row, the second and third pixels
    // give 0x40 + 0x20 = 0x60.
    lines[RowLine(0x41, 0) - 1] = "#......#";
    lines[RowLine(0x41, 15) - 1] = ".##.....";
    lines[HeaderLine(0x41) - 1] = "0x41 A   ; a comment after the character";
    // Lower-case hex digits are accepted in a header, and the character after them must be the one
    // code page 437 has at 0xB3.
    lines[HeaderLine(0xB3) - 1] = "0xb3 │";
    // The two extra lines go in last, because they shift each later index by two and the edits
    // above count on the unshifted positions. The recorded header line must show the shift.
    lines.insert(lines.begin(), "; comments and blank lines before and between glyphs");
    lines.insert(lines.begin() + 1, "");
    const auto font = datagen::ParseFont(Join(lines), "f.txt");
    EXPECT_EQ(font.glyphs[0x41 * 16], 0x81);
    EXPECT_EQ(font.glyphs[0x41 * 16 + 15], 0x60);
    EXPECT_EQ(font.glyphs[0x42 * 16], 0x00);
    EXPECT_EQ(font.headerLine[0x41], HeaderLine(0x41) + 2);
}

TEST(FontSource, FaultsAreReportedAtTheirLine) {
    struct Case {
        const char* name;
        int line; // line of the source before the edit
        const char* replacement;
        int reportedLine;
        const char* message;
    };
    // Each case swaps one line for another and leaves the line count alone, so the fault is
    // expected on the edited line itself. With row 8 of glyph 0x50 made blank, for example, rows 0
    // to 7 have been read, hence "after 8 rows".
    const Case cases[] = {
        {"row too narrow", RowLine(0x30, 3), "#######", RowLine(0x30, 3), "8 pixels wide, this one 7"},
        {"row too wide", RowLine(0x30, 3), "#########", RowLine(0x30, 3), "this one 9"},
        {"stray character in a row", RowLine(0x30, 3), "##x.....", RowLine(0x30, 3), "'x'"},
        {"header out of order", HeaderLine(0x42), "0x43", HeaderLine(0x42),
         "expected glyph 0x42 here, found 0x43"},
        {"wrong character on the header", HeaderLine(0x41), "0x41 B", HeaderLine(0x41), "'A' (U+0041)"},
        {"character on a glyph that shows none", HeaderLine(0x20), "0x20 x", HeaderLine(0x20),
         "without a character"},
        {"header with one digit", HeaderLine(0x41), "0x4", HeaderLine(0x41), "two hex digits"},
        {"junk after the character", HeaderLine(0x41), "0x41 A B", HeaderLine(0x41), "';' comment"},
        {"glyph cut short by a blank line", RowLine(0x50, 8), "", RowLine(0x50, 8),
         "interrupted after 8 rows"},
        {"malformed UTF-8", RowLine(0x30, 0), "\xC3(......", RowLine(0x30, 0), "malformed UTF-8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto lines = BlankFontLines();
        lines[c.line - 1] = c.replacement;
        const DataError e = ErrorOf([&] { datagen::ParseFont(Join(lines), "font9.txt"); });
        // The file name in the error is the one handed to the parser.
        EXPECT_EQ(e.file, "font9.txt");
        EXPECT_EQ(e.line, c.reportedLine);
        EXPECT_NE(e.message.find(c.message), std::string::npos) << e.what();
    }
}

TEST(FontSource, GlyphsWithTooFewOrTooManyRows) {
    {
        auto lines = BlankFontLines();
        lines.erase(lines.begin() + RowLine(0x61, 15) - 1); // glyph 0x61 keeps 15 rows
        const DataError e = ErrorOf([&] { datagen::ParseFont(Join(lines), "f"); });
        EXPECT_EQ(e.line, HeaderLine(0x62) - 1); // the next header, one line earlier now
        EXPECT_NE(e.message.find("glyph 0x61 ends after 15 rows"), std::string::npos) << e.what();
    }
    {
        auto lines = BlankFontLines();
        lines.insert(lines.begin() + RowLine(0x61, 15), "........"); // a 17th row
        const DataError e = ErrorOf([&] { datagen::ParseFont(Join(lines), "f"); });
        EXPECT_EQ(e.line, RowLine(0x61, 15) + 1);
        EXPECT_NE(e.message.find("more than 16 rows"), std::string::npos) << e.what();
    }
    {
        auto lines = BlankFontLines();
        lines.resize(lines.size() - 17); // no glyph 0xFF
        const DataError e = ErrorOf([&] { datagen::ParseFont(Join(lines), "f"); });
        EXPECT_EQ(e.line, HeaderLine(0xFF));
        EXPECT_NE(e.message.find("ends after glyph 0xFE"), std::string::npos) << e.what();
    }
    {
        auto lines = BlankFontLines();
        lines.insert(lines.begin(), "##......");
        const DataError e = ErrorOf([&] { datagen::ParseFont(Join(lines), "f"); });
        EXPECT_EQ(e.line, 1);
    }
}

TEST(FontRules, BlankAndDrawnGlyphsFollowTheFontTable) {
    // A font drawing every glyph the rules call for, then one glyph changed at a time.
    auto complete = [](int number) {
        auto lines = BlankFontLines();
        // A required glyph gets two pixels in row 7 and nothing else. The cases below rely on
        // this, because clearing that one byte must blank the glyph.
        for (int c = 0; c < 256; ++c)
            if (datagen::GlyphRequired(number, c)) lines[RowLine(c, 7) - 1] = "..##....";
        return datagen::ParseFont(Join(lines), "font.txt");
    };
    struct Case {
        int number;
        int code;
        bool draw; // true: give the glyph a pixel; false: blank it
    };
    const Case cases[] = {
        {1, 0x20, true},  {1, 0x00, true},  {1, 0xFF, true},  {1, 0x41, false},
        {1, 0xF9, false}, {1, 0x07, false}, {2, 0x80, true},  {2, 0x7F, true},
        {2, 0xF9, true},  {2, 0xFA, false}, {2, 0x00, false}, {2, 0x1F, false},
        {2, 0x20, true},  {3, 0xB3, false}, {4, 0x61, false}, {5, 0xFF, true},
    };
    // The unchanged fonts have to pass first; only then can an error below be put down to the
    // single glyph that was changed.
    for (int number = 1; number <= 5; ++number)
        EXPECT_NO_THROW(datagen::CheckFontRules(complete(number), number));
    for (const Case& c : cases) {
        SCOPED_TRACE("font " + std::to_string(c.number) + " glyph " + std::to_string(c.code));
        auto font = complete(c.number);
        // Row 7 is the only row that can hold pixels here, so 0x00 leaves the glyph empty and 0x18
        // draws two pixels in a glyph that must have none.
        font.glyphs[c.code * 16 + 7] = c.draw ? 0x18 : 0x00;
        const DataError e = ErrorOf([&] { datagen::CheckFontRules(font, c.number); });
        // The check is given the parsed font and not the text, so the line number has to come from
        // what the parser stored in the font.
        EXPECT_EQ(e.line, HeaderLine(c.code));
        EXPECT_NE(e.message.find(c.draw ? "must be blank" : "must draw"), std::string::npos) << e.what();
    }
}

namespace {

// Three grids of 16 lines by 80 cells that parse without a fault. A test changes single cells or
// lines and so knows where any error must come from.
struct LogoSources {
    std::vector<std::string> chars, fg, bg;
    // The defaults, a space in colour 7 on 0, make every untouched cell 0x20 with attribute 0x07.
    LogoSources()
        : chars(16, std::string(80, ' ')), fg(16, std::string(80, '7')), bg(16, std::string(80, '0')) {}
    // Each grid gets a file name of its own, so that an error shows which of the three it was
    // found in.
    std::array<uint8_t, datagen::kLogoBytes> Parse() const {
        return datagen::ParseLogo({"logo.txt", Join(chars)}, {"logo-fg.txt", Join(fg)},
                                  {"logo-bg.txt", Join(bg)});
    }
};

} // namespace

// Row 13 names the issue from its issue.txt, centred and yellow, whatever the logo files hold there.
TEST(LogoSource, RowThirteenNamesTheIssue) {
    LogoSources src;
    // 30 + 11 + 39 cells make up the 80. The old text starts at column 30 and the new one at 27,
    // so the row must be written afresh for the comparison below to hold.
    src.chars[12] = std::string(30, ' ') + "Issue 93-10" + std::string(39, ' ');
    auto logo = src.Parse();
    // The comment after the number must not end up in the row, and é must become the single byte
    // 0x82.
    datagen::SetLogoIssueLine(logo,
                              {"issue.txt", "code: X\nnumber: 94-01   # the number\ndate: Février 1994\n"});
    const std::string want = "Issue 94-01 \xF9 F\x82vrier 1994"; // 26 cells
    std::string row;
    for (int col = 0; col < 80; ++col) {
        row += static_cast<char>(logo[(12 * 80 + col) * 2]);
        // 26 cells centred in 80 leave (80 - 26) / 2 = 27 on either side, so columns 27 to 52
        // carry 0x0E. The attribute is the second byte of each cell.
        EXPECT_EQ(logo[(12 * 80 + col) * 2 + 1], col >= 27 && col < 53 ? 0x0E : 0x07) << col;
    }
    EXPECT_EQ(row, std::string(27, ' ') + want + std::string(27, ' '));
    // A row is 160 bytes, so this compares the twelve rows above the issue line with a fresh
    // parse.
    EXPECT_TRUE(std::equal(logo.begin(), logo.begin() + 12 * 160, src.Parse().begin())) << "other rows stay";

    // A missing key is reported one line past the end of the file, a repeated key at its second
    // use. The width counts the whole line: "Issue 1" is 7 cells, the dot with its spaces 3 and
    // the date 75, together 85.
    const struct {
        const char* name;
        std::string issue;
        int line;
        const char* message;
    } faults[] = {
        {"no number", "date: May 1994\n", 2, "'number' is missing"},
        {"two dates", "number: 1\ndate: May\ndate: June\n", 3, "'date' given twice"},
        {"too wide", "number: 1\ndate: " + std::string(75, 'x') + "\n", 2, "takes 85 columns"},
        {"no code page 437 form", "number: 1\ndate: 1994 \u20AC\n", 2, "has no code page 437 form"},
    };
    for (const auto& f : faults) {
        SCOPED_TRACE(f.name);
        auto other = src.Parse();
        try {
            datagen::SetLogoIssueLine(other, {"issue.txt", f.issue});
            ADD_FAILURE() << "accepted";
        } catch (const datagen::DataError& e) {
            EXPECT_EQ(e.line, f.line);
            EXPECT_NE(std::string(e.what()).find(f.message), std::string::npos) << e.what();
        }
    }
}

TEST(LogoSource, CellsBecomeCharacterAndAttributeBytes) {
    LogoSources src;
    // Each of the four characters takes three bytes in UTF-8 but one cell on screen, so 76 spaces
    // complete the row.
    src.chars[0] = "█▀▄░" + std::string(76, ' ');
    // Cell 1 gets foreground E on background 1. The background goes into the high half of the
    // attribute, giving 0x1E at byte 3.
    src.fg[0][1] = 'E';
    src.bg[0][1] = '1';
    // The last cell is 15 * 80 + 79 = 1279, so its two bytes are 2558 and 2559. Its colour is
    // written as a lower-case digit, which the logo files allow.
    src.chars[15] = std::string(79, ' ') + "∙";
    src.fg[15][79] = 'c';
    const auto logo = src.Parse();
    EXPECT_EQ(logo[0], 0xDB);
    EXPECT_EQ(logo[1], 0x07);
    EXPECT_EQ(logo[2], 0xDF);
    EXPECT_EQ(logo[3], 0x1E);
    EXPECT_EQ(logo[4], 0xDC);
    EXPECT_EQ(logo[6], 0xB0);
    EXPECT_EQ(logo[2558], 0xF9);
    EXPECT_EQ(logo[2559], 0x0C);
}

TEST(LogoSource, FaultsAreReportedAtTheirFileAndLine) {
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas in the table cannot capture anything.
        void (*edit)(LogoSources&);
        const char* file;
        int line;
        const char* message;
    };
    const Case cases[] = {
        {"short line", [](LogoSources& s) { s.chars[4].pop_back(); }, "logo.txt", 5, "80 cells, this one 79"},
        {"long line", [](LogoSources& s) { s.fg[9] += "7"; }, "logo-fg.txt", 10, "this one 81"},
        {"wide characters count as one cell",
         [](LogoSources& s) { s.chars[2] = std::string(79, ' ') + "▓▓"; }, "logo.txt", 3, "this one 81"},
        {"15 lines", [](LogoSources& s) { s.bg.pop_back(); }, "logo-bg.txt", 16, "15 lines"},
        {"17 lines", [](LogoSources& s) { s.chars.push_back(std::string(80, ' ')); }, "logo.txt", 17,
         "17 lines"},
        {"character outside code page 437", [](LogoSources& s) { s.chars[7].replace(10, 1, "€"); },
         "logo.txt", 8, "U+20AC) in column 11 has no code page 437 form"},
        {"foreground not a hex digit", [](LogoSources& s) { s.fg[3][0] = 'G'; }, "logo-fg.txt", 4, "'G'"},
        {"blinking background", [](LogoSources& s) { s.bg[12][40] = '8'; }, "logo-bg.txt", 13, "column 41"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh sources for each case, so that no edit carries over into the next.
        LogoSources src;
        c.edit(src);
        const DataError e = ErrorOf([&] { src.Parse(); });
        EXPECT_EQ(e.file, c.file);
        EXPECT_EQ(e.line, c.line);
        EXPECT_NE(e.message.find(c.message), std::string::npos) << e.what();
    }
}

namespace {

// The closing lines of an issue.txt and a closing.txt.
std::array<std::string, 3> Closing(const std::string& issue, const std::string& credit) {
    // The result holds the title, the date and the credit, in that order; the first two come from
    // issue.txt and the third from closing.txt.
    return datagen::ParseClosingLines({"issue.txt", issue}, {"closing.txt", credit});
}

} // namespace

TEST(ClosingSource, MarkupBecomesConsoleCodes) {
    // "{{" stands for one brace, while a closing brace outside a code is ordinary text. The blanks
    // and the comment after the title are dropped.
    const auto lines = Closing("# the issue\ncode: X\nclosing-title: {8}V{7}O{F}K   # a comment\n"
                               "closing-date:{b1}{{x} ∙ ■\n",
                               "; comment\n\nplain\n");
    // The literal is split because a hex escape takes in every hex digit after it; "\xF9" and "8V"
    // written together would not give the byte 0xF9.
    EXPECT_EQ(lines[0], "\xF9"
                        "8V\xF9"
                        "7O\xF9"
                        "FK");
    // The console writer prints 0xF9 and 0xFE themselves only when doubled.
    EXPECT_EQ(lines[1], "\xFE"
                        "1{x} \xF9\xF9 \xFE\xFE");
    EXPECT_EQ(lines[2], "plain");
    // The line is 11 bytes long but shows 7 cells: the background code shows nothing and each
    // doubled byte shows once.
    EXPECT_EQ(datagen::ConsoleCells(lines[1]), 7);
}

TEST(ClosingSource, FaultsAreReportedAtTheirLine) {
    struct Case {
        const char* name;
        std::string issue, credit;
        const char* file;
        int line;
        const char* message;
    };
    const std::string issue = "closing-title: a\nclosing-date: b\n", credit = "c\n";
    // 120 colour codes of two bytes each make 240 bytes that take no room on screen. With 20
    // letters the line has 260 bytes but only 20 columns, so it breaks the byte limit and not the
    // width limit.
    const std::string codes = [] {
        std::string s;
        for (int i = 0; i < 60; ++i)
            s += "{8}{7}";
        return s;
    }();
    // Colour letters must be upper case here, unlike the digits of the logo files. A missing line
    // is reported one past the end of its file, and a repeated key at the second place, with the
    // first named in the message.
    const Case cases[] = {
        {"lower-case colour", issue, "; x\n{f}x\n", "closing.txt", 2, "unknown colour code {f}"},
        {"colour beyond F", "closing-title: {G}a\nclosing-date: b\n", credit, "issue.txt", 1,
         "unknown colour code {G}"},
        {"background beyond 7", "closing-title: a\n\nclosing-date: {b8}b\n", credit, "issue.txt", 3, "{b8}"},
        {"unterminated code", issue, "c{8\n", "closing.txt", 1, "without its '}'"},
        {"two credit lines", issue, "c\nd\n", "closing.txt", 2, "more than one closing line"},
        {"no credit line", issue, "; x\n\n", "closing.txt", 3, "the credit line is missing"},
        {"no date line", "closing-title: a\n", credit, "issue.txt", 2, "'closing-date' is missing"},
        {"title line twice", issue + "closing-title: z\n", credit, "issue.txt", 3,
         "given twice (first on line 1)"},
        {"no code page 437 form", issue, "€\n", "closing.txt", 1, "no code page 437 form"},
        {"more than 255 bytes", issue, std::string(20, 'x') + codes + "\n", "closing.txt", 1,
         "at most 255 bytes, this one 260"},
        {"wider than the screen", "closing-title: " + std::string(81, 'x') + "\nclosing-date: b\n", credit,
         "issue.txt", 1, "takes 81 columns"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DataError e = ErrorOf([&] { Closing(c.issue, c.credit); });
        EXPECT_EQ(e.file, c.file);
        EXPECT_EQ(e.line, c.line);
        EXPECT_NE(e.message.find(c.message), std::string::npos) << e.what();
    }
    // 80 columns is the widest line accepted; the last case above fails with 81.
    EXPECT_NO_THROW(Closing(issue, std::string(80, 'x') + "\n"));
}
