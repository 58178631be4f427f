// The colour-coded text writer of the graphics screen.
#include "screen/text.h"

#include "platform/display.h"
#include "screen/pixels.h"
#include "screen/pointer.h"
#include "screen/video.h"

uint8_t CurrentColour = 1;

void ResetText() {
    CurrentColour = 1;
}

namespace {

constexpr int kFontSize = 4096;

// The value of a code's argument: the digit it spells, 0 for anything else.
uint8_t ArgumentValue(uint8_t c) {
    return (c >= '0' && c <= '9') ? static_cast<uint8_t>(c - '0') : 0;
}

// Palette index of a lit pixel in glyph row r (1..16).
uint8_t InkFor(uint8_t colour, int r) {
    static constexpr uint8_t kInk[9] = {0, 2, 18, 34, 50, 2, 18, 34, 50};
    if (colour == 9) return static_cast<uint8_t>(127 + r);
    return colour < 9 ? kInk[colour] : 0;
}

} // namespace

void DrawText(int16_t x, int16_t y, std::string_view text) {
    HidePointer();
    uint8_t font = 1;
    int k = 0;
    bool drew = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<uint8_t>(text[i]);
        if (c == kColourCode || c == kFontCode) {
            // quirk(code-without-argument); a review line cut after a code byte loses the code
            // here (quirk(review-cut-splits-code)).
            if (i + 1 >= text.size()) break; // a code without its argument: ignored
            const uint8_t value = ArgumentValue(static_cast<uint8_t>(text[++i]));
            if (c == kColourCode)
                CurrentColour = value;
            else
                font = value;
            continue;
        }
        // A font outside 1..5 draws nothing but takes its cell: quirk(code-without-argument).
        if (FontBlock != nullptr && font >= 1 && font <= 5) {
            const uint8_t* glyph = FontBlock + (font - 1) * kFontSize + c * 16;
            for (int r = 1; r <= 16; ++r) {
                const uint8_t row = glyph[r - 1];
                if (row == 0) continue;
                const uint8_t ink = InkFor(CurrentColour, r);
                for (int p = 1; p <= 8; ++p)
                    if (row & (1u << (8 - p))) PlotPixel(x + 8 * k + p, y + r, ink);
            }
            drew = true;
        }
        ++k;
    }
    if (drew) pc::MarkDirty();
    ShowPointer();
}

uint8_t TextCells(std::string_view text) {
    auto cells = static_cast<uint8_t>(text.size());
    for (char ch : text) {
        const auto c = static_cast<uint8_t>(ch);
        if (c == kColourCode || c == kFontCode) cells = static_cast<uint8_t>(cells - 2);
    }
    return cells;
}
