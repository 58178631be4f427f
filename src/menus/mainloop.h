// The main loop over the menus and the dispatch of the chosen items.
#pragma once
#include <cstdint>

// Runs from the music choice until the reader leaves the top-level menu.
void RunMainLoop();
// Performs the action of item (1..30) of CurrentMenu.
void DispatchAction(uint8_t item);
