// Keyboard (BIOS buffer of bytes) and the mouse driver.
#pragma once
#include <cstdint>

namespace pc {

// True when a byte is waiting in the keyboard buffer (or a user break is pending, which the
// next ReadKey then raises). A test that finds nothing lets the backend wait a little.
bool KeyPressed();
// Waits for and returns the next byte; an extended key gives 0, then its scan code.
// A pending user break empties the buffer, writes "^C" and a line end, and stops with 255.
uint8_t ReadKey();

// Mouse driver. Reset: true when a driver is installed; re-centres and clears the counts.
bool MouseReset();
// Position in driver units: 0..639 across, 0..199 down.
void MousePosition(uint16_t& cx, uint16_t& dx);
// Left-button presses since the previous call; sets the count back to 0. A query that finds
// no press lets the backend wait a little.
uint16_t MouseLeftPresses();

// The program tells whether an Esc read now would end it (at its top menus): the page lets such
// an Esc leave full screen instead; the window and the headless runner take no notice.
void SetEscapeQuits(bool quits);

} // namespace pc
