#include "issue_screens.h"

#include <gif_lib.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "embedded/builtin.h"

namespace issue_screens {

std::string Coded(const std::string& marked) {
    std::string out;
    for (size_t i = 0; i < marked.size(); ++i) {
        if (marked.compare(i, 2, "{{") == 0) {
            out += '{';
            ++i;
        } else if (marked[i] == '{' && i + 3 < marked.size() && marked[i + 3] == '}' &&
                   (marked[i + 1] == 'c' || marked[i + 1] == 'f')) {
            out += marked[i + 1] == 'c' ? '\xFA' : '\xFB';
            out += marked[i + 2];
            i += 3;
        } else {
            out += marked[i];
        }
    }
    return out;
}

int ExpectLine(const e2e::Picture& p, int x, int y, const std::string& line, int colour,
               const std::string& what) {
    static const uint8_t kInk[9] = {0, 2, 18, 34, 50, 2, 18, 34, 50};
    const auto ink = [](int c) { return c >= 0 && c <= 8 ? kInk[c] : uint8_t{0}; };
    int font = 1, cell = 0, wrong = 0;
    std::string shown;
    for (size_t i = 0; i < line.size(); ++i) {
        const auto c = static_cast<uint8_t>(line[i]);
        if (c == 0xFA || c == 0xFB) {
            if (i + 1 < line.size()) {
                const char a = line[++i];
                (c == 0xFA ? colour : font) = a >= '0' && a <= '9' ? a - '0' : 0;
            }
            continue;
        }
        shown += line[i];
        const uint8_t* glyph = kFontData + (std::clamp(font, 1, 5) - 1) * 4096 + c * 16;
        for (int r = 1; r <= 16; ++r)
            for (int b = 1; b <= 8; ++b) {
                const int px = x + 8 * cell + b, py = y + r;
                if ((glyph[r - 1] & (0x80 >> (b - 1))) && px < p.width && py < p.height)
                    wrong += p.At(px, py) != ink(colour);
            }
        ++cell;
    }
    EXPECT_EQ(wrong, 0) << what << ": '" << shown << "' at " << x << "," << y;
    return colour;
}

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
    for (int i = 0; map && i < map->ColorCount; ++i)
        for (const uint8_t c : {map->Colors[i].Red, map->Colors[i].Green, map->Colors[i].Blue})
            levels.push_back(static_cast<uint8_t>(c >> 2));
    const std::vector<uint8_t> pixels(image.RasterBits, image.RasterBits + static_cast<size_t>(w) * h);
    DGifCloseFile(g, &error);

    ASSERT_EQ(p.width, w > 320 || h > 200 ? 640 : 320) << gif;
    int wrong = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            wrong += p.At(x, y) != pixels[static_cast<size_t>(y) * w + x];
    EXPECT_EQ(wrong, 0) << gif << ": pixels unlike giflib's";
    ASSERT_GE(p.dac.size(), levels.size());
    EXPECT_TRUE(std::equal(levels.begin(), levels.end(), p.dac.begin())) << gif << ": its colours";
}

} // namespace issue_screens
