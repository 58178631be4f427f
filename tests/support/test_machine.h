// What the subsystem tests share: a machine whose user does nothing, the text screen read back,
// and scratch directories (scratch_directory.h).
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/display.h"
#include "platform/dosfile.h"
#include "platform/halt.h"
#include "platform/headless/headless.h"
#include "scratch_directory.h"

namespace testing_support {

// A command that lets a minute of virtual time pass: polls that find nothing pending only
// move the clock on.
inline pc::headless::Command IdleCommand() {
    pc::headless::Command c;
    c.kind = pc::headless::CommandKind::Wait;
    c.count = 60000;
    return c;
}

// Restarts the headless machine with a user who does nothing for a minute.
inline void StartIdleMachine() {
    pc::headless::StartWith(pc::headless::Options{}, {IdleCommand()});
}

// The exit code of the termination that body ends with; -1 when it returns. A termination ends
// the program, which leaves the files it was writing as they are (as RunProgram does).
template <typename F> int ExitCodeOf(F body) {
    try {
        body();
    } catch (const pc::ProgramExit& e) {
        pc::LeaveCreatedFiles();
        return e.code;
    }
    return -1;
}

// Row (0-based) of the text screen: its characters, trailing blanks removed.
inline std::string TextRow(int row) {
    std::string s;
    for (int c = 0; c < pc::kTextColumns; ++c)
        s += static_cast<char>(pc::TextMemory()[(row * pc::kTextColumns + c) * 2]);
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    return s;
}
// The attribute byte of a text cell (0-based row and column).
inline uint8_t TextAttr(int row, int column) {
    return pc::TextMemory()[(row * pc::kTextColumns + column) * 2 + 1];
}

} // namespace testing_support
