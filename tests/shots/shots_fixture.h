// What the screen-shot tests start from: a machine whose user does nothing, the shared state and
// the decoder and display reset, VESA asked for, and an empty scratch directory.
#pragma once
#include <gtest/gtest.h>

#include <optional>

#include "../support/test_machine.h"
#include "core/shared.h"
#include "shots/gif.h"
#include "shots/vesa.h"

class ShotsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        testing_support::StartIdleMachine();
        ResetShots();
        scratch.emplace("shots");
    }
    void TearDown() override { scratch.reset(); }

    static void ResetShots() {
        ResetShared();
        ResetGif();
        ResetGifPalette();
        ResetShotDisplay();
        DetectVesa();
    }

    std::optional<testing_support::CurrentScratchDirectory> scratch;
};
