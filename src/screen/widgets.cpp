#include "screen/widgets.h"

#include "core/codes.h"
#include "core/shared.h"
#include "platform/pointerscale.h"
#include "screen/pointer.h"
#include "screen/text.h"
#include "screen/video.h"

HotAreaList HotAreaTable;

void ClearHotAreas() {
    BlockFill(&HotAreaTable, static_cast<uint16_t>(sizeof HotAreaTable), 0);
}

void DrawButton(int16_t x, int16_t y, std::string_view text, pc::RunRole role) {
    const int w = 8 * TextCells(text);
    const auto X = [](int v) { return static_cast<int16_t>(v); };
    HidePointer();
    DrawLine(X(x - 2), X(y - 1), X(x - 2), X(y + 17), kBevelLit);
    DrawLine(X(x - 1), X(y - 1), X(x + 1 + w), X(y - 1), kBevelLit);
    DrawLine(X(x - 1), X(y + 18), X(x + 1 + w), X(y + 18), kBevelShade);
    for (int u = x - 1; u <= x + 1 + w; ++u)
        DrawLine(X(u), y, X(u), X(y + 17), kBevelFace);
    PutPixel(X(x + 2 + w), X(y - 1), kBevelLit);
    DrawLine(X(x + 2 + w), y, X(x + 2 + w), X(y + 18), kBevelShade);
    DrawTextAs(x, y, WithCode(kColourCode, '0', text), role);
    ShowPointer();
}

void DrawPanel(int16_t w, int16_t h, int16_t x, int16_t y) {
    const auto X = [](int v) { return static_cast<int16_t>(v); };
    HidePointer();
    DrawLine(x, y, X(x + w), y, kBevelLit);
    DrawLine(x, X(y + 1), X(x + w), X(y + 1), kBevelLit);
    DrawLine(x, X(y + h - 1), X(x + w), X(y + h - 1), kBevelShade);
    DrawLine(x, X(y + h), X(x + w), X(y + h), kBevelShade);
    DrawLine(x, X(y + 2), x, X(y + h - 2), kBevelLit);
    DrawLine(X(x + 1), X(y + 2), X(x + 1), X(y + h - 2), kBevelLit);
    DrawLine(X(x + w - 1), X(y + 2), X(x + w - 1), X(y + h - 2), kBevelShade);
    DrawLine(X(x + w), X(y + 2), X(x + w), X(y + h - 2), kBevelShade);
    for (int r = 2; r <= h - 2; ++r)
        DrawLine(X(x + 2), X(y + r), X(x + w - 2), X(y + r), kBevelFace);
    PutPixel(X(x + w), X(y + 1), kBevelShade);
    PutPixel(x, X(y + h - 1), kBevelLit);
    ShowPointer();
}

uint16_t PollMouseHit() {
    if (!Shared.MousePresent) return 0;
    UpdatePointer();
    if (!LeftButtonPressed()) return 0;
    const unsigned x = Pointer.x + unsigned{pc::kPointerHotSpot},
                   y = Pointer.y + unsigned{pc::kPointerHotSpot};
    uint16_t hit = 0;
    // The last area that holds the point wins: quirk(pager-areas-overlap).
    for (int a = 1; a <= HotAreaTable.count; ++a) {
        const HotArea& h = HotAreaTable.area[a];
        if (h.left <= x && x <= h.right && h.top <= y && y <= h.bottom) hit = static_cast<uint16_t>(a);
    }
    return hit;
}
