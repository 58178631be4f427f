// Checks of a dumped menu screen against the drawing rules of the menu lists, to the pixel.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "harness.h"

namespace e2e {

struct Box {
    int left, top, right, bottom;
    bool Contains(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};

// A menu as the list draws it.
struct MenuLayout {
    std::string title;
    std::vector<std::string> labels; // code page 437, without codes
    int X = 0, Y = 0, W = 0, H = 0;
    Box TitleButton() const;
    Box Panel() const { return {X, Y, X + W, Y + H}; }
    int LabelY(int item) const { return Y + 18 * (item - 1) + 5; }
    int MarkerY(int item) const { return Y + 18 * (item - 1) + 8; }
};
// Geometry of a titled menu outside the group release menus.
MenuLayout Layout(const std::string& title, const std::vector<std::string>& labels);

constexpr Box kExitButton{8, 449, 44, 468};

// The glyphs of text (font 1..5) in ink on background, first cell's top-left pixel at (x + 1, y + 1).
void ExpectText(const Picture& p, int x, int y, const std::string& text, int font, uint8_t ink,
                uint8_t background, const std::string& what);
// The interface palette is loaded.
void ExpectInterfacePalette(const Picture& p);
// Every pixel outside the boxes shows its menu band (colour 68 + y / 15).
void ExpectBandsOutside(const Picture& p, const std::vector<Box>& boxes);
// A raised button with text (coded with a font code when font is not 1).
void ExpectButton(const Picture& p, int x, int y, const std::string& text, int font, const std::string& what);
// The whole menu screen: bands, title button, panel, labels, marker of the selected item, exit
// button reading buttonText.
void ExpectMenuScreen(const Picture& p, const MenuLayout& menu, int selected, const std::string& buttonText);
// The item whose marker is drawn, 0 for none.
int MarkedItem(const Picture& p, const MenuLayout& menu);

// A source line with its markup as bytes: {cN} the colour code (0xFA N), {fN} the font code
// (0xFB N), {{ a plain brace.
std::string Coded(std::string_view marked);

// Checks the lit pixels of a coded line drawn at (x, y), starting in `colour` (the backdrop
// behind them is not judged). Returns the colour in force after the line.
int ExpectLine(const Picture& p, int x, int y, const std::string& line, int colour, const std::string& what);

} // namespace e2e
