// The widgets of the interface screens: clickable areas with their hit test, raised buttons
// and panels. The menus, the viewer and the options screen all draw with them.
#pragma once
#include "platform/textruns.h"
#include <cstdint>
#include <string_view>

struct HotArea {
    uint16_t left, top, right, bottom; // edges, inclusive
    uint16_t markerX, markerY;         // selection marker: left edge; first row is markerY + 2
    uint8_t item;                      // menu item it stands for; 0 = none
    uint16_t key;                      // key code it stands for; 0 = none
};

constexpr uint8_t kHotAreaSlots = 30;

// Areas 1..30 (index 0 unused); only 1..count take part in hit tests.
struct HotAreaList {
    HotArea area[kHotAreaSlots + 1];
    uint8_t count;
};
extern HotAreaList HotAreaTable;

// Every field of every area to 0, count 0.
void ClearHotAreas();

// Colours of the bevelled widgets.
constexpr uint8_t kBevelLit = 65, kBevelFace = 66, kBevelShade = 67;

// A raised button whose (coded) text starts at (x, y); its caption is reported as `role` (a
// menu's title is drawn as a button too).
void DrawButton(int16_t x, int16_t y, std::string_view text, pc::RunRole role = pc::RunRole::Button);
// A raised panel from (x, y) over w + 1 columns and h + 1 rows.
void DrawPanel(int16_t w, int16_t h, int16_t x, int16_t y);
// Updates the pointer; after a left press, the highest-numbered area under its hot spot.
uint16_t PollMouseHit();
