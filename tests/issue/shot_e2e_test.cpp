// A screen shot added to the menus, end to end: the magazine built from a copy of the issue with
// shots/shot30.gif, 'shots: 30' and one line in "Other Reviews" (build_issue_copy.cmake) lists
// the new item and, with the copy's archive in the run directory, shows the picture exactly as
// giflib decodes it; the item before it still shows shot 29.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "../e2e/harness.h"
#include "../e2e/screen_check.h"
#include "issue_screens.h"

using namespace e2e;
using issue_screens::ExpectShot;
namespace fs = std::filesystem;

namespace {

// The screen-shot archives (CODE.DAT) that the copy's build wrote into its run directory.
std::vector<fs::path> Archives() {
    std::vector<fs::path> found;
    for (const fs::directory_entry& e : fs::directory_iterator(DM_COPY_RUN_DIR))
        if (e.is_regular_file() && e.path().extension() == ".DAT") found.push_back(e.path());
    return found;
}

void CopyArchive(const fs::path& runDir) {
    for (const fs::path& archive : Archives())
        fs::copy_file(archive, runDir / archive.filename());
}

TEST(ShotRecipeEndToEnd, OtherReviewsListTheNewShotAndShowIt) {
    ASSERT_EQ(Archives().size(), 1u) << "the copy's build wrote one screen-shot archive into "
                                     << DM_COPY_RUN_DIR;
    // No music, past the title picture; "Other Reviews", its ninth item and then its eighth.
    const RunResult run =
        RunMagazine("key Up\nkey Enter\nkey Space\nmouse 0 0\nwait 20\n"
                    "key Down\nkey Enter\nkey Down 8\ndump menu\nkey Enter\ndump new\n"
                    "key Space\nkey Up\nkey Enter\ndump before\nkey Space\nkey Esc\nkey Esc\n",
                    {}, CopyArchive);
    ASSERT_EQ(run.status, 0) << run.console;

    const MenuLayout other = Layout(
        "Other Reviews",
        {"[1/2] Hollowmere - Knightfork", "[2/2] Hollowmere - Knightfork", "[1/2] Iron Lattice - Inkblot",
         "[2/2] Iron Lattice - Inkblot", "[1/2] Iron Lattice - Stet", "[2/2] Iron Lattice - Stet",
         "Iron Lattice - Screen Shot 1", "Iron Lattice - Screen Shot 2", DM_SHOT_LABEL});
    ExpectMenuScreen(run.Dump("menu"), other, 9, "Back");
    const fs::path shots = fs::path(DM_NEW_SHOT_GIF).parent_path();
    {
        SCOPED_TRACE("the new item");
        ExpectShot(run.Dump("new"), DM_NEW_SHOT_GIF);
    }
    {
        SCOPED_TRACE("the item before");
        ExpectShot(run.Dump("before"), shots / "shot29.gif");
    }
}

} // namespace
