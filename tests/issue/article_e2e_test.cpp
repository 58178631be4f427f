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
#include "issue_screens.h"

using namespace e2e;
using e2e::Coded;
using e2e::ExpectLine;

namespace {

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
