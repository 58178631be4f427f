// The text on the screen as the headless runner's `runs` capture gives it, for the screens a
// reader of the page's text layer meets.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "harness.h"

using namespace e2e;
namespace fs = std::filesystem;

namespace {

const std::string kToMainMenu = "key Up\nkey Enter\nkey Space\nmouse 0 0\nwait 20\n";

struct TextRun {
    int x = 0, y = 0, w = 0, h = 0, font = 0, ink = 0;
    std::string role;
    bool selected = false;
    std::string text;
};

struct Screen {
    std::string mode;
    int w = 0, h = 0;
    std::string picture;
    std::vector<TextRun> runs;

    std::vector<std::string> Texts(const std::string& role) const {
        std::vector<std::string> out;
        for (const TextRun& r : runs)
            if (r.role == role) out.push_back(r.text);
        return out;
    }
    // The runs of one row joined by a blank, from the left.
    std::string Row(int y) const {
        std::string out;
        for (const TextRun& r : runs)
            if (r.y == y) out += (out.empty() ? "" : " ") + r.text;
        return out;
    }
    bool Holds(const std::string& text) const {
        return std::any_of(runs.begin(), runs.end(), [&](const TextRun& r) { return r.text == text; });
    }
};

Screen ReadRuns(const RunResult& run, const std::string& name) {
    std::ifstream in(run.outDir / name, std::ios::binary);
    EXPECT_TRUE(in) << name;
    Screen s;
    std::string line;
    if (!std::getline(in, line)) return s;
    const size_t tab = line.find('\t');
    EXPECT_NE(tab, std::string::npos) << line;
    std::istringstream head(line.substr(0, tab));
    head >> s.mode >> s.w >> s.h;
    s.picture = line.substr(tab + 1);
    while (std::getline(in, line)) {
        const size_t t = line.find('\t');
        EXPECT_NE(t, std::string::npos) << line;
        std::istringstream fields(line.substr(0, t));
        TextRun r;
        int selected = 0;
        fields >> r.x >> r.y >> r.w >> r.h >> r.font >> r.ink >> r.role >> selected;
        EXPECT_FALSE(fields.fail()) << line;
        r.selected = selected == 1;
        r.text = line.substr(t + 1);
        s.runs.push_back(r);
    }
    return s;
}

const std::vector<std::string> kMainLabels = {"Reviews",         "Other Reviews",  "General Notes",
                                              "Expansion Notes", "Advertisements", "Group Scoring",
                                              "Options"};

std::vector<std::string> SelectedItems(const Screen& s) {
    std::vector<std::string> out;
    for (const TextRun& r : s.runs)
        if (r.role == "item" && r.selected) out.push_back(r.text);
    return out;
}

} // namespace

TEST(RunsEndToEnd, TheMainMenuItsItemsAndTheSelection) {
    const RunResult run = RunMagazine(kToMainMenu + "runs main\nkey Down\nruns down\nkey Esc\n");
    ASSERT_EQ(run.status, 0);
    const Screen main = ReadRuns(run, "main");
    EXPECT_EQ(main.mode, "graphics");
    EXPECT_EQ(main.w, 360);
    EXPECT_EQ(main.h, 480);
    EXPECT_EQ(main.picture, "");
    EXPECT_EQ(main.Texts("title"), std::vector<std::string>{"Main Menu"});
    EXPECT_EQ(main.Texts("item"), kMainLabels);
    EXPECT_EQ(SelectedItems(main), std::vector<std::string>{"Reviews"});
    EXPECT_EQ(main.Texts("button"), std::vector<std::string>{"Quit"});
    EXPECT_EQ(main.Texts("text"), std::vector<std::string>{});
    // Each item where its label is drawn: x 124 + 1, rows 18 apart from y 187 + 1, 8 pixels a
    // character; the title in font 4.
    for (size_t i = 0; i < kMainLabels.size(); ++i) {
        const TextRun& r = main.runs[i + 1];
        EXPECT_EQ(r.x, 125) << r.text;
        EXPECT_EQ(r.y, 188 + 18 * static_cast<int>(i)) << r.text;
        EXPECT_EQ(r.w, 8 * static_cast<int>(r.text.size())) << r.text;
        EXPECT_EQ(r.h, 16) << r.text;
    }
    EXPECT_EQ(main.runs[0].font, 4);

    const Screen down = ReadRuns(run, "down");
    EXPECT_EQ(down.Texts("item"), kMainLabels);
    EXPECT_EQ(SelectedItems(down), std::vector<std::string>{"Other Reviews"});
}

TEST(RunsEndToEnd, AReviewsFirstPageHoldsItsDataSheetAndItsTextFollows) {
    const RunResult run = RunMagazine(kToMainMenu + "key Enter\nkey Enter\nkey Enter\nruns page1\nkey PgDn\n"
                                                    "runs page2\nkey Esc\nkey Esc\nkey Esc\nkey Esc\n");
    ASSERT_EQ(run.status, 0);
    const Screen p1 = ReadRuns(run, "page1");
    EXPECT_TRUE(p1.Holds("Ashes of Corvane")) << "the heading";
    EXPECT_EQ(p1.Row(61), "Game Type     : Role Playing");
    EXPECT_EQ(p1.Row(77), "File Name     : ASHCORV.ZIP");
    EXPECT_EQ(p1.Row(125), "Distributed by: Gallowglass Games");
    EXPECT_EQ(p1.Row(237), "Unzip all six disks, run");
    EXPECT_EQ(p1.Row(301), "Sound : Roland MT-32, SB, AdLib");
    // The score labels, 13 rows apart, are both there.
    EXPECT_TRUE(p1.Holds("Sound") && p1.Holds("Graphics") && p1.Holds("Originality") &&
                p1.Holds("Playability"));
    EXPECT_EQ(p1.Texts("button"), (std::vector<std::string>{"Quit", "PgUp", "PgDn", "Extract"}));

    // The next page replaces the lines inside the frame; the heading and the buttons stay.
    const Screen p2 = ReadRuns(run, "page2");
    EXPECT_TRUE(p2.Holds("Six disks. 19.4 megabytes installed.")) << "the review's first line";
    EXPECT_FALSE(p2.Holds("Role Playing"));
    EXPECT_TRUE(p2.Holds("Ashes of Corvane"));
    EXPECT_EQ(p2.Texts("button"), p1.Texts("button"));
}

TEST(RunsEndToEnd, AnArticlePageAndAChartsRows) {
    const RunResult run = RunMagazine(
        kToMainMenu + "key Down 2\nkey Enter\nkey Enter\nruns article\nkey Esc\nkey Esc\nkey Esc\n");
    ASSERT_EQ(run.status, 0);
    const Screen article = ReadRuns(run, "article");
    ASSERT_GE(article.runs.size(), 3u);
    EXPECT_EQ(article.runs[0].text, "Notes from the Editor");
    EXPECT_EQ(article.runs[0].font, 2);
    EXPECT_EQ(article.runs[1].text, "Thirty-six releases made the index, a");
    EXPECT_EQ(article.runs[1].y, article.runs[0].y + 16);
    EXPECT_EQ(article.Texts("button"), (std::vector<std::string>{"Quit", "PgUp", "PgDn"}));

    const RunResult charts =
        RunMagazine(kToMainMenu + "key Down 5\nkey Enter\nkey Enter\nruns size\nkey Esc\n"
                                  "key Esc\nkey Esc\n");
    ASSERT_EQ(charts.status, 0);
    const Screen size = ReadRuns(charts, "size");
    ASSERT_GE(size.runs.size(), 3u);
    EXPECT_EQ(size.runs[0].text, "Total Meggage per Group this Issue");
    EXPECT_EQ(size.runs[0].role, "text");
    // The rows below the title, 16 pixels apart: a group's name and its figure each.
    EXPECT_EQ(size.Row(size.runs[1].y), "Brass Moth           : 20,621,038");
    int rows = 0;
    for (int y = size.runs[1].y; !size.Row(y).empty(); y += 16)
        ++rows;
    EXPECT_GE(rows, 10) << "a chart's rows";
}

TEST(RunsEndToEnd, TheTextScreenFromItsCells) {
    // The closing lines, captured after the end, and the fatal error report.
    const RunResult run = RunMagazine("key Esc\nruns end\ntext end.txt\n");
    ASSERT_EQ(run.status, 0);
    const Screen end = ReadRuns(run, "end");
    EXPECT_EQ(end.mode, "text");
    EXPECT_EQ(end.w, 640);
    EXPECT_EQ(end.h, 400);
    ASSERT_FALSE(end.runs.empty());
    // Each row's runs read as the row of the text capture.
    std::ifstream in(run.outDir / "end.txt", std::ios::binary);
    std::string line;
    for (int row = 0; std::getline(in, line); ++row) {
        std::string joined;
        int column = 0;
        for (const TextRun& r : end.runs) {
            if (r.y != 16 * row) continue;
            joined += std::string(static_cast<size_t>(r.x / 8 - column), ' ') + r.text;
            column = (r.x + r.w) / 8;
        }
        EXPECT_EQ(joined, line) << "row " << row;
    }

    const RunResult fatal = RunMagazine("runs report\n", {"--heap", "60000"});
    const Screen report = ReadRuns(fatal, "report");
    EXPECT_EQ(report.mode, "text");
    ASSERT_FALSE(report.runs.empty());
    EXPECT_EQ(report.runs[0].text, "Our apologies, an error has occured.");
    EXPECT_EQ(report.runs[0].ink, 15);
}

TEST(RunsEndToEnd, AScreenShotIsDescribedByTheReleaseOrTheMenuItem) {
    const auto archive = [](const fs::path& runDir) {
        fs::copy_file(DM_SHOT_ARCHIVE, runDir / "VOK93-10.DAT");
    };
    const RunResult run = RunMagazine(
        kToMainMenu + "key Enter\nkey Enter\nkey Enter\nkey S\nruns shot1\nkey Space\nruns shot2\n"
                      "key Space\nwait 1500\nruns review\nkey Esc\nkey Esc\nkey Esc\nkey Esc\n",
        {}, archive);
    ASSERT_EQ(run.status, 0) << run.standardError;
    const Screen shot1 = ReadRuns(run, "shot1"), shot2 = ReadRuns(run, "shot2");
    EXPECT_EQ(shot1.picture, "Ashes of Corvane, screen shot 1 of 2");
    EXPECT_TRUE(shot1.runs.empty());
    EXPECT_EQ(shot2.picture, "Ashes of Corvane, screen shot 2 of 2");
    const Screen review = ReadRuns(run, "review");
    EXPECT_EQ(review.picture, "");
    EXPECT_TRUE(review.Holds("Role Playing")) << "the review drawn again";

    const RunResult other = RunMagazine(kToMainMenu + "key Down\nkey Enter\nkey Up 2\nkey Enter\nruns shot\n"
                                                      "key Space\nruns menu\nkey Esc\nkey Esc\nkey Esc\n",
                                        {}, archive);
    ASSERT_EQ(other.status, 0) << other.standardError;
    EXPECT_EQ(ReadRuns(other, "shot").picture, "Iron Lattice - Screen Shot 1");
    EXPECT_EQ(ReadRuns(other, "menu").picture, "");
}

TEST(RunsEndToEnd, AnAdvertisementIsDescribedByItsBoard) {
    const RunResult run = RunMagazine(kToMainMenu + "key Down 4\nkey Enter\nkey Enter\nruns ad\nkey Space\n"
                                                    "runs menu\nkey Esc\nkey Esc\n");
    ASSERT_EQ(run.status, 0);
    const Screen ad = ReadRuns(run, "ad");
    EXPECT_EQ(ad.picture, "The Lamplit Vault BBS");
    EXPECT_EQ(ad.w, 320);
    EXPECT_EQ(ad.h, 200);
    EXPECT_EQ(ReadRuns(run, "menu").Texts("title"), std::vector<std::string>{"Advertisements"});
}
