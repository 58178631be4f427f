// Menu lists on the interface screen: the list of the current menu and its selection.
#pragma once
#include <cstdint>

// Draws CurrentMenu, appends one area per selectable item, shows the selection.
void DrawMenuList();
// Moves the selection of CurrentMenu for Tab, Shift-Tab, Up and Down, redrawing the two
// affected rows when it changed or when forced; for Enter gives the selected area's item.
uint8_t MoveSelection(uint16_t key, bool forcedRedraw);
