// The menu model and the static menu tree.
#include <gtest/gtest.h>

#include <string>

#include "core/menumodel.h"
#include "core/shared.h"
#include "menus/menu.h"
#include "menus/state.h"
#include "platform/halt.h"
#include "platform/heap.h"

namespace {

class MenuTree : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetProgramState();
        pc::HeapReset(pc::kDefaultHeapCap);
    }
};

std::string Label(uint8_t menu, uint8_t item) {
    return std::string(MenuTable[menu][item]->label.View());
}

} // namespace

TEST_F(MenuTree, StartState) {
    BuildMenuTree();
    EXPECT_EQ(CurrentMenu, 4);
    EXPECT_EQ(MenuDepth, 0);
    for (int m = 1; m <= kMenuCount; ++m) {
        EXPECT_EQ(MenuState[m].selection, 255) << "menu " << m;
        EXPECT_EQ(MenuState[m].returnMenu, 0) << "menu " << m;
    }
}

TEST_F(MenuTree, TitlesAndCounts) {
    BuildMenuTree();
    const struct {
        uint8_t menu;
        const char* title;
        uint8_t count;
    } cases[] = {
        {1, "Main Menu", 7},
        {2, "General Notes", 6},
        {3, "Advertisements", 2},
        {4, "Music Selection Menu", 4},
        {5, "Other Reviews", 8},
        {6, "Group Rankings", 2},
        {7, "Reviews Sorted By Group", 11},
        {8, "Reviews Sorted By Game Type", 18},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MenuState[c.menu].title.View(), c.title);
        EXPECT_EQ(MenuState[c.menu].itemCount, c.count) << "menu " << int(c.menu);
        for (int i = 1; i <= kMenuItemSlots; ++i) {
            EXPECT_EQ(MenuTable[c.menu][i] != nullptr, i <= c.count)
                << "menu " << int(c.menu) << " item " << i;
            EXPECT_EQ(MenuAllocated[c.menu][i], i <= c.count ? 1 : 0);
        }
    }
    for (int m = 9; m <= kMenuCount; ++m) {
        EXPECT_TRUE(MenuState[m].title.Empty()) << "menu " << m;
        EXPECT_EQ(MenuState[m].itemCount, 0) << "menu " << m;
        for (int i = 1; i <= kMenuItemSlots; ++i)
            EXPECT_EQ(MenuTable[m][i], nullptr);
    }
}

TEST_F(MenuTree, StaticItems) {
    BuildMenuTree();
    const struct {
        uint8_t menu, item;
        const char* label;
        uint8_t kind, argument;
    } cases[] = {
        {1, 1, "Reviews", 1, 7},
        {1, 2, "Other Reviews", 1, 5},
        {1, 3, "General Notes", 1, 2},
        {1, 4, "Expansion Notes", 4, 212},
        {1, 5, "Advertisements", 1, 3},
        {1, 6, "Group Scoring", 1, 6},
        {1, 7, "Options", 6, 1},
        {2, 1, "Notes from the Editor", 4, 200},
        {2, 2, "Programmer's Note", 4, 202},
        {2, 3, "Warez in this Issue", 4, 201},
        {2, 4, "Vok Review Policy", 4, 204},
        {2, 5, "Vok Scoring System", 4, 205},
        {2, 6, "Disclaimer", 4, 203},
        {3, 1, "The Lamplit Vault BBS", 3, 1},
        {3, 2, "Grey Harbour BBS", 3, 2},
        {4, 1, "Sound Blaster (OR COMPATIBLE)", 2, 1},
        {4, 2, "Disney Sound Source", 2, 2},
        {4, 3, "PC Speaker", 2, 3},
        {4, 4, "No Music", 2, 4},
        {5, 1, "[1/2] Hollowmere - Knightfork", 4, 206},
        {5, 2, "[2/2] Hollowmere - Knightfork", 4, 207},
        {5, 3, "[1/2] Iron Lattice - Inkblot", 4, 208},
        {5, 4, "[2/2] Iron Lattice - Inkblot", 4, 209},
        {5, 5, "[1/2] Iron Lattice - Stet", 4, 210},
        {5, 6, "[2/2] Iron Lattice - Stet", 4, 211},
        {5, 7, "Iron Lattice - Screen Shot 1", 5, 28},
        {5, 8, "Iron Lattice - Screen Shot 2", 5, 29},
        {6, 1, "Group Rankings by Size", 9, 0},
        {6, 2, "Group Rankings by Score", 10, 0},
    };
    for (const auto& c : cases) {
        const MenuItem* item = MenuTable[c.menu][c.item];
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(Label(c.menu, c.item), c.label) << "menu " << int(c.menu) << " item " << int(c.item);
        EXPECT_EQ(item->kind, c.kind) << "menu " << int(c.menu) << " item " << int(c.item);
        EXPECT_EQ(item->argument, c.argument) << "menu " << int(c.menu) << " item " << int(c.item);
    }
}

// Each item of the two release menus leads to the release menu of its group or game type.
TEST_F(MenuTree, GroupMenuListsTheTenGroupsThenOther) {
    BuildMenuTree();
    const char* const labels[] = {"Night Tram",        "Kraken Works", "Paper Sharks", "Brass Moth",
                                  "Ice Cold Freight",  "Lantern Bay",  "Quiet Engine", "Copper Fox Guild",
                                  "Orbital Tea Party", "Neon Newts",   "Other"};
    for (uint8_t i = 1; i <= 11; ++i) {
        SCOPED_TRACE("item " + std::to_string(i));
        EXPECT_EQ(Label(7, i), labels[i - 1]);
        EXPECT_EQ(MenuTable[7][i]->kind, 1);
        EXPECT_EQ(MenuTable[7][i]->argument, 9 + i); // menus 10..20
    }
}

TEST_F(MenuTree, GameTypeMenuListsTheSeventeenTypesThenOther) {
    BuildMenuTree();
    const char* const labels[] = {"Action/Arcade",     "Educational",     "Board Game",
                                  "Card Game",         "Puzzle Game",     "Shooting/Fighting",
                                  "Role Playing",      "Sports Sim.",     "Flight Sim.",
                                  "Gambling Sim.",     "Strategic Sim.",  "Auto Sim.",
                                  "Graphic Advent.",   "Text Adventure",  "Non-Releases",
                                  "Updates & Add-Ons", "Foreign Release", "Other"};
    for (uint8_t i = 1; i <= 18; ++i) {
        SCOPED_TRACE("item " + std::to_string(i));
        EXPECT_EQ(Label(8, i), labels[i - 1]);
        EXPECT_EQ(MenuTable[8][i]->kind, 1);
        EXPECT_EQ(MenuTable[8][i]->argument, 9 + i); // menus 10..27
    }
}

TEST_F(MenuTree, ReviewsLeadsToTheMenuOfTheSortType) {
    Shared.settings.sortType = 2;
    BuildMenuTree();
    EXPECT_EQ(MenuTable[1][1]->argument, 8);
}

TEST_F(MenuTree, HeapMarkIsTakenBeforeTheFirstItem) {
    pc::HeapGet(100, PC_HERE); // something allocated before the tree
    const pc::HeapMarker before = pc::HeapMark();
    const uint32_t freeBefore = pc::HeapMemAvail();
    BuildMenuTree();
    EXPECT_EQ(Shared.HeapMark, before);
    EXPECT_LE(pc::HeapMemAvail() + 58 * sizeof(MenuItem), freeBefore); // 58 items of the static menus
    pc::HeapRelease(Shared.HeapMark);
    EXPECT_EQ(pc::HeapMemAvail(), freeBefore);
}

TEST_F(MenuTree, ASlotAllocatedTwiceIsTheSameItemEmptied) {
    MenuItem* first = AllocateMenuItem(12, 3);
    first->label.Assign("Something");
    first->kind = 4;
    first->argument = 17;
    EXPECT_EQ(MenuAllocated[12][3], 1);
    const uint32_t freeAfterFirst = pc::HeapMemAvail();

    MenuItem* again = AllocateMenuItem(12, 3);
    EXPECT_EQ(again, first);
    EXPECT_EQ(MenuTable[12][3], first);
    EXPECT_TRUE(again->label.Empty());
    EXPECT_EQ(again->kind, 0);
    EXPECT_EQ(again->argument, 0);
    EXPECT_EQ(pc::HeapMemAvail(), freeAfterFirst);

    MenuItem* other = AllocateMenuItem(12, 4);
    EXPECT_NE(other, first);
    EXPECT_LT(pc::HeapMemAvail(), freeAfterFirst);
}

TEST_F(MenuTree, LabelsAreCutToFortyBytes) {
    MenuItem* item = AllocateMenuItem(9, 1);
    item->label.Assign(std::string(41, 'x') + "yz");
    EXPECT_EQ(item->label.View(), std::string(40, 'x'));
}

TEST_F(MenuTree, NoRoomForAnItemIsHeapOverflow) {
    pc::HeapReset(sizeof(MenuItem) - 1);
    try {
        AllocateMenuItem(9, 1);
        FAIL() << "allocated an item without room for it";
    } catch (const pc::ProgramExit& e) {
        EXPECT_EQ(e.code, 203);
    }
    EXPECT_EQ(MenuAllocated[9][1], 0);
}

TEST_F(MenuTree, ATreeThatDoesNotFitIsHeapOverflow) {
    pc::HeapReset(1000);
    try {
        BuildMenuTree();
        FAIL() << "built the tree in 1000 bytes";
    } catch (const pc::ProgramExit& e) {
        EXPECT_EQ(e.code, 203);
    }
}
