// Key codes as the loops form them: upper-case characters, scan code + 255 for extended keys.
#pragma once
#include <cstdint>

constexpr uint16_t kKeyTab = 9, kKeyEnter = 13, kKeyEsc = 27, kKeyShiftTab = 270, kKeyUp = 327,
                   kKeyDown = 335, kKeyPgUp = 328, kKeyPgDn = 336;

// Reads one waiting key (both bytes of an extended key) and forms its code.
uint16_t ReadKeyCode();
