// The statistics panel under a group's release list.
#include <algorithm>
#include <set>
#include <string>

#include "../menus/menu_fixture.h"
#include "screen/text.h"
#include "stats/tally.h"

namespace {

class StatisticsPanel : public MenuScreenTest {
  protected:
    void SetUp() override {
        MenuScreenTest::SetUp();
        ClearGroupTally();
        GroupTally[3] = GroupTallyEntry{2, 1234567, 14.26};
        MakeMenu(12,
                 "\xFB"
                 "2Group Three",
                 {{" First Release", kKindContent}, {" Second Release", kKindContent}});
        MakeMenu(20,
                 "\xFB"
                 "2Other",
                 {{" Third Release", kKindContent}, {" Fourth Release", kKindContent}});
        ExitButtonArea();
    }

    // The inks in a rectangle other than the panel face.
    static std::set<uint8_t> Inks(int left, int top, int right, int bottom) {
        std::set<uint8_t> inks;
        for (int y = top; y <= bottom; ++y)
            for (int x = left; x <= right; ++x)
                if (At(x, y) != kBevelFace) inks.insert(At(x, y));
        return inks;
    }
};

} // namespace

TEST_F(StatisticsPanel, UnderAGroupsReleaseList) {
    Shared.settings.sortType = 1;
    CurrentMenu = 12;
    DrawMenuList();

    // Two items: H = 46, the list at Y = (470 - 46) / 2 - 90 = 122, the panel at 122 + 36 + 15.
    EXPECT_EQ(HotAreaTable.area[2].top, 122 + 8);
    const int PY = 173;
    const auto lines = GroupStatisticsLines(3);
    int widest = 0;
    for (const auto& line : lines)
        widest = std::max<int>(widest, TextCells(line));
    const int PW = 10 + 8 * widest, PX = (360 - PW) / 2;

    EXPECT_EQ(At(PX, PY), kBevelLit);
    EXPECT_EQ(At(PX + PW, PY + 1), kBevelShade); // corner
    EXPECT_EQ(At(PX + 1, PY + 50), kBevelLit);
    EXPECT_EQ(At(PX + PW - 1, PY + 50), kBevelShade);
    EXPECT_EQ(At(PX, PY + 99), kBevelLit); // corner
    EXPECT_EQ(At(PX + 1, PY + 99), kBevelShade);
    EXPECT_EQ(At(PX + PW, PY + 100), kBevelShade);
    EXPECT_EQ(At(PX - 1, PY + 50), 7);
    EXPECT_EQ(At(PX + PW + 1, PY + 50), 7);
    EXPECT_EQ(At(PX + 50, PY + 101), 7);

    // Each line: a blue label of 24 cells from PX + 5, then the black value.
    for (int k = 1; k <= 5; ++k) {
        const int y = PY + 18 * (k - 1) + 5;
        const int valueCells = TextCells(lines[k - 1]) - 24;
        EXPECT_EQ(Inks(PX + 6, y + 1, PX + 5 + 8 * 24, y + 16), std::set<uint8_t>{18}) << "line " << k;
        EXPECT_EQ(Inks(PX + 6 + 8 * 24, y + 1, PX + 5 + 8 * (24 + valueCells), y + 16), std::set<uint8_t>{0})
            << "line " << k;
        EXPECT_EQ(Inks(PX + 6 + 8 * (24 + valueCells), y + 1, PX + PW - 2, y + 16), std::set<uint8_t>{})
            << "line " << k;
    }
}

TEST_F(StatisticsPanel, NotForOtherNorForGameTypes) {
    // By game type the same menu number holds a type: the list sits at (460 - H) / 2 + 20,
    // and nothing is drawn above its title or below it.
    const int listTop = (460 - 46) / 2 + 20;
    struct Case {
        uint8_t sortType, menu;
    };
    for (const Case c : {Case{2, 12}, Case{1, 20}}) {
        ClearScreen(7);
        ExitButtonArea();
        Shared.settings.sortType = c.sortType;
        CurrentMenu = c.menu;
        DrawMenuList();
        EXPECT_EQ(HotAreaTable.area[2].top, listTop + 8) << int(c.menu);
        for (int y = 0; y < listTop - 24; ++y)
            ASSERT_EQ(At(180, y), 7) << "menu " << int(c.menu) << " y " << y;
        for (int y = listTop + 47; y < 480; ++y)
            ASSERT_EQ(At(180, y), 7) << "menu " << int(c.menu) << " y " << y;
    }
}
