// The colour-coded text writer of the graphics screen.
#include "screen/text.h"

#include "platform/cp437.h"
#include "platform/display.h"
#include "screen/pixels.h"
#include "screen/pointer.h"
#include "screen/video.h"

#include <algorithm>
#include <vector>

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

// What one call drew, cell by cell, for the platform's record of the screen's text.
struct DrawnCell {
    pc::RunCell cell;
    uint8_t font = 1, ink = 0;
};

bool BlankGlyph(const uint8_t* glyph) {
    for (int r = 0; r < 16; ++r)
        if (glyph[r] != 0) return false;
    return true;
}

void ReportCells(int16_t x, int16_t y, const std::vector<DrawnCell>& drawn, pc::RunRole role, bool selected) {
    const auto firstLit =
        std::find_if(drawn.begin(), drawn.end(), [](const DrawnCell& d) { return !d.cell.blank; });
    if (firstLit == drawn.end()) return;
    std::vector<pc::RunCell> cells;
    const auto report = [&](size_t start, size_t end, const DrawnCell& look) {
        cells.clear();
        for (size_t k = start; k < end; ++k)
            cells.push_back(drawn[k].cell);
        pc::ReportTextRun(x + 1 + 8 * static_cast<int>(start), y + 1, cells, look.font, look.ink, role,
                          selected);
    };
    if (role != pc::RunRole::Text) {
        report(0, drawn.size(), *firstLit);
        return;
    }
    // Plain text: a new run where a drawn glyph's font or colour differs from the one before.
    size_t start = 0;
    const DrawnCell* look = &*firstLit;
    for (size_t k = static_cast<size_t>(firstLit - drawn.begin()) + 1; k < drawn.size(); ++k) {
        const DrawnCell& d = drawn[k];
        if (d.cell.blank) continue;
        if (d.font != look->font || d.ink != look->ink) {
            report(start, k, *look);
            start = k;
            look = &d;
        }
    }
    report(start, drawn.size(), *look);
}

} // namespace

void DrawText(int16_t x, int16_t y, std::string_view text) {
    DrawTextAs(x, y, text, pc::RunRole::Text);
}

std::string VisibleUtf8(std::string_view text) {
    std::string bytes;
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<uint8_t>(text[i]);
        if (c == kColourCode || c == kFontCode) {
            ++i;
            continue;
        }
        bytes += text[i];
    }
    return pc::Cp437ToUtf8(bytes);
}

void DrawTextAs(int16_t x, int16_t y, std::string_view text, pc::RunRole role, bool selected) {
    HidePointer();
    std::vector<DrawnCell> drawn;
    drawn.reserve(text.size());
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
        DrawnCell cell;
        cell.cell.byte = c;
        cell.font = font;
        cell.ink = InkFor(CurrentColour, 1);
        // A font outside 1..5 draws nothing but takes its cell: quirk(code-without-argument).
        if (FontBlock != nullptr && font >= 1 && font <= 5) {
            const uint8_t* glyph = FontBlock + (font - 1) * kFontSize + c * 16;
            cell.cell.blank = BlankGlyph(glyph);
            for (int r = 1; r <= 16; ++r) {
                const uint8_t row = glyph[r - 1];
                if (row == 0) continue;
                const uint8_t ink = InkFor(CurrentColour, r);
                for (int p = 1; p <= 8; ++p)
                    if (row & (1u << (8 - p))) PlotPixel(x + 8 * k + p, y + r, ink);
            }
            drew = true;
        }
        drawn.push_back(cell);
        ++k;
    }
    if (drew) pc::MarkDirty();
    ReportCells(x, y, drawn, role, selected);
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
