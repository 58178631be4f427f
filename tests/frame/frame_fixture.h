// A fresh machine, shared state and menu model, run in an empty temporary directory.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "frame/shared.h"
#include "menus/menu.h"
#include "platform/display.h"
#include "platform/headless/headless.h"
#include "../support/test_machine.h"
#include "platform/machine.h"
#include "screen/pointer.h"
#include "screen/text.h"
#include "screen/video.h"

class FrameTest : public ::testing::Test {
  protected:
    void SetUp() override {
        testing_support::StartIdleMachine();
        ResetShared();
        ResetVideo();
        ResetText();
        ResetPointer();
        ResetMenus();
        scratch.Enter("dm-frame");
        dir = scratch.Path();
    }
    void TearDown() override {
        pc::SetExitHook(nullptr);
        scratch.Leave();
    }

    // Row (0-based) of the text screen: its characters, trailing blanks removed.
    static std::string TextRow(int row) {
        std::string s;
        for (int c = 0; c < pc::kTextColumns; ++c)
            s += static_cast<char>(pc::TextMemory()[(row * pc::kTextColumns + c) * 2]);
        while (!s.empty() && s.back() == ' ')
            s.pop_back();
        return s;
    }
    static uint8_t TextAttr(int row, int column) {
        return pc::TextMemory()[(row * pc::kTextColumns + column) * 2 + 1];
    }

    testing_support::ScratchDirectory scratch;
    std::filesystem::path dir;
};
