// The screen shot that the recipe "add a screen shot to the menus" adds to a copy of the issue: a
// 320x200 picture of 16 colours, unlike every shot of the issue, so that a viewer that showed
// another shot in its place is seen. The tool's tests write it into their copy; the build writes
// it (write_new_shot.cpp) for the magazine built from a copy.
#pragma once
#include <algorithm>
#include <cstdint>
#include <string>

#include "../shots/gif_writer.h"

namespace recipe_test {

// The shot number the recipe gives it: the next after the 29.
constexpr int kNewShot = 30;

inline gif_test::Image NewShotImage() {
    gif_test::Image image;
    image.width = 320;
    image.height = 200;
    image.pixels.resize(size_t{image.width} * image.height);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            image.pixels[static_cast<size_t>(y) * image.width + x] =
                static_cast<uint8_t>((((x ^ y) >> 3) + y / 25) & 15);
    // Every level a multiple of 4, so that the six-bit DAC holds it exactly.
    for (int i = 0; i < 16; ++i)
        for (int level : {16 * i, 252 - 16 * i, (40 * i) & 0xFC})
            image.palette.push_back(static_cast<uint8_t>(level));
    return image;
}

inline std::string NewShotFile() {
    return gif_test::File(NewShotImage());
}

} // namespace recipe_test
