// The options screen, driven by scripted keys and clicks on the headless machine.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>

#include "../support/test_machine.h"
#include "content/releases.h"
#include "menu_fixture.h"
#include "menus/options.h"

namespace {

class Options : public MenuScreenTest {
  protected:
    void SetUp() override {
        MenuScreenTest::SetUp();
        scratch.emplace("options");
        // One release of group 3, game type 5, for the sort toggle to rebuild the menus from.
        ReleaseRecord r{};
        r.title.Assign("Only Release");
        r.group = 3;
        r.gameType = 5;
        FILE* f = std::fopen("REZUDURU.IDX", "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(&r, sizeof r, 1, f);
        std::fclose(f);
    }
    void TearDown() override { scratch.reset(); }

    // A fresh machine with the user of `script` (its heap too, so the menus are built again on
    // it), then the options screen, which the script must leave.
    static void Run(const std::string& script) {
        std::vector<pc::headless::Command> commands;
        std::string error;
        ASSERT_TRUE(pc::headless::ParseScript(script, "options", commands, error)) << error;
        const Settings kept = Shared.settings;
        pc::headless::StartWith(pc::headless::Options{}, commands);
        ResetProgramState();
        Shared.settings = kept;
        BuildMenuTree();
        BuildReleaseMenus(Shared.settings.sortType);
        InitFontLocator();
        ASSERT_TRUE(SetTweakedMode(7, 360, 480, 1));
        Shared.MousePresent = 1;
        RunOptions();
    }

    // The palette indices of a dump taken by the script ("P5", the size, "255", then the bytes).
    static std::vector<uint8_t> ReadDump(const std::string& base) {
        std::ifstream in(base + ".pgm", std::ios::binary);
        std::string magic, maxValue;
        int width = 0, height = 0;
        in >> magic >> width >> height >> maxValue;
        in.get();
        return {std::istreambuf_iterator<char>(in), {}};
    }

    // Rows of the bar (x 170..188) in colour 33, counted from its bottom row 332.
    static int BarRows() {
        int rows = 0;
        for (int y = 332; y >= 281 && At(179, y) == 33; --y)
            ++rows;
        return rows;
    }

    // Whether menu m lists record 0 (a menu without releases holds one inert line instead).
    static bool ListsTheRelease(uint8_t m) {
        const MenuItem* item = MenuItemAt(m, 1);
        return MenuState[m].itemCount == 1 && item && item->kind == kKindContent && item->argument == 0;
    }

    std::optional<testing_support::CurrentScratchDirectory> scratch;
};

} // namespace

TEST_F(Options, VolumeStepsAndBar) {
    const struct {
        uint8_t start;
        const char* keys;
        uint8_t volume;
    } cases[] = {
        {255, "key - 51\n", 0}, {255, "key - 52\n", 0},  {255, "key - 1\n", 250},
        {0, "key + 50\n", 250}, {0, "key + 51\n", 255},  {0, "key + 60\n", 255},
        {3, "key - 1\n", 3},    {251, "key + 1\n", 251}, {4, "key + 1\n", 9},
    };
    for (const auto& c : cases) {
        Shared.settings = Settings{};
        Shared.settings.musicVolume = c.start;
        Run(std::string(c.keys) + "key Esc\n");
        EXPECT_EQ(Shared.settings.musicVolume, c.volume) << int(c.start) << " " << c.keys;
        EXPECT_EQ(BarRows(), c.volume / 5 + 1) << int(c.start) << " " << c.keys;
        // Above the bar the frame's inside is black, the frame itself colour 33.
        if (c.volume < 255) {
            EXPECT_EQ(At(179, 281), 0);
        }
        EXPECT_EQ(At(169, 300), 33);
        EXPECT_EQ(At(189, 280), 33);
    }
}

TEST_F(Options, MusicToggleSetsTheVolume) {
    Shared.settings.musicVolume = 100;
    Run("key M\ndump on\nkey m\nkey Esc\n");
    EXPECT_EQ(Shared.settings.musicOn, 0);
    EXPECT_EQ(Shared.settings.musicVolume, 0);
    EXPECT_EQ(BarRows(), 1);
    const auto on = ReadDump("on");
    ASSERT_EQ(on.size(), 360u * 480u);
    EXPECT_EQ(on[281 * 360 + 179], 33) << "music on: the full bar";
}

TEST_F(Options, KeysCycleAndToggleTheSettings) {
    const struct {
        const char* keys;
        uint8_t textColour, sortType, reviewBackground, menuBackground, musicOn;
    } cases[] = {
        {"", 4, 1, 1, 1, 0},
        {"key T\n", 1, 1, 1, 1, 0},
        {"key t\nkey T\n", 2, 1, 1, 1, 0},
        {"key T 4\n", 4, 1, 1, 1, 0},
        {"key S\n", 4, 2, 1, 1, 0},
        {"key s\nkey S\n", 4, 1, 1, 1, 0},
        {"key 1\n", 4, 1, 0, 1, 0},
        {"key 2\nkey 2\n", 4, 1, 1, 1, 0},
        {"key 2\n", 4, 1, 1, 0, 0},
        {"key m\n", 4, 1, 1, 1, 1},
        // Keys without an area do nothing.
        {"key Enter\nkey Up\nkey Down\nkey Tab\nkey x\nkey Delete\n", 4, 1, 1, 1, 0},
    };
    for (const auto& c : cases) {
        Shared.settings = Settings{};
        Run(std::string(c.keys) + "key Esc\n");
        const Settings& s = Shared.settings;
        EXPECT_EQ(s.textColour, c.textColour) << c.keys;
        EXPECT_EQ(s.sortType, c.sortType) << c.keys;
        EXPECT_EQ(s.reviewBackground, c.reviewBackground) << c.keys;
        EXPECT_EQ(s.menuBackground, c.menuBackground) << c.keys;
        EXPECT_EQ(s.musicOn, c.musicOn) << c.keys;
        EXPECT_EQ(s.musicVolume, 255) << c.keys;
    }
}

TEST_F(Options, SortToggleRebuildsTheReleaseMenus) {
    Run("key Esc\nkey S\nkey Esc\nkey S\nkey Esc\n");
    ASSERT_EQ(MenuTable[kMenuMain][1]->argument, 7);

    RunOptions();
    EXPECT_EQ(Shared.settings.sortType, 2);
    EXPECT_EQ(MenuTable[kMenuMain][1]->argument, 8) << "Reviews leads to the game types";
    EXPECT_TRUE(ListsTheRelease(kMenuReleaseBase + 5)) << "game type 5";
    EXPECT_FALSE(ListsTheRelease(kMenuReleaseBase + 3));

    RunOptions();
    EXPECT_EQ(Shared.settings.sortType, 1);
    EXPECT_EQ(MenuTable[kMenuMain][1]->argument, 7) << "and back to the groups";
    EXPECT_TRUE(ListsTheRelease(kMenuReleaseBase + 3)) << "group 3";
    EXPECT_FALSE(ListsTheRelease(kMenuReleaseBase + 5));
}

TEST_F(Options, MenuBackgroundToggleErasesTheVolumeFrame) {
    // The backdrop in its new style covers the frame, the labels and the bar; '+' brings the
    // bar back but not the frame.
    Run("key 2\ndump off\nkey +\nkey Esc\n");
    const auto off = ReadDump("off");
    ASSERT_EQ(off.size(), 360u * 480u);
    EXPECT_EQ(off[300 * 360 + 169], 0) << "frame gone";
    EXPECT_EQ(off[332 * 360 + 179], 0) << "bar gone";
    EXPECT_EQ(At(179, 332), 33) << "bar back";
    EXPECT_EQ(At(169, 300), 0) << "frame still gone";
    EXPECT_EQ(HotAreaTable.count, 8);
}

TEST_F(Options, ScreenAndAreas) {
    // A click on a line acts like its key; the Back button leaves.
    Run("point 60 180\nclick\npoint 140 325\nclick\npoint 20 460\nclick\n");
    EXPECT_EQ(Shared.settings.reviewBackground, 0);
    EXPECT_EQ(Shared.settings.musicVolume, 255) << "'+' at 255 stays";
    ASSERT_EQ(HotAreaTable.count, 8);
    const struct {
        int left, top, right, bottom, key;
    } areas[] = {{0, 450, 38, 469, 27},    {130, 318, 160, 338, '+'}, {200, 318, 230, 338, '-'},
                 {50, 139, 293, 155, 'M'}, {50, 156, 293, 172, 'S'},  {50, 173, 293, 189, '1'},
                 {50, 190, 293, 206, '2'}, {50, 207, 293, 224, 'T'}};
    for (int i = 0; i < 8; ++i) {
        const HotArea& a = HotAreaTable.area[i + 1];
        EXPECT_EQ(a.left, areas[i].left) << i + 1;
        EXPECT_EQ(a.top, areas[i].top) << i + 1;
        EXPECT_EQ(a.right, areas[i].right) << i + 1;
        EXPECT_EQ(a.bottom, areas[i].bottom) << i + 1;
        EXPECT_EQ(a.key, areas[i].key) << i + 1;
        EXPECT_EQ(a.item, 0) << i + 1;
    }
    // The panel under the option lines, the red text on it.
    EXPECT_EQ(At(46, 134), kBevelLit);
    bool red = false;
    for (int x = 50; x < 58; ++x)
        for (int y = 139; y < 155; ++y)
            red = red || (At(x, y) != kBevelFace && At(x, y) != kBevelLit);
    EXPECT_TRUE(red) << "the M of the music line";
}
