/*
 * Decodes the GIF's first image with giflib into plain vectors, closes the file, then compares
 * them with the picture, pixels before colours.
 */
#include "issue_screens.h"

#include <gif_lib.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace issue_screens {

void ExpectShot(const e2e::Picture& p, const std::filesystem::path& gif) {
    int error = 0;
    GifFileType* g = DGifOpenFileName(gif.c_str(), &error);
    ASSERT_NE(g, nullptr) << gif;
    if (DGifSlurp(g) != GIF_OK) {
        DGifCloseFile(g, &error);
        FAIL() << gif << ": giflib cannot read it";
    }
    const SavedImage& image = g->SavedImages[0];
    const int w = image.ImageDesc.Width, h = image.ImageDesc.Height;
    std::vector<uint8_t> levels;
    const ColorMapObject* map = image.ImageDesc.ColorMap ? image.ImageDesc.ColorMap : g->SColorMap;
    // The DAC holds six bits a level, so 255 becomes 63.
    for (int i = 0; map && i < map->ColorCount; ++i)
        for (const uint8_t c : {map->Colors[i].Red, map->Colors[i].Green, map->Colors[i].Blue})
            levels.push_back(static_cast<uint8_t>(c >> 2));
    // Copied out because closing the file frees the raster.
    const std::vector<uint8_t> pixels(image.RasterBits, image.RasterBits + static_cast<size_t>(w) * h);
    DGifCloseFile(g, &error);

    // Either side too large asks for the wide mode: 320x200 gives 320, 320x201 gives 640.
    ASSERT_EQ(p.width, w > 320 || h > 200 ? 640 : 320) << gif;
    int wrong = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            wrong += p.At(x, y) != pixels[static_cast<size_t>(y) * w + x];
    EXPECT_EQ(wrong, 0) << gif << ": pixels unlike giflib's";
    // std::equal takes its length from the levels alone, so a shorter DAC would be read past its
    // end.
    ASSERT_GE(p.dac.size(), levels.size());
    EXPECT_TRUE(std::equal(levels.begin(), levels.end(), p.dac.begin())) << gif << ": its colours";
}

} // namespace issue_screens
