// Shared set-up of the platform tests: a fresh headless machine and a scratch directory.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "../support/scratch_directory.h"
#include "platform/headless/headless.h"
#include "platform/machine.h"

// Starts the headless machine with a script (parsed; the test fails on a bad one).
inline void StartMachine(const std::string& script = "", pc::headless::Options options = {}) {
    std::vector<pc::headless::Command> commands;
    std::string error;
    ASSERT_TRUE(pc::headless::ParseScript(script, "test", commands, error)) << error;
    pc::headless::StartWith(options, std::move(commands));
}

// Runs the test inside a new empty directory, removed afterwards.
class ScratchDir : public ::testing::Test {
  protected:
    void SetUp() override {
        scratch_.emplace("platform");
        StartMachine();
    }
    void TearDown() override { scratch_.reset(); }
    static void WriteFile(const std::string& name, const std::string& content) {
        std::ofstream(name, std::ios::binary) << content;
    }
    static std::string ReadFile(const std::string& name) {
        std::ifstream in(name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    std::optional<testing_support::CurrentScratchDirectory> scratch_;
};
