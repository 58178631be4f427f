// The issue's screen shots: what each one is, its size and colour table, and its painter.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "raster.h"

namespace shotgen {

using Painter = void (*)(Image& img, Palette& pal);

struct ShotEntry {
    int number;       // 1..29, the file shotNN.gif
    const char* game; // the release (or, for 28 and 29, the game of the "Other Reviews" menu)
    int width;
    int height;
    int colours; // entries of the global colour table
    bool interlaced;
    Painter paint;
};

// The largest file the magazine's viewer takes: its data buffer is 64,000 bytes.
constexpr size_t kMaxShotBytes = 64000;

const std::vector<ShotEntry>& Shots();
// The shots of issue 93-11 (data/issue-93-11/shots/), numbered from 1 in that issue.
const std::vector<ShotEntry>& NovemberShots();
// The shots of an issue by its number: "93-10" (the default issue, `Shots`) or "93-11";
// nullptr for any other.
const std::vector<ShotEntry>* IssueShots(std::string_view number);

// The GIF file of one shot, painted afresh.
std::vector<uint8_t> RenderShot(const ShotEntry& entry);

// "shot07.gif" for shot 7.
std::string ShotFileName(int number);

} // namespace shotgen
