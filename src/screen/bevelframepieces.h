// The fixed pieces of the bevelled frame: its four edge strips and the greys of palette
// entries 224 to 235 while a frame is shown. Dependency-free, so that dm-datagen paints the
// corner tiles from the same strips the program draws.
#pragma once
#include <array>
#include <cstdint>

inline constexpr int kFrameTileSize = 29;
using FrameStrip = std::array<uint8_t, kFrameTileSize>;

namespace frame_detail {
// A strip of two bands between three single lines: first, `a` times firstBand, middle,
// `b` times secondBand, last.
constexpr FrameStrip Strip(uint8_t first, uint8_t firstBand, int a, uint8_t middle, uint8_t secondBand,
                           uint8_t last) {
    FrameStrip s{};
    int i = 0;
    s[i++] = first;
    for (int k = 0; k < a; ++k)
        s[i++] = firstBand;
    s[i++] = middle;
    while (i < kFrameTileSize - 1)
        s[i++] = secondBand;
    s[i] = last;
    return s;
}
} // namespace frame_detail

// From the first value to the last: the top and bottom strips run down a column (each value
// on two screen rows), the left and right strips along a row.
inline constexpr FrameStrip kTopStrip = frame_detail::Strip(0xE3, 0xE5, 12, 0xE7, 0xE9, 0xEA);
inline constexpr FrameStrip kBottomStrip = frame_detail::Strip(0xE3, 0xE5, 14, 0xE7, 0xE9, 0xEA);
inline constexpr FrameStrip kLeftStrip = frame_detail::Strip(0xE0, 0xE3, 12, 0xE7, 0xEB, 0xEC);
inline constexpr FrameStrip kRightStrip = frame_detail::Strip(0xE0, 0xE3, 14, 0xE7, 0xEB, 0xEC);

// Red, green, blue of entries 224 to 235: warm greys from dark to light.
inline constexpr std::array<uint8_t, 36> kFrameGreyLevels = {
    21, 21, 17, 25, 25, 21, 28, 28, 24, 31, 31, 27, 35, 35, 31, 38, 38, 34,
    42, 42, 38, 45, 45, 41, 48, 48, 45, 52, 52, 49, 55, 55, 53, 59, 59, 57,
};
inline constexpr uint8_t kFrameGreyFirst = 224;
inline constexpr int kFrameGreyCount = 12;
