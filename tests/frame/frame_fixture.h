// A fresh machine, shared state and menu model, run in an empty temporary directory.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "frame/shared.h"
#include "menus/menu.h"
#include "platform/display.h"
#include "platform/headless/headless.h"
#include "platform/machine.h"
#include "screen/pointer.h"
#include "screen/text.h"
#include "screen/video.h"

class FrameTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A machine whose user does nothing for a while: polls that find nothing pending only
        // let virtual time pass.
        pc::headless::Command idle;
        idle.kind = pc::headless::CommandKind::Wait;
        idle.count = 60000;
        pc::headless::StartWith(pc::headless::Options{}, {idle});
        ResetShared();
        ResetVideo();
        ResetText();
        ResetPointer();
        ResetMenus();
        previous = std::filesystem::current_path();
        std::string pattern = (std::filesystem::temp_directory_path() / "dm-frame-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        std::filesystem::current_path(dir);
    }
    void TearDown() override {
        pc::SetExitHook(nullptr);
        std::filesystem::current_path(previous);
        std::filesystem::remove_all(dir);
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

    std::filesystem::path previous, dir;
};
