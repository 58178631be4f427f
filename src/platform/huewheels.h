// The video adapter's default hue wheels: entries 32..247 of its 256-colour table, nine wheels
// of 24 entries (three saturations at each of three intensities), each running from blue
// through magenta, red, yellow, green and cyan back towards blue. The adapter's start-up table
// (platform/display.cpp) holds all nine; the interface palette (screen/video.cpp) keeps the
// last six in the same entries.
#pragma once
#include <cstdint>

namespace pc {

constexpr int kHueWheelCount = 9;
constexpr int kHueWheelSteps = 24;
constexpr int kFirstHueWheelEntry = 32; // wheel w, step s: entry 32 + 24 * w + s

// Each wheel's five levels (6-bit) a component steps through.
constexpr uint8_t kHueWheelLevels[kHueWheelCount][5] = {
    {0, 16, 31, 47, 63}, {31, 39, 47, 55, 63}, {45, 49, 54, 58, 63},
    {0, 7, 14, 21, 28},  {14, 17, 21, 24, 28}, {20, 22, 24, 26, 28},
    {0, 4, 8, 12, 16},   {8, 10, 12, 14, 16},  {11, 12, 13, 15, 16},
};

// Each step of a wheel as level numbers (0..4) of red, green, blue.
constexpr uint8_t kHueWheelStep[kHueWheelSteps][3] = {
    {0, 0, 4}, {1, 0, 4}, {2, 0, 4}, {3, 0, 4}, {4, 0, 4}, {4, 0, 3}, {4, 0, 2}, {4, 0, 1},
    {4, 0, 0}, {4, 1, 0}, {4, 2, 0}, {4, 3, 0}, {4, 4, 0}, {3, 4, 0}, {2, 4, 0}, {1, 4, 0},
    {0, 4, 0}, {0, 4, 1}, {0, 4, 2}, {0, 4, 3}, {0, 4, 4}, {0, 3, 4}, {0, 2, 4}, {0, 1, 4},
};

// The level of component c (0 red, 1 green, 2 blue) at step s of wheel w.
constexpr uint8_t HueWheelLevel(int w, int s, int c) {
    return kHueWheelLevels[w][kHueWheelStep[s][c]];
}

} // namespace pc
