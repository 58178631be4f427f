// The program's own mouse pointer, the button query and the keyboard wait.
#pragma once
#include <cstdint>

struct PointerState {
    uint16_t x = 180, y = 240; // position: top-left pixel of the pointer picture
    uint16_t drawnX = 180, drawnY = 240;
    bool visible = false;
    uint8_t saved[10][10] = {};
    uint8_t colour = 33;
};
extern PointerState Pointer;
void ResetPointer(); // tests

bool MouseReset();
bool LeftButtonPressed();
void UpdatePointer();
void ShowPointer();
void HidePointer();
void WaitKeyOrClick();
