// The full-screen pictures: the two advertisements in the 320x200 mode (the first animated by
// palette rotation, a pulsing colour and a scrolling ticker line, the second still) and the
// framed title picture with its travelling cyan bands.
#pragma once
#include <cstdint>
#include <string_view>

#include "screen/video.h"

constexpr uint16_t kTitleWidth = 320, kTitleHeight = 200;
constexpr uint16_t kTitleMaskWidth = 158, kTitleMaskHeight = 103;
constexpr uint8_t kCycleLength = 118;

// The title picture (320x200, indices 121..178) and its logo mask (158x103, non-zero inside the
// logo), reached through these addresses once InitTitlePictureLocator has run at start-up.
extern const uint8_t* TitlePicture;
extern const uint8_t* TitleMask;
void InitTitlePictureLocator();

// What the pictures keep between their showings.
struct PictureState {
    Palette advertisementPalette[3] = {}; // 1 and 2; the first changes while it is shown
    uint16_t tickerPosition = 1;
    uint8_t pulseLevel = 0;
    bool pulseUp = true;
    uint8_t cycle[kCycleLength] = {};
};
extern PictureState Pictures;
// Back to the stored palettes (the start of a run; tests).
void ResetPictures();

// Advertisement 1 or 2 until a key or a left click, then the interface layout with the menu
// backdrop. Other numbers switch to the 320x200 mode and back.
// `description` (UTF-8) tells the platform what the picture shows: the board it advertises.
void ShowAdvertisement(uint8_t number, std::string_view description = {});
// One step of the scrolling line: text in font 1, colours base + 2 .. base + 17 from the top,
// glyph rows on screen rows top + 2 .. top + 17.
void ScrollTicker(std::string_view text, uint8_t base, uint8_t top);
// The title picture in its frame until a key; returns the key (the character, or the scan code
// of an extended key).
uint8_t ShowTitlePicture();
