// What the screen-shot tests start from: a machine whose user does nothing, the shared state and
// the decoder and display reset, VESA asked for, and an empty scratch directory.
#pragma once
#include <gtest/gtest.h>

#include <optional>

#include "../support/test_machine.h"
#include "core/shared.h"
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

    // The shared state and the subsystem's own (its reset, the one ResetProgramState calls), then
    // VESA asked for as the initialisers do.
    static void ResetShots() {
        ResetShared();
        ::ResetShots();
        DetectVesa();
    }

    std::optional<testing_support::CurrentScratchDirectory> scratch;
};
