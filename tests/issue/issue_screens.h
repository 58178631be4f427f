// What the tests of other issues' magazines judge their screens by: a line of a page as the
// viewer draws it, and a screen shot as giflib decodes its file.
#pragma once
#include <filesystem>
#include <string>

#include "../e2e/harness.h"

namespace issue_screens {

// A source line with its markup as bytes: {cN} the colour code (0xFA N), {fN} the font code
// (0xFB N), {{ a plain brace.
std::string Coded(const std::string& marked);

// Checks the lit pixels of a coded line drawn at (x, y), starting in `colour` (the backdrop
// behind them is not judged). Returns the colour in force after the line.
int ExpectLine(const e2e::Picture& p, int x, int y, const std::string& line, int colour,
               const std::string& what);

// The picture on screen is the GIF at `gif` as giflib decodes it: its pixels from the top-left
// corner of the 320- or 640-pixel mode its size asks for, and its colours in the DAC.
void ExpectShot(const e2e::Picture& p, const std::filesystem::path& gif);

} // namespace issue_screens
