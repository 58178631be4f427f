// A fresh machine and a fresh screen subsystem for every test.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "../support/test_machine.h"
#include "core/shared.h"
#include "platform/display.h"
#include "platform/headless/headless.h"
#include "platform/machine.h"
#include "platform/timing.h"
#include "screen/pointer.h"
#include "screen/screen.h"
#include "screen/text.h"
#include "screen/video.h"

class ScreenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A fresh machine whose user does nothing for a while: polls that find nothing
        // pending just let virtual time pass.
        Script({Idle()});
        ResetShared();
        ResetScreen();
    }
    void TearDown() override { PaletteLoadWatch = nullptr; }

    // Restarts the machine with a script that plays the user.
    static void Script(std::vector<pc::headless::Command> commands) {
        pc::headless::StartWith(pc::headless::Options{}, std::move(commands));
    }
    static pc::headless::Command Idle() { return testing_support::IdleCommand(); }
    static uint8_t* Mem() { return pc::VideoMemory(); }
    // The whole of video memory, for "nothing else changed" comparisons.
    static std::vector<uint8_t> Snapshot() {
        return std::vector<uint8_t>(Mem(), Mem() + pc::kVideoMemorySize);
    }
    // Pixel (x, y) of the interface layout, read straight from video memory.
    static uint8_t At(int x, int y) { return Mem()[y * 360 + x]; }
    static void Layout() { ASSERT_TRUE(SetTweakedMode(7, 360, 480, 1)); }
};
