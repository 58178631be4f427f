// The screen-shot archive (kArchiveFileName) and its viewer: GIF files end to end, shot n starting
// at ScreenShotOffsets[n]; one shown full screen in the VGA or the VESA mode by its size until the
// reader presses a key or a button.
#pragma once
#include <cstdint>
#include <string_view>

#include "embedded/issuefilenames.h"

// Shows the GIF at `offset` of the archive `name` and returns with it on the screen (the mode
// still set): the operating system's code when the archive cannot be opened, otherwise 0.
// Stops the program with "Out of MEMORY" when the heap has no two 64,000-byte blocks.
uint16_t ShowScreenShot(std::string_view name, uint32_t offset);
// Menu action kind 5: shot n (1..kScreenShotCount) until a key or a click, then the menu screen
// again. `description` (UTF-8) tells the platform what the shot shows: the menu item's label.
void ShowScreenShotByNumber(uint8_t number, std::string_view description = {});
// The shots of the review on display (firstShot and shotCount of the record buffer), each
// until a key or a click, each described to the platform as the release's title and
// "screen shot K of N"; the viewer redraws its page afterwards.
void ShowReleaseScreenShots();

// The subsystem's state back to its start values, as before the initialisers run: the
// decoder, the palette table of the last shot, the display and the VESA flag (DetectVesa sets
// it again).
void ResetShots();
