// What the screen-shot tests start from: a machine whose user does nothing, the program's whole
// state reset (the decoder and display among it), VESA asked for, and an empty scratch directory.
#pragma once
#include <gtest/gtest.h>

#include <optional>

#include "../support/test_machine.h"
#include "menus/state.h"
#include "shots/gif.h"
#include "shots/shots.h"
#include "shots/vesa.h"

class ShotsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        testing_support::StartIdleMachine();
        ResetShots();
        scratch.emplace("shots");
    }
    void TearDown() override { scratch.reset(); }

    // Every subsystem's state, as a new run has it, then VESA asked for as the initialisers do.
    static void ResetShots() {
        ResetProgramState();
        DetectVesa();
    }

    std::optional<testing_support::CurrentScratchDirectory> scratch;
};
