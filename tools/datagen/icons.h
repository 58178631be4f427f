// The application icon: the magazine's "VOK" logo (the title picture's logo mask) in cyan on a
// dark bevelled tile, drawn at the sizes of the desktop's icon theme.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "review.h"

namespace datagen {

inline constexpr int kIconSizes[] = {16, 24, 32, 48, 64, 128, 256};

// size x size pixels of red, green, blue and alpha, row by row.
std::vector<uint8_t> PaintIcon(const IndexedPicture& logoMask, int size);
// Writes OUTDIR/NxN/apps/diskmag.png for every size; throws PictureError on a failure.
void WriteIcons(const IndexedPicture& logoMask, const std::string& outDir);

// The window's own icon, the same picture at this size.
inline constexpr int kWindowIconSize = 64;
// The C++ source of kWindowIconRgba (app/window_icon.h) from the logo mask in maskFile.
std::string WindowIconSource(const IndexedPicture& logoMask, const std::string& maskFile);

} // namespace datagen
