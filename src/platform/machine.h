// The machine's state, shared by the core and the backends. Only src/platform/ includes it.
#pragma once
#include "display.h"
#include "halt.h"
#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace pc {

struct MouseState {
    bool installed = true; // a driver answers MouseReset
    uint16_t cx = 320, dx = 100;
    uint16_t presses = 0;
};

struct Machine {
    DisplayState display;
    std::array<uint8_t, kVideoMemorySize> video{};
    std::array<uint8_t, kTextColumns * kTextRows * 2> text{};
    std::array<uint8_t, 768> dac{};
    uint8_t cursorStart = 6, cursorEnd = 7;
    bool vesaPresent = true;
    uint16_t vesaWindow = 0;  // window A's position, in 64 KiB steps
    std::deque<uint8_t> keys; // the keyboard buffer, bytes
    MouseState mouse;
    bool breakPending = false; // Ctrl+Break
    bool closePending = false; // window close / SIGTERM
    bool closeAllowed = false;
    uint64_t dirtySerial = 1; // bumped by MarkDirty, mode sets and LoadDac (a hint)

    // BIOS cursor (0-based) and the console driver.
    uint8_t cursorColumn = 0, cursorRow = 0;
    uint8_t consoleAttr = 7;
    bool breakCheck = true;        // the console driver notices user breaks
    std::string consoleTranscript; // everything written through the console, UTF-8
    // Console output while the display shows graphics is invisible; the window program also
    // writes it to standard error, a line at a time (UTF-8).
    bool echoGraphicsConsole = false;
    std::string echoLine;

    // Termination in progress.
    int16_t exitCode = 0;
    ErrorLocation errorAddr;
    bool errorAddrSet = false; // a run-time or I/O error (the default report names it)
    ExitHook exitHook = nullptr;
    bool exitHookRan = false; // the end ran the exit hook (the error report)
    bool ending = false;      // orderly shutdown or exit hook running: closes are ignored

    uint16_t speakerFreq = 0; // 0: silent
    uint64_t startMicros = 0; // backend clock at reset (Millis counts from here)

    // The frame the backend last presented (mode, DAC, visible memory), for FrameChanged.
    std::vector<uint8_t> presentedFrame;
};

Machine& TheMachine();
// Back to power-on state (tests and the backends at start).
void ResetMachine();

// Host input delivered by the backends.
void PushKey(uint8_t ascii);            // an ordinary key
void PushExtendedKey(uint8_t scanCode); // 0 then the scan code
void SetMouseUnits(uint16_t cx, uint16_t dx);
void AddMousePress();
void RequestBreak();
void RequestClose();

// SIGINT is a user break and SIGTERM (or SIGHUP) a close request; the handlers only set flags, which the
// machine takes over at its next poll (TakeHostSignals, called by the core's polls).
void InstallHostSignals();
void TakeHostSignals();
// A signal has arrived that TakeHostSignals has not taken over yet (a backend's wait ends early).
bool HostSignalPending();

// A user break noticed by the console driver: empties the keyboard buffer, writes "^C" and a
// line end, stops with code 255.
[[noreturn]] void UserBreak();

// Raises CloseRequest when a close is pending and the program allows it (the core's polls).
void CheckCloseRequest();

// Map a 360x480 layout pixel (the pointer's hot spot, platform/pointerscale.h) to the nearest
// driver position.
void DriverUnitsForPixel(int x, int y, uint16_t& cx, uint16_t& dx);

} // namespace pc
