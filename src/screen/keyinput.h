// Reading a key code from the keyboard.
#pragma once
#include "core/codes.h"
#include <cstdint>

// Reads one waiting key (both bytes of an extended key) and forms its code.
uint16_t ReadKeyCode();
