// Where each screen shot starts in the archive: the byte offsets of its GIF files, generated
// with the archive from the pictures (diskmag-tool archive).
#pragma once
#include <cstdint>

// The screen shots, 0..255.
extern const uint8_t kScreenShotCount;
// Entries 1..kScreenShotCount; entry 0 is not used.
extern const uint32_t ScreenShotOffsets[];
