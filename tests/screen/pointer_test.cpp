// The program's own pointer: scaling, drawing with save and restore, the button, the wait.
#include <set>
#include <utility>

#include "platform/input.h"
#include "screen_fixture.h"

namespace {

// The pointer picture: '#' marks a pointer pixel.
constexpr const char* kShape[10] = {
    "....##....", "##..##..##", "##......##", "...####...", "..######..",
    ".########.", ".########.", ".########.", "..######..", "...####...",
};

class PointerTest : public ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        Layout();
        Shared.MousePresent = 1;
        // A background in which every pixel differs from its neighbours and from 33.
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 360; ++x)
                Mem()[y * 360 + x] = static_cast<uint8_t>(100 + (x + 3 * y) % 100);
        background = Snapshot();
    }
    static void MoveTo(uint16_t x, uint16_t y) {
        Pointer.x = x;
        Pointer.y = y;
    }
    // Positions that show the pointer colour.
    static std::set<std::pair<int, int>> Lit() {
        std::set<std::pair<int, int>> s;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 360; ++x)
                if (Mem()[y * 360 + x] == 33) s.insert({x, y});
        return s;
    }
    static std::set<std::pair<int, int>> Shape(int x, int y) {
        std::set<std::pair<int, int>> s;
        for (int i = 0; i < 10; ++i)
            for (int j = 0; j < 10; ++j)
                if (kShape[i][j] == '#' && x + j < 360 && y + i < 480) s.insert({x + j, y + i});
        return s;
    }
    std::vector<uint8_t> background;
};

struct ScaleCase {
    uint16_t cx, dx;
    uint16_t x, y;
};

class Scaling : public PointerTest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(Scaling, DriverUnitsBecomeScreenPixels) {
    const ScaleCase& c = GetParam();
    pc::SetMouseUnits(c.cx, c.dx);
    UpdatePointer();
    EXPECT_EQ(Pointer.x, c.x);
    EXPECT_EQ(Pointer.y, c.y);
}

INSTANTIATE_TEST_SUITE_P(Positions, Scaling,
                         ::testing::Values(ScaleCase{639, 199, 350, 478}, ScaleCase{0, 0, 0, 0},
                                           ScaleCase{320, 100, 175, 240}, ScaleCase{1, 1, 1, 2}, // 0.55, 2.40
                                           ScaleCase{100, 50, 55, 120}, // 54.79, 120.19
                                           ScaleCase{2, 3, 1, 7},       // 1.10, 7.21
                                           // quotients at a half: extended precision decides,
                                           // an exact half goes away from zero
                                           ScaleCase{365, 26, 200, 62}, // 200.0, 62.4999..
                                           ScaleCase{0, 182, 0, 437},   // 437.4999..
                                           ScaleCase{0, 78, 0, 188},    // 187.5
                                           ScaleCase{0, 130, 0, 313})); // 312.5

TEST_F(PointerTest, ShowDrawsThePictureInThePointerColour) {
    MoveTo(100, 100);
    ShowPointer();
    EXPECT_TRUE(Pointer.visible);
    EXPECT_EQ(Lit(), Shape(100, 100));
    EXPECT_EQ(Lit().size(), 56u);
    EXPECT_EQ(Pointer.drawnX, 100);
    EXPECT_EQ(Pointer.drawnY, 100);
    HidePointer();
    EXPECT_FALSE(Pointer.visible);
    EXPECT_EQ(Snapshot(), background);
}

TEST_F(PointerTest, PointerColourFollowsTheState) {
    Pointer.colour = 7;
    MoveTo(50, 50);
    ShowPointer();
    EXPECT_EQ(Mem()[50 * 360 + 54], 7);
}

struct HeightCase {
    uint16_t y;
    bool drawn;
};

class NearTheTop : public PointerTest, public ::testing::WithParamInterface<HeightCase> {};

TEST_P(NearTheTop, NotDrawnAtOrAboveRowTen) {
    MoveTo(40, GetParam().y);
    ShowPointer();
    EXPECT_EQ(Pointer.visible, GetParam().drawn);
    EXPECT_EQ(!Lit().empty(), GetParam().drawn);
}

INSTANTIATE_TEST_SUITE_P(Rows, NearTheTop,
                         ::testing::Values(HeightCase{0, false}, HeightCase{10, false}, HeightCase{11, true},
                                           HeightCase{240, true}));

TEST_F(PointerTest, MovingDownPastRowTenShowsIt) {
    pc::SetMouseUnits(100, 4); // y 9.6 -> 10
    UpdatePointer();
    EXPECT_EQ(Pointer.y, 10);
    EXPECT_FALSE(Pointer.visible);
    EXPECT_TRUE(Lit().empty());
    pc::SetMouseUnits(100, 5); // y 12.0
    UpdatePointer();
    EXPECT_TRUE(Pointer.visible);
    EXPECT_EQ(Lit(), Shape(55, 12));
}

TEST_F(PointerTest, WithoutAMouseNothingHappens) {
    Shared.MousePresent = 0;
    pc::SetMouseUnits(100, 100);
    UpdatePointer();
    EXPECT_EQ(Pointer.x, 180);
    EXPECT_EQ(Pointer.y, 240);
    ShowPointer();
    EXPECT_FALSE(Pointer.visible);
    EXPECT_EQ(Snapshot(), background);
}

TEST_F(PointerTest, UpdateRedrawsOnlyOnAMove) {
    pc::SetMouseUnits(200, 100);
    UpdatePointer();
    ASSERT_TRUE(Pointer.visible);
    // A pointer pixel changed behind the pointer's back: a redraw would paint it again.
    Mem()[240 * 360 + 114] = 1;
    UpdatePointer();
    EXPECT_EQ(Mem()[240 * 360 + 114], 1);
    pc::SetMouseUnits(300, 150);
    UpdatePointer();
    EXPECT_EQ(Lit(), Shape(164, 361));
}

TEST_F(PointerTest, NestedHideAndShowAreHarmless) {
    MoveTo(60, 60);
    ShowPointer();
    ShowPointer();
    EXPECT_EQ(Lit(), Shape(60, 60));
    HidePointer();
    HidePointer();
    EXPECT_EQ(Snapshot(), background);
}

TEST_F(PointerTest, DrawingBetweenAMoveAndThePollLeavesNoTrace) {
    pc::SetMouseUnits(200, 100);
    UpdatePointer(); // drawn at (110, 240)
    ASSERT_EQ(Lit(), Shape(110, 240));
    pc::SetMouseUnits(220, 110); // the mouse moves; the program has not polled yet
    HidePointer();
    FillBlock(100, 230, 130, 260, 5);
    ShowPointer(); // still at the old place
    EXPECT_EQ(Lit(), Shape(110, 240));
    UpdatePointer(); // now it moves
    EXPECT_EQ(Pointer.x, 121);
    EXPECT_EQ(Pointer.y, 264);
    HidePointer();

    std::vector<uint8_t> expected = background;
    for (int y = 230; y <= 260; ++y)
        for (int x = 100; x <= 130; ++x)
            expected[y * 360 + x] = 5;
    EXPECT_EQ(Snapshot(), expected);
}

TEST_F(PointerTest, HideRestoresWhereItWasDrawn) {
    MoveTo(20, 30);
    ShowPointer();
    MoveTo(200, 300); // position changed without a redraw
    HidePointer();
    EXPECT_EQ(Snapshot(), background);
}

struct EdgeCase {
    uint16_t x, y;
    size_t lit;
};

class AtTheEdge : public PointerTest, public ::testing::WithParamInterface<EdgeCase> {};

TEST_P(AtTheEdge, OnlyPixelsOnTheScreenAreTouched) {
    const EdgeCase& c = GetParam();
    std::memset(Mem() + 360 * 480, 0xAA, pc::kVideoMemorySize - 360 * 480);
    const auto before = Snapshot();
    MoveTo(c.x, c.y);
    ShowPointer();
    EXPECT_EQ(Lit(), Shape(c.x, c.y));
    EXPECT_EQ(Lit().size(), c.lit);
    const auto shown = Snapshot();
    EXPECT_TRUE(std::equal(shown.begin() + 360 * 480, shown.end(), before.begin() + 360 * 480));
    HidePointer();
    EXPECT_EQ(Snapshot(), before);
}

INSTANTIATE_TEST_SUITE_P(Corners, AtTheEdge,
                         ::testing::Values(EdgeCase{350, 478, 8},    // rows 0 and 1 only
                                           EdgeCase{355, 478, 4},    // columns 0..4 of them
                                           EdgeCase{355, 100, 28},   // columns 0..4
                                           EdgeCase{100, 475, 22})); // rows 0..4

TEST_F(PointerTest, TwoPressesCountAsOneClick) {
    pc::AddMousePress();
    pc::AddMousePress();
    EXPECT_TRUE(LeftButtonPressed());
    EXPECT_FALSE(LeftButtonPressed());
}

TEST_F(PointerTest, ResetReportsTheDriver) {
    EXPECT_TRUE(MouseReset());
    pc::TheMachine().mouse.installed = false;
    EXPECT_FALSE(MouseReset());
}

struct WaitCase {
    bool mouse;
    bool extended;
};

class KeyWait : public PointerTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(KeyWait, ConsumesExactlyOneKey) {
    pc::TheMachine().mouse.installed = GetParam().mouse;
    if (GetParam().extended)
        pc::PushExtendedKey(72);
    else
        pc::PushKey('q');
    pc::PushKey('x');
    WaitKeyOrClick();
    ASSERT_TRUE(pc::KeyPressed());
    EXPECT_EQ(pc::ReadKey(), 'x');
}

TEST_F(PointerTest, WaitEndedByAClickLeavesTheKeyboardAlone) {
    pc::headless::Command click, key;
    click.kind = pc::headless::CommandKind::Click;
    key.kind = pc::headless::CommandKind::Key;
    key.bytes = {'x'};
    Script({click, key, Idle()});
    Shared.MousePresent = 1;
    WaitKeyOrClick();
    EXPECT_EQ(pc::ReadKey(), 'x'); // delivered after the click, still there
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyWait,
                         ::testing::Values(WaitCase{true, false}, WaitCase{true, true},
                                           WaitCase{false, false}, WaitCase{false, true}));

} // namespace
