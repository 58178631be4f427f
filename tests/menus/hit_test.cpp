// Mouse hit tests over the area table.
#include "menu_fixture.h"

namespace {

class MouseHit : public MenuScreenTest {
  protected:
    void SetUp() override {
        MenuScreenTest::SetUp();
        Shared.MousePresent = 1;
        pc::SetMouseUnits(300, 120);
        // Settle the pointer where the driver puts it and learn its hot spot.
        PollMouseHit();
        hx = Pointer.x + 5;
        hy = Pointer.y + 5;
        ClearHotAreas();
    }
    static void AddArea(int left, int top, int right, int bottom) {
        HotArea& a = HotAreaTable.area[++HotAreaTable.count];
        a = HotArea{static_cast<uint16_t>(left),
                    static_cast<uint16_t>(top),
                    static_cast<uint16_t>(right),
                    static_cast<uint16_t>(bottom),
                    0,
                    0,
                    HotAreaTable.count,
                    0};
    }
    static uint16_t Click() {
        pc::AddMousePress();
        return PollMouseHit();
    }
    int hx = 0, hy = 0;
};

} // namespace

TEST_F(MouseHit, EdgesAreInclusive) {
    const struct {
        int left, top, right, bottom;
        bool hit;
    } cases[] = {
        {0, 0, 0, 0, true},   // the hot spot itself
        {-10, 0, 0, 0, true}, // on the right edge
        {0, -10, 0, 0, true}, // on the bottom edge
        {0, 0, 10, 10, true}, // on the top-left corner
        {-10, -10, -1, 10, false}, {-10, -10, 10, -1, false},
        {1, -10, 10, 10, false},   {-10, 1, 10, 10, false},
    };
    for (const auto& c : cases) {
        ClearHotAreas();
        AddArea(hx + c.left, hy + c.top, hx + c.right, hy + c.bottom);
        EXPECT_EQ(Click(), c.hit ? 1 : 0) << c.left << "," << c.top << "," << c.right << "," << c.bottom;
    }
}

TEST_F(MouseHit, TheHighestNumberedAreaWins) {
    AddArea(hx - 20, hy - 20, hx + 20, hy + 20); // 1
    AddArea(hx - 5, hy - 5, hx + 5, hy + 5);     // 2
    AddArea(hx + 1, hy + 1, hx + 30, hy + 30);   // 3, misses
    EXPECT_EQ(Click(), 2);
    AddArea(hx, hy, hx, hy); // 4
    EXPECT_EQ(Click(), 4);
}

TEST_F(MouseHit, OnlyAreasInUseCount) {
    AddArea(hx - 5, hy - 5, hx + 5, hy + 5);
    AddArea(hx - 5, hy - 5, hx + 5, hy + 5);
    HotAreaTable.count = 1;
    EXPECT_EQ(Click(), 1);
    HotAreaTable.count = 0;
    EXPECT_EQ(Click(), 0);
}

TEST_F(MouseHit, NoPressNoHit) {
    AddArea(hx - 5, hy - 5, hx + 5, hy + 5);
    EXPECT_EQ(PollMouseHit(), 0);
    // Two presses between polls are one click.
    pc::AddMousePress();
    pc::AddMousePress();
    EXPECT_EQ(PollMouseHit(), 1);
    EXPECT_EQ(PollMouseHit(), 0);
}

TEST_F(MouseHit, TheClickCountsWhereThePointerIsNow) {
    AddArea(0, 0, 60, 60);
    pc::SetMouseUnits(20, 10); // pointer near (11, 24)
    EXPECT_EQ(Click(), 1);
    pc::SetMouseUnits(600, 190);
    EXPECT_EQ(Click(), 0);
}

TEST_F(MouseHit, WithoutAMouseNothingIsHitAndNothingDrawn) {
    Shared.MousePresent = 0;
    ResetPointer();
    AddArea(0, 0, 359, 479);
    const auto before = Snapshot();
    pc::SetMouseUnits(100, 50);
    EXPECT_EQ(Click(), 0);
    EXPECT_EQ(Pointer.x, 180);
    EXPECT_EQ(Pointer.y, 240);
    EXPECT_EQ(Snapshot(), before);
}
