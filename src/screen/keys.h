// Reading a key code from the keyboard.
#pragma once
#include <cstdint>
#include "core/codes.h"


// Reads one waiting key (both bytes of an extended key) and forms its code.
uint16_t ReadKeyCode();
