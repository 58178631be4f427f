// Backdrops of the interface screens.
#pragma once
#include <cstdint>

// The kinds of ShowScreen; other numbers do nothing.
enum : uint8_t {
    kScreenReviewPicture = 1,    // the review picture again, inside the frame
    kScreenClear = 2,            // ClearScreen (0)
    kScreenMenuBackdrop = 3,     // the red bands, or black with the menu background off
    kScreenInterfacePalette = 4, // loads the interface palette
    kScreenInterface = 5,        // clear, the interface palette, then the menu backdrop
    kScreenBlackPalette = 7,     // every colour-table entry black at once
    kScreenReviewBackdrop = 8,   // the review frame and picture, faded in
};

void ShowScreen(uint8_t kind);
