// Backdrops of the interface screens.
#pragma once
#include <cstdint>

void ShowScreen(uint8_t kind);
