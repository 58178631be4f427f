// A fresh machine, shared state and menu model, run in an empty temporary directory.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "../support/test_machine.h"
#include "core/menumodel.h"
#include "core/shared.h"
#include "menus/state.h"
#include "platform/display.h"
#include "platform/headless/headless.h"
#include "platform/machine.h"
#include "screen/pointer.h"
#include "screen/text.h"
#include "screen/video.h"

class FrameTest : public ::testing::Test {
  protected:
    void SetUp() override {
        testing_support::StartIdleMachine();
        ResetProgramState();
        scratch.emplace("frame");
        dir = scratch->Path();
    }
    void TearDown() override {
        pc::SetExitHook(nullptr);
        scratch.reset();
    }

    static std::string TextRow(int row) { return testing_support::TextRow(row); }
    static uint8_t TextAttr(int row, int column) { return testing_support::TextAttr(row, column); }

    std::optional<testing_support::CurrentScratchDirectory> scratch;
    std::filesystem::path dir;
};
