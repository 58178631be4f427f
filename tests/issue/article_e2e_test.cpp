// An article added to the issue, end to end: the magazine built from a copy of the issue with one
// text file and one menu line more (build_issue_copy.cmake) lists it in "General Notes" and
// shows it as its source file says, line by line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../e2e/harness.h"
#include "../e2e/screen_check.h"
#include "embedded/builtin.h"

using namespace e2e;

namespace {

// A source line with its markup as bytes: {cN} colour, {fN} font.
std::string Coded(const std::string& marked) {
    std::string out;
    for (size_t i = 0; i < marked.size(); ++i)
        if (marked[i] == '{' && i + 3 < marked.size() && marked[i + 3] == '}') {
            out += marked[i + 1] == 'c' ? '\xFA' : '\xFB';
            out += marked[i + 2];
            i += 3;
        } else {
            out += marked[i];
        }
    return out;
}

// The lit pixels of a coded line drawn at (x, y) from `colour` on; returns the colour after it.
int ExpectLine(const Picture& p, int x, int y, const std::string& line, int colour, const std::string& what) {
    static const uint8_t kInk[9] = {0, 2, 18, 34, 50, 2, 18, 34, 50};
    int font = 1, cell = 0, wrong = 0;
    for (size_t i = 0; i < line.size(); ++i) {
        const auto c = static_cast<uint8_t>(line[i]);
        if ((c == 0xFA || c == 0xFB) && i + 1 < line.size()) {
            const int v = line[++i] - '0';
            (c == 0xFA ? colour : font) = v;
            continue;
        }
        const uint8_t* glyph = kFontData + (font - 1) * 4096 + c * 16;
        for (int r = 1; r <= 16; ++r)
            for (int b = 1; b <= 8; ++b)
                if (glyph[r - 1] & (0x80 >> (b - 1))) wrong += p.At(x + 8 * cell + b, y + r) != kInk[colour];
        ++cell;
    }
    EXPECT_EQ(wrong, 0) << what;
    return colour;
}

TEST(ArticleEndToEnd, GeneralNotesListTheArticleAndOpenIt) {
    std::ifstream source(DM_ARTICLE);
    ASSERT_TRUE(source) << DM_ARTICLE;
    std::vector<std::string> lines;
    for (std::string line; std::getline(source, line);)
        lines.push_back(Coded(line));

    // No music, past the title picture; then "General Notes" and its seventh item.
    const RunResult run =
        RunMagazine("key Up\nkey Enter\nkey Space\nmouse 0 0\nwait 20\n"
                    "key Down 2\nkey Enter\ndump notes\nkey Down 6\nkey Enter\ndump article\n"
                    "key Esc\nkey Esc\nkey Esc\n");
    ASSERT_EQ(run.status, 0) << run.console;

    const MenuLayout notes =
        Layout("General Notes", {"Notes from the Editor", "Programmer's Note", "Warez in this Issue",
                                 "Vok Review Policy", "Vok Scoring System", "Disclaimer", DM_ARTICLE_LABEL});
    ExpectMenuScreen(run.Dump("notes"), notes, 1, "Back");

    const Picture article = run.Dump("article");
    int colour = 4; // the reader's colour
    for (size_t i = 0; i < lines.size(); ++i)
        colour = ExpectLine(article, 10, 10 + 16 * static_cast<int>(i), lines[i], colour,
                            "line " + std::to_string(i + 1));
}

} // namespace
