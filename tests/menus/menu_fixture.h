// A fresh machine, screen and menu model in the interface layout, for the list tests.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "../support/test_machine.h"
#include "core/menumodel.h"
#include "core/shared.h"
#include "menus/list.h"
#include "menus/menu.h"
#include "menus/state.h"
#include "platform/display.h"
#include "platform/headless/headless.h"
#include "platform/heap.h"
#include "platform/machine.h"
#include "screen/pointer.h"
#include "screen/text.h"
#include "screen/video.h"
#include "screen/widgets.h"

class MenuScreenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        testing_support::StartIdleMachine();
        ResetProgramState();
        InitFontLocator();
        ASSERT_TRUE(SetTweakedMode(7, 360, 480, 1));
        ClearScreen(7); // a background none of the widgets uses
    }

    // Menu m with the given labels and kinds; items are numbered from 1.
    static void MakeMenu(uint8_t m, std::string_view title,
                         const std::vector<std::pair<std::string, uint8_t>>& items) {
        MenuState[m].title.Assign(title);
        MenuState[m].itemCount = static_cast<uint8_t>(items.size());
        for (size_t i = 0; i < items.size(); ++i)
            FillItem(m, static_cast<uint8_t>(i + 1), items[i].first, items[i].second,
                     static_cast<uint8_t>(i + 1));
    }

    // The main loop's first area: the exit button.
    static void ExitButtonArea() {
        ClearHotAreas();
        HotAreaTable.area[1] = HotArea{8, 450, 46, 469, 0, 0, 0, 27};
        HotAreaTable.count = 1;
    }

    static uint8_t At(int x, int y) { return pc::VideoMemory()[y * 360 + x]; }
    static std::vector<uint8_t> Snapshot() { return {pc::VideoMemory(), pc::VideoMemory() + 360 * 480}; }
};
