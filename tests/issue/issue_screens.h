// What the tests of other issues' magazines judge their screens by beside the shared screen
// checks (e2e::Coded, e2e::ExpectLine): a screen shot as giflib decodes its file.
#pragma once
#include <filesystem>
#include <string>

#include "../e2e/harness.h"

namespace issue_screens {

// The picture on screen is the GIF at `gif` as giflib decodes it: its pixels from the top-left
// corner of the 320- or 640-pixel mode its size asks for, and its colours in the DAC.
void ExpectShot(const e2e::Picture& p, const std::filesystem::path& gif);

} // namespace issue_screens
