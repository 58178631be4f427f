// Whatever issue the build carries, read end to end as a reader would: the music choice and every
// static menu the main menu opens, a review paged and saved, an article paged, both ranking
// charts, a screen shot, and the closing lines. What each screen must show comes from the issue's
// sources (the folder the build was configured with), read by the editor's tool; the screens
// come from the headless magazine of this build.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "../e2e/harness.h"
#include "../e2e/screen_check.h"
#include "core/codes.h"
#include "core/menumodel.h"
#include "issue_screens.h"
#include "pages.h"
#include "sources.h"

using namespace e2e;
using e2e::ExpectLine;
using issue_screens::ExpectShot;
namespace fs = std::filesystem;

namespace {

const tool::Issue& TheIssue() {
    static const tool::Issue issue = [] {
        tool::Diagnostics diags;
        tool::Issue loaded = tool::LoadIssue(DM_ISSUE_SOURCES_DIR, tool::Scope::All, diags);
        if (diags.ErrorCount()) {
            diags.Print(std::cerr);
            ADD_FAILURE() << DM_ISSUE_SOURCES_DIR << ": the sources do not check";
        }
        return loaded;
    }();
    return issue;
}

// From the music menu to the main menu by "No Music" (Up wraps to the last item), past the title
// picture, the pointer out of the way.
const std::string kToMainMenu = "key Up\nkey Enter\nkey Space\nmouse 0 0\nwait 20\n";
const std::string kQuit = "key Esc\nkey Esc\nkey Esc\nkey Esc\nkey Esc\n";

std::string Down(size_t steps) {
    return steps == 0 ? "" : "key Down " + std::to_string(steps) + "\n";
}

// A menu item the main menu reaches: its menu (the main menu or one of its submenus), the keys
// from the main menu to that menu, and the item's number there.
struct Reached {
    const tool::Menu* menu;
    std::string keys;
    size_t item; // from 1
};

std::vector<Reached> ItemsFromTheMainMenu() {
    const tool::Issue& issue = TheIssue();
    std::vector<Reached> items;
    const tool::Menu& main = issue.menus[kMenuMain];
    for (size_t i = 1; i <= main.items.size(); ++i) {
        items.push_back({&main, "", i});
        const tool::MenuEntry& e = main.items[i - 1];
        if (e.kind != kKindSubmenu || e.reviews) continue;
        const tool::Menu& sub = issue.menus[e.argument];
        for (size_t k = 1; k <= sub.items.size(); ++k)
            items.push_back({&sub, Down(i - 1) + "key Enter\n", k});
    }
    return items;
}

std::optional<Reached> FirstItem(bool (*wanted)(const tool::MenuEntry&)) {
    for (const Reached& r : ItemsFromTheMainMenu())
        if (wanted(r.menu->items[r.item - 1])) return r;
    return std::nullopt;
}

std::string Keys(const Reached& r) {
    return r.keys + Down(r.item - 1) + "key Enter\n";
}

MenuLayout LayoutOf(const tool::Menu& menu) {
    std::vector<std::string> labels;
    for (const tool::MenuEntry& e : menu.items)
        labels.push_back(WithoutCodes(e.label));
    return Layout(WithoutCodes(menu.title), labels);
}

// The script that dumps every page of what is on screen as NAME1, NAME2, ..., and one PgDn
// more as NAME-past.
std::string DumpPages(const std::string& name, unsigned pages) {
    std::string script;
    for (unsigned k = 1; k <= pages; ++k)
        script += "dump " + name + std::to_string(k) + "\nkey PgDn\n";
    return script + "dump " + name + "-past\n";
}

// The keys from the main menu to the review of release r: "Reviews", the group's entry of the
// menu sorted by group ("Other" for group 0), the release's place in its group's list.
std::optional<std::string> ToReview(const tool::Release& release) {
    const tool::Issue& issue = TheIssue();
    const tool::Menu& main = issue.menus[kMenuMain];
    const auto reviews = std::find_if(main.items.begin(), main.items.end(),
                                      [](const tool::MenuEntry& e) { return e.reviews; });
    if (reviews == main.items.end()) return std::nullopt;
    size_t place = 0;
    for (const tool::Release& r : issue.releases) {
        if (r.group == release.group) ++place;
        if (&r == &release) break;
    }
    const size_t entry = release.group == 0 ? kGroupCount + 1 : release.group;
    return Down(static_cast<size_t>(reviews - main.items.begin())) + "key Enter\n" + Down(entry - 1) +
           "key Enter\n" + Down(place - 1) + "key Enter\n";
}

std::string SavedName(const std::string& title) {
    std::string name = title.substr(0, 8);
    std::replace(name.begin(), name.end(), ' ', '_');
    return name + ".REV";
}

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void CopyArchive(const fs::path& runDir) {
    fs::copy_file(DM_SHOT_ARCHIVE, runDir / fs::path(DM_SHOT_ARCHIVE).filename());
}

} // namespace

TEST(ReadTheIssue, EveryStaticMenuTheMainMenuOpensToThePixel) {
    const tool::Issue& issue = TheIssue();
    std::string script = "mouse 0 0\nwait 20\ndump music\n" + kToMainMenu + "dump main\n";
    std::vector<const tool::Menu*> opened;
    const tool::Menu& main = issue.menus[kMenuMain];
    for (size_t i = 1; i <= main.items.size(); ++i) {
        const tool::MenuEntry& e = main.items[i - 1];
        if (e.kind != kKindSubmenu || e.reviews) continue;
        // Each time from the main menu's first item: Esc leaves the remembered selection on i.
        script += Down(i - 1) + "key Enter\ndump menu" + std::to_string(e.argument) + "\nkey Esc\nkey Up " +
                  std::to_string(i - 1) + "\n";
        opened.push_back(&issue.menus[e.argument]);
    }
    const RunResult run = RunMagazine(script + kQuit);
    ASSERT_EQ(run.status, 0) << run.console;

    ExpectMenuScreen(run.Dump("music"), LayoutOf(issue.menus[kMenuMusic]), 1, "Quit");
    ExpectMenuScreen(run.Dump("main"), LayoutOf(main), 1, "Quit");
    for (const tool::Menu* menu : opened) {
        SCOPED_TRACE(menu->title);
        ExpectMenuScreen(run.Dump("menu" + std::to_string(menu->number)), LayoutOf(*menu), 1, "Back");
    }
    EXPECT_FALSE(opened.empty()) << "a main menu without a submenu";
}

TEST(ReadTheIssue, TheLongestReviewPagedAndSaved) {
    const tool::Issue& issue = TheIssue();
    // The longest review whose saved name the test can spell (letters, digits and spaces).
    const tool::Release* chosen = nullptr;
    for (const tool::Release& r : issue.releases) {
        const std::string head = r.title.substr(0, 8);
        if (!std::all_of(head.begin(), head.end(),
                         [](char c) { return std::isalnum(uint8_t(c)) || c == ' '; }))
            continue;
        if (!chosen || r.lines.size() > chosen->lines.size()) chosen = &r;
    }
    ASSERT_NE(chosen, nullptr) << "no release to read";
    SCOPED_TRACE(chosen->source);
    const std::optional<std::string> keys = ToReview(*chosen);
    ASSERT_TRUE(keys) << "no \"Reviews\" item in the main menu";
    const tool::PagedContent paged = tool::ReviewPages(issue, *chosen);
    const unsigned pages = paged.Pages();

    const RunResult run = RunMagazine(kToMainMenu + *keys + "wait 1500\n" + DumpPages("review", pages) +
                                      "key E\nwait 1500\n" + kQuit);
    ASSERT_EQ(run.status, 0) << run.console;
    for (unsigned k = 1; k <= pages; ++k) {
        SCOPED_TRACE("page " + std::to_string(k));
        const Picture p = run.Dump("review" + std::to_string(k));
        // The data sheet sets its own colours; the review text's lines start in white.
        int colour = k == 1 ? 1 : 4;
        const unsigned top = 1 + (k - 1) * paged.pageSize;
        for (unsigned i = top; i < top + paged.pageSize && i <= paged.lines.size(); ++i)
            colour = ExpectLine(p, 30, 60 + 16 * static_cast<int>(i - top), paged.lines[i - 1].bytes, colour,
                                "line " + std::to_string(i));
    }
    EXPECT_TRUE(run.Dump("review-past").index == run.Dump("review" + std::to_string(pages)).index)
        << "PgDn on the last page";

    std::string saved;
    for (const tool::DisplayLine& line : paged.lines)
        saved += WithoutCodes(line.bytes) + "\r\n";
    EXPECT_EQ(ReadFile(run.runDir / SavedName(chosen->title)), saved) << SavedName(chosen->title);
}

TEST(ReadTheIssue, AnArticlePagedInTheReadersColour) {
    const tool::Issue& issue = TheIssue();
    const std::optional<Reached> item = FirstItem(
        [](const tool::MenuEntry& e) { return e.kind == kKindContent && e.argument >= kTextIdMin; });
    ASSERT_TRUE(item) << "no text that the main menu or its submenus open";
    const tool::Text& text = issue.texts[item->menu->items[item->item - 1].argument - kTextIdMin];
    SCOPED_TRACE(text.source);
    const tool::PagedContent paged = tool::TextPages(text);
    const unsigned pages = paged.Pages();

    const RunResult run = RunMagazine(kToMainMenu + Keys(*item) + DumpPages("text", pages) + kQuit);
    ASSERT_EQ(run.status, 0) << run.console;
    int colour = 4; // the reader's colour: white unless the options change it
    for (unsigned k = 1; k <= pages; ++k) {
        SCOPED_TRACE("page " + std::to_string(k));
        const Picture p = run.Dump("text" + std::to_string(k));
        const unsigned top = 1 + (k - 1) * paged.pageSize;
        for (unsigned i = top; i < top + paged.pageSize && i <= paged.lines.size(); ++i)
            colour = ExpectLine(p, 10, 10 + 16 * static_cast<int>(i - top), paged.lines[i - 1].bytes, colour,
                                "line " + std::to_string(i));
    }
    EXPECT_TRUE(run.Dump("text-past").index == run.Dump("text" + std::to_string(pages)).index);
    EXPECT_TRUE(run.RunDirEntries().empty()) << "nothing saved from a text";
}

TEST(ReadTheIssue, BothRankingChartsOnTwoPages) {
    const struct {
        uint8_t kind;
        const char* name;
        const char* firstLine;
    } charts[] = {{kKindChartsBySize, "size", "Total Meggage per Group this Issue"},
                  {kKindChartsByScore, "score", "Group Score for this Issue"}};
    for (const auto& chart : charts) {
        SCOPED_TRACE(chart.name);
        std::optional<Reached> item;
        for (const Reached& r : ItemsFromTheMainMenu())
            if (!item && r.menu->items[r.item - 1].kind == chart.kind) item = r;
        ASSERT_TRUE(item) << "no chart item that the main menu or its submenus reach";
        const RunResult run = RunMagazine(kToMainMenu + Keys(*item) + DumpPages("chart", 2) + kQuit);
        ASSERT_EQ(run.status, 0) << run.console;
        const Picture first = run.Dump("chart1");
        ExpectLine(first, 10, 10,
                   "\xFA"
                   "1" +
                       std::string(chart.firstLine),
                   4, "the chart's title");
        EXPECT_FALSE(first.index == run.Dump("chart2").index) << "a second page";
        EXPECT_TRUE(run.Dump("chart-past").index == run.Dump("chart2").index) << "two pages only";
    }
}

TEST(ReadTheIssue, AReviewsScreenShotAsGiflibDecodesIt) {
    const tool::Issue& issue = TheIssue();
    if (issue.shotCount == 0) GTEST_SKIP() << "the issue has no screen shots";
    const auto release = std::find_if(issue.releases.begin(), issue.releases.end(),
                                      [](const tool::Release& r) { return r.shotCount > 0; });
    ASSERT_NE(release, issue.releases.end()) << "shots, but no release shows one";
    const std::optional<std::string> keys = ToReview(*release);
    ASSERT_TRUE(keys);
    const RunResult run = RunMagazine(
        kToMainMenu + *keys + "wait 1500\nkey S\ndump shot\nkey Space\n" + kQuit, {}, CopyArchive);
    ASSERT_EQ(run.status, 0) << run.console;

    char name[32];
    std::snprintf(name, sizeof name, "shots/shot%02d.gif", release->firstShot);
    ExpectShot(run.Dump("shot"), fs::path(DM_ISSUE_SOURCES_DIR) / name);
}

TEST(ReadTheIssue, QuittingLeavesTheIssuesClosingLines) {
    const tool::Issue& issue = TheIssue();
    const RunResult run = RunMagazine(kToMainMenu + "key Esc\n");
    ASSERT_EQ(run.status, 0) << run.console;
    EXPECT_TRUE(run.RunDirEntries().empty()) << "the issue files erased";
    // The transcript ends with the closing lines: the issue's title and date lines as issue.txt
    // writes them (shading codes aside), then the magazine's credit line.
    const std::string shown = run.console;
    const std::string lines = ConsoleLineShown(issue.identity.closingTitle) + "\n" +
                              ConsoleLineShown(issue.identity.closingDate) + "\n";
    const size_t title = shown.find(lines);
    ASSERT_NE(title, std::string::npos) << shown << "\nwithout\n" << lines;
    EXPECT_EQ(shown.substr(title), ClosingTranscript());
}
