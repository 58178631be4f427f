// Menu list drawing, the selection and its movement, buttons, panels and hit tests.
#include <string>

#include "menu_fixture.h"

namespace {

constexpr uint8_t kMarker[5][5] = {
    {0, 5, 5, 5, 0}, {5, 4, 4, 4, 3}, {5, 4, 3, 3, 2}, {5, 4, 3, 2, 1}, {0, 3, 2, 1, 0},
};

class MenuList : public MenuScreenTest {
  protected:
    // The marker of area a is drawn (or erased to the panel face).
    static void ExpectMarker(int a, bool drawn) {
        const HotArea& h = HotAreaTable.area[a];
        for (int r = 0; r < 5; ++r)
            for (int k = 0; k < 5; ++k) {
                const uint8_t expected = drawn && kMarker[r][k] ? kMarker[r][k] : 66;
                ASSERT_EQ(At(h.markerX + k, h.markerY + 2 + r), expected)
                    << "area " << a << " row " << r << " column " << k;
            }
    }
    // Colours used by the strokes of area a's label (its cells' pixels that are not the face).
    static std::vector<uint8_t> LabelInk(int a) {
        const HotArea& h = HotAreaTable.area[a];
        std::vector<uint8_t> inks;
        for (int y = h.top - 2; y <= h.top + 13; ++y)
            for (int x = h.left + 1; x < h.right - 6; ++x)
                if (At(x, y) != 66 && std::find(inks.begin(), inks.end(), At(x, y)) == inks.end())
                    inks.push_back(At(x, y));
        return inks;
    }
    // The item of the area whose marker is drawn, 0 for none.
    static int MarkedArea() {
        int found = 0;
        for (int a = 1; a <= HotAreaTable.count; ++a) {
            const HotArea& h = HotAreaTable.area[a];
            if (h.item != 0 && At(h.markerX + 2, h.markerY + 4) == 3) {
                EXPECT_EQ(found, 0) << "two markers";
                found = a;
            }
        }
        return found;
    }
};

} // namespace

TEST_F(MenuList, MainMenuGeometry) {
    BuildMenuTree();
    CurrentMenu = 1;
    ExitButtonArea();
    DrawMenuList();

    ASSERT_EQ(HotAreaTable.count, 8);
    // W = 22 + 8 * 15 ("Expansion Notes") = 142, H = 136, X = 109, Y = 162 + 20 = 182.
    for (int i = 1; i <= 7; ++i) {
        const HotArea& a = HotAreaTable.area[i + 1];
        EXPECT_EQ(a.left, 124);
        EXPECT_EQ(a.top, 190 + 18 * (i - 1));
        EXPECT_EQ(a.right, 251);
        EXPECT_EQ(a.bottom, 207 + 18 * (i - 1));
        EXPECT_EQ(a.markerX, 116);
        EXPECT_EQ(a.markerY, 190 + 18 * (i - 1));
        EXPECT_EQ(a.item, i);
        EXPECT_EQ(a.key, 0);
    }

    // The panel: two lit rows and columns, two shaded rows and columns, the face, two corners.
    EXPECT_EQ(At(109, 182), 65);
    EXPECT_EQ(At(251, 182), 65);
    EXPECT_EQ(At(109, 183), 65);
    EXPECT_EQ(At(250, 183), 65);
    EXPECT_EQ(At(251, 183), 67); // corner
    EXPECT_EQ(At(109, 184), 65);
    EXPECT_EQ(At(110, 316), 65);
    EXPECT_EQ(At(109, 317), 65); // corner
    EXPECT_EQ(At(110, 317), 67);
    EXPECT_EQ(At(251, 318), 67);
    EXPECT_EQ(At(250, 184), 67);
    EXPECT_EQ(At(251, 316), 67);
    EXPECT_EQ(At(111, 184), 66);
    EXPECT_EQ(At(249, 316), 66);
    for (int x = 108; x <= 252; ++x) {
        EXPECT_EQ(At(x, 181), 7) << x;
        EXPECT_EQ(At(x, 319), 7) << x;
    }
    for (int y = 181; y <= 319; ++y) {
        EXPECT_EQ(At(108, y), 7) << y;
        EXPECT_EQ(At(252, y), 7) << y;
    }

    // The first item is selected: its marker covers x 116..120, y 192..196, its label is green.
    ExpectMarker(2, true);
    for (int a = 3; a <= 8; ++a)
        ExpectMarker(a, false);
    EXPECT_EQ(LabelInk(2), std::vector<uint8_t>{2});
    for (int a = 3; a <= 8; ++a)
        EXPECT_EQ(LabelInk(a), std::vector<uint8_t>{0}) << "area " << a;
    // The first label's cells start at (125, 188): nothing of it left of x 125 or above y 188.
    for (int y = 186; y <= 205; ++y)
        EXPECT_EQ(At(124, y), 66) << y;
    bool inked = false;
    for (int x = 125; x < 133; ++x)
        inked |= At(x, 188 + 6) == 2;
    EXPECT_TRUE(inked);

    // The title button "Main Menu" (font 4): 9 cells at x = (360 - 72) / 2 = 144, y = 159.
    EXPECT_EQ(At(142, 158), 65);
    EXPECT_EQ(At(142, 176), 65);
    EXPECT_EQ(At(142, 177), 7); // the bottom-left corner is not drawn
    EXPECT_EQ(At(143, 177), 67);
    EXPECT_EQ(At(218, 158), 65); // x + 2 + w
    EXPECT_EQ(At(218, 177), 67);
    EXPECT_EQ(At(219, 170), 7);
}

TEST_F(MenuList, QuitButtonCoversItsBox) {
    DrawButton(10, 450, "Quit");
    // x 8..44, y 449..468.
    for (int y = 447; y <= 470; ++y)
        for (int x = 6; x <= 46; ++x) {
            const bool inside = x >= 8 && x <= 44 && y >= 449 && y <= 468 && !(x == 8 && y == 468);
            EXPECT_EQ(At(x, y) != 7, inside) << x << "," << y;
        }
    EXPECT_EQ(At(8, 449), 65);
    EXPECT_EQ(At(8, 467), 65);
    EXPECT_EQ(At(43, 449), 65);
    EXPECT_EQ(At(44, 449), 65);
    EXPECT_EQ(At(44, 450), 67);
    EXPECT_EQ(At(44, 468), 67);
    EXPECT_EQ(At(9, 468), 67);
    EXPECT_EQ(At(9, 450), 66);
    // Black text on the face, nothing else.
    for (int y = 450; y <= 467; ++y)
        for (int x = 9; x <= 43; ++x)
            EXPECT_TRUE(At(x, y) == 66 || At(x, y) == 0) << x << "," << y;
}

TEST_F(MenuList, PlacementOfTheReleaseMenus) {
    const struct {
        uint8_t sortType, menu;
        int top; // of the first area
    } cases[] = {
        // H = 64 for three items; the group menus 10..19 sit higher under sort type 1.
        {1, 10, (470 - 64) / 2 - 90 + 8}, {1, 19, (470 - 64) / 2 - 90 + 8}, {1, 9, (460 - 64) / 2 + 20 + 8},
        {1, 20, (460 - 64) / 2 + 20 + 8}, {2, 10, (460 - 64) / 2 + 20 + 8}, {2, 19, (460 - 64) / 2 + 20 + 8},
    };
    for (const auto& c : cases) {
        ResetMenus();
        Shared.settings.sortType = c.sortType;
        MakeMenu(c.menu, "Some Title", {{"One", 4}, {"Two", 4}, {"Three", 4}});
        CurrentMenu = c.menu;
        ExitButtonArea();
        DrawMenuList();
        EXPECT_EQ(HotAreaTable.area[2].top, c.top) << "sort " << int(c.sortType) << " menu " << int(c.menu);
    }
}

TEST_F(MenuList, UntitledMenuIsCentredInTheUpperScreen) {
    MakeMenu(9, "", {{"Abc", 1}, {"Abcdef", 1}});
    CurrentMenu = 9;
    ExitButtonArea();
    DrawMenuList();
    // W = 22 + 48 = 70, H = 46, X = 145, Y = 207.
    EXPECT_EQ(HotAreaTable.area[2].left, 160);
    EXPECT_EQ(HotAreaTable.area[2].right, 215);
    EXPECT_EQ(HotAreaTable.area[2].top, 215);
    EXPECT_EQ(At(145, 207), 65);
    EXPECT_EQ(At(144, 207), 7);
    // No title button above the panel.
    for (int y = 150; y < 207; ++y)
        EXPECT_EQ(At(180, y), 7) << y;
}

TEST_F(MenuList, ItemsWithoutAKindGetNoArea) {
    MakeMenu(9, "T", {{"First", 1}, {"Blank", 0}, {"Third", 255}});
    CurrentMenu = 9;
    ExitButtonArea();
    DrawMenuList();
    ASSERT_EQ(HotAreaTable.count, 3);
    EXPECT_EQ(HotAreaTable.area[2].item, 1);
    EXPECT_EQ(HotAreaTable.area[3].item, 3);
    EXPECT_EQ(HotAreaTable.area[3].top, HotAreaTable.area[2].top + 36);
}

TEST_F(MenuList, SelectionMovesAndWraps) {
    const struct {
        uint8_t start;
        uint16_t key;
        uint8_t selection, result;
    } cases[] = {
        {255, 0, 2, 0},                  // first visit: the first item
        {255, 13, 2, 0},                 // Enter before anything is selected gives nothing
        {2, 335, 3, 0},                  // Down
        {4, 335, 5, 0},  {5, 335, 2, 0}, // Down on the last: the first
        {3, 9, 4, 0},                    // Tab is Down
        {5, 9, 2, 0},    {4, 327, 3, 0}, // Up
        {2, 327, 5, 0},                  // Up on the first: the last
        {3, 270, 2, 0},                  // Shift-Tab is Up
        {2, 270, 5, 0},  {3, 13, 3, 2},  // Enter: the item of the area
        {5, 13, 5, 4},   {3, 0, 3, 0},
        {3, 330, 3, 0}, // Left arrow: nothing
        {3, 'A', 3, 0},  {3, 27, 3, 0},
        {9, 0, 2, 0}, // the menu has become shorter than its selection: the first
        {9, 335, 2, 0},  {9, 327, 5, 0},
        {9, 13, 2, 0},
    };
    for (const auto& c : cases) {
        ResetMenus();
        MakeMenu(9, "T", {{"One", 1}, {"Two", 1}, {"Three", 1}, {"Four", 1}});
        CurrentMenu = 9;
        ExitButtonArea();
        DrawMenuList();
        MenuState[9].selection = c.start;
        const uint8_t result = MoveSelection(c.key, false);
        EXPECT_EQ(MenuState[9].selection, c.selection) << "from " << int(c.start) << " key " << c.key;
        EXPECT_EQ(result, c.result) << "from " << int(c.start) << " key " << c.key;
    }
}

TEST_F(MenuList, MovingSkipsNothingButFollowsTheAreas) {
    MakeMenu(9, "T", {{"One", 1}, {"Blank", 0}, {"Three", 1}});
    CurrentMenu = 9;
    ExitButtonArea();
    DrawMenuList();
    EXPECT_EQ(MenuState[9].selection, 2);
    MoveSelection(335, false);
    EXPECT_EQ(MenuState[9].selection, 3);
    EXPECT_EQ(MoveSelection(13, false), 3);
    MoveSelection(335, false);
    EXPECT_EQ(MenuState[9].selection, 2);
    MoveSelection(327, false);
    EXPECT_EQ(MenuState[9].selection, 3);
}

TEST_F(MenuList, AMenuWithoutSelectableItemsHasNoSelection) {
    MakeMenu(9, "T", {{"Blank", 0}, {"Also blank", 0}});
    CurrentMenu = 9;
    ExitButtonArea();
    DrawMenuList();
    EXPECT_EQ(MenuState[9].selection, 0);
    EXPECT_EQ(MoveSelection(13, false), 0);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 360; ++x)
            ASSERT_NE(At(x, y), 2) << "something green at " << x << "," << y;
}

TEST_F(MenuList, MovingRedrawsOnlyTheTwoRows) {
    MakeMenu(9, "T", {{"One", 1}, {"Two", 1}, {"Three", 1}, {"Four", 1}});
    CurrentMenu = 9;
    ExitButtonArea();
    DrawMenuList();
    EXPECT_EQ(MarkedArea(), 2);
    const auto before = Snapshot();

    MoveSelection(335, false);
    EXPECT_EQ(MarkedArea(), 3);
    ExpectMarker(2, false);
    ExpectMarker(3, true);
    EXPECT_EQ(LabelInk(2), std::vector<uint8_t>{0});
    EXPECT_EQ(LabelInk(3), std::vector<uint8_t>{2});
    const auto after = Snapshot();
    const HotArea& first = HotAreaTable.area[2];
    const HotArea& second = HotAreaTable.area[3];
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 360; ++x) {
            if (before[y * 360 + x] == after[y * 360 + x]) continue;
            const bool inRows =
                y >= first.top - 2 && y <= second.top + 13 && x >= first.markerX && x <= first.right;
            ASSERT_TRUE(inRows) << "changed " << x << "," << y;
        }
}

TEST_F(MenuList, EnterAndUnchangedSelectionDrawNothing) {
    MakeMenu(9, "T", {{"One", 1}, {"Two", 1}});
    CurrentMenu = 9;
    ExitButtonArea();
    DrawMenuList();
    MoveSelection(335, false);
    const auto before = Snapshot();
    EXPECT_EQ(MoveSelection(13, false), 2);
    EXPECT_EQ(MoveSelection(0, false), 0);
    EXPECT_EQ(MoveSelection('X', false), 0);
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(MenuList, ForcedRedrawShowsTheRememberedSelection) {
    MakeMenu(9, "T", {{"One", 1}, {"Two", 1}, {"Three", 1}});
    MenuState[9].selection = 4; // remembered from an earlier visit
    CurrentMenu = 9;
    ExitButtonArea();
    DrawMenuList();
    EXPECT_EQ(MenuState[9].selection, 4);
    EXPECT_EQ(MarkedArea(), 4);
    EXPECT_EQ(LabelInk(4), std::vector<uint8_t>{2});
}

TEST_F(MenuList, PanelCoversWPlusOneColumnsAndHPlusOneRows) {
    DrawPanel(10, 8, 20, 30);
    const char* rows[] = {
        // x 20..30; L lit, S shaded, F face
        "LLLLLLLLLLL", "LLLLLLLLLLS", "LLFFFFFFFSS", "LLFFFFFFFSS", "LLFFFFFFFSS",
        "LLFFFFFFFSS", "LLFFFFFFFSS", "LSSSSSSSSSS", "SSSSSSSSSSS",
    };
    for (int r = 0; r <= 8; ++r)
        for (int c = 0; c <= 10; ++c) {
            const uint8_t expected = rows[r][c] == 'L' ? 65 : rows[r][c] == 'S' ? 67 : 66;
            EXPECT_EQ(At(20 + c, 30 + r), expected) << "row " << r << " column " << c;
        }
    for (int c = 19; c <= 31; ++c) {
        EXPECT_EQ(At(c, 29), 7);
        EXPECT_EQ(At(c, 39), 7);
    }
    for (int r = 29; r <= 39; ++r) {
        EXPECT_EQ(At(19, r), 7);
        EXPECT_EQ(At(31, r), 7);
    }
}
