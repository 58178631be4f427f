// The machine's state, shared by the core and the backends. Only src/platform/ includes it.
#pragma once
#include <array>
#include <cstdint>
#include <deque>
#include "display.h"

namespace pc {

struct MouseState {
    bool installed = true;     // a driver answers MouseReset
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
    std::deque<uint8_t> keys;          // the keyboard buffer, bytes
    MouseState mouse;
    bool breakPending = false;         // Ctrl+Break
    bool closePending = false;         // window close / SIGTERM
    bool closeAllowed = false;
    uint64_t dirtySerial = 1;          // bumped on every change of video memory or DAC
};

Machine& TheMachine();
// Back to power-on state (tests and the backends at start).
void ResetMachine();

// Host input delivered by the backends.
void PushKey(uint8_t ascii);             // an ordinary key
void PushExtendedKey(uint8_t scanCode);  // 0 then the scan code
void SetMouseUnits(uint16_t cx, uint16_t dx);
void AddMousePress();
void RequestBreak();
void RequestClose();

// Map a 360x480 layout pixel (the pointer's hot spot) to the nearest driver position.
void DriverUnitsForPixel(int x, int y, uint16_t& cx, uint16_t& dx);

} // namespace pc
