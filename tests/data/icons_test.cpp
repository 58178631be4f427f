// The application icon read as a reader reads it at the small sizes of a desktop: three letters
// apart from each other, the V open at the top, the O with a counter a pixel can be seen through.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "icons.h"
#include "pictures.h"

namespace {

struct Lit {
    int size;
    std::vector<uint8_t> rgba;
    // The logo's letters are light cyan; the tile, its streaks and the shadow are dark. The tile's
    // light rim (a pixel wide, two from 32 on, wider where its corners round) is not a letter.
    bool At(int x, int y) const {
        const int rim = (size + 23) / 24, corner = size / 4;
        if (x < rim || x >= size - rim || y < corner || y >= size - corner) return false;
        const uint8_t* p = &rgba[(static_cast<size_t>(y) * size + x) * 4];
        return p[3] == 255 && p[1] >= 150;
    }
};

// The runs of columns that hold a letter's pixel, left to right.
std::vector<std::pair<int, int>> LetterColumns(const Lit& icon) {
    std::vector<std::pair<int, int>> runs;
    for (int x = 0; x < icon.size; ++x) {
        bool any = false;
        for (int y = 0; y < icon.size && !any; ++y)
            any = icon.At(x, y);
        if (!any) continue;
        if (!runs.empty() && runs.back().second == x - 1)
            runs.back().second = x;
        else
            runs.push_back({x, x});
    }
    return runs;
}

// The letters' rows: the first and last row holding a lit pixel between columns a and b.
std::pair<int, int> Rows(const Lit& icon, int a, int b) {
    int top = icon.size, bottom = -1;
    for (int y = 0; y < icon.size; ++y)
        for (int x = a; x <= b; ++x)
            if (icon.At(x, y)) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    return {top, bottom};
}

// The widest run of unlit pixels with a lit pixel on both sides, in row y between columns a and b.
int WidestGap(const Lit& icon, int y, int a, int b) {
    int widest = 0, lastLit = -1;
    for (int x = a; x <= b; ++x) {
        if (!icon.At(x, y)) continue;
        if (lastLit >= 0) widest = std::max(widest, x - lastLit - 1);
        lastLit = x;
    }
    return widest;
}

TEST(Icon, TheLettersReadAtTheDesktopSizes) {
    const datagen::IndexedPicture mask = datagen::PaintTitleMask();
    struct Case {
        int size;
        int notch;   // the V's opening at its top row, pixels
        int counter; // the O's counter at its middle row, pixels
    };
    for (const Case c : {Case{16, 2, 2}, Case{24, 2, 2}, Case{32, 3, 3}, Case{48, 4, 4}}) {
        SCOPED_TRACE("size " + std::to_string(c.size));
        const Lit icon{c.size, datagen::PaintIcon(mask, c.size)};
        const auto letters = LetterColumns(icon);
        ASSERT_EQ(letters.size(), 3u) << "V, O and K stand apart";
        const auto [vLeft, vRight] = letters[0];
        EXPECT_GT(vLeft, (c.size + 23) / 24) << "a dark column between the tile's rim and the V";
        EXPECT_LE(letters[2].second, c.size - 2) << "the K stops short of the tile's edge";
        const auto [oLeft, oRight] = letters[1];
        const auto [vTop, vBottom] = Rows(icon, vLeft, vRight);
        EXPECT_GE(WidestGap(icon, vTop, vLeft, vRight), c.notch) << "the V's notch at its top";
        EXPECT_EQ(WidestGap(icon, vBottom, vLeft, vRight), 0) << "the V closes at its foot";
        const auto [oTop, oBottom] = Rows(icon, oLeft, oRight);
        EXPECT_GE(WidestGap(icon, (oTop + oBottom) / 2, oLeft, oRight), c.counter) << "the O's counter";
        EXPECT_EQ(WidestGap(icon, oTop, oLeft, oRight), 0) << "the O is closed at its top";
    }
}

} // namespace
