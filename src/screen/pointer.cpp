// The program's own mouse pointer, the button query and the keyboard wait.
#include "screen/pointer.h"

#include "core/shared.h"
#include "platform/display.h"
#include "platform/input.h"
#include "platform/pointerscale.h"
#include "screen/pixels.h"
#include "screen/video.h"

PointerState Pointer;

void ResetPointer() {
    Pointer = PointerState{};
}

namespace {

// The pointer picture, one row a string: '#' a pointer pixel, '.' left alone.
constexpr const char* kPicture[10] = {
    "....##....", "##..##..##", "##......##", "...####...", "..######..",
    ".########.", ".########.", ".########.", "..######..", "...####...",
};

constexpr int kScreenWidth = 360, kScreenHeight = 480;

// The pointer's pixels off the screen are dropped: quirk(drawing-clipped).
bool OnScreen(int x, int y) {
    return x >= 0 && y >= 0 && x < kScreenWidth && y < kScreenHeight;
}

} // namespace

bool MouseReset() {
    return pc::MouseReset();
}

bool LeftButtonPressed() {
    return pc::MouseLeftPresses() > 0;
}

void UpdatePointer() {
    if (!Shared.MousePresent) return;
    uint16_t cx = 0, dx = 0;
    pc::MousePosition(cx, dx);
    // Driver units to screen pixels: the driver's 640x200 range onto 0..350 x 0..478.
    const uint16_t x = pc::PointerPixel(cx, pc::kPointerScaleX), y = pc::PointerPixel(dx, pc::kPointerScaleY);
    if (x == Pointer.x && y == Pointer.y) return;
    Pointer.x = x;
    Pointer.y = y;
    HidePointer();
    ShowPointer();
}

void ShowPointer() {
    if (!Shared.MousePresent || Pointer.visible || Pointer.y <= 10) return;
    for (int i = 0; i < 10; ++i)
        for (int j = 0; j < 10; ++j) {
            const int px = Pointer.x + j, py = Pointer.y + i;
            if (kPicture[i][j] != '#' || !OnScreen(px, py)) continue;
            Pointer.saved[i][j] = GetPixel(static_cast<int16_t>(px), static_cast<int16_t>(py));
            PlotPixel(px, py, Pointer.colour);
        }
    pc::MarkDirty();
    Pointer.drawnX = Pointer.x;
    Pointer.drawnY = Pointer.y;
    Pointer.visible = true;
}

void HidePointer() {
    if (!Shared.MousePresent || !Pointer.visible) return;
    for (int i = 0; i < 10; ++i)
        for (int j = 0; j < 10; ++j) {
            const int px = Pointer.drawnX + j, py = Pointer.drawnY + i;
            if (kPicture[i][j] != '#' || !OnScreen(px, py)) continue;
            PlotPixel(px, py, Pointer.saved[i][j]);
        }
    pc::MarkDirty();
    Pointer.visible = false;
}

void WaitKeyOrClick() {
    if (MouseReset()) {
        while (!pc::KeyPressed() && !LeftButtonPressed()) {
        }
    } else {
        while (!pc::KeyPressed()) {
        }
    }
    if (pc::KeyPressed() && pc::ReadKey() == 0) pc::ReadKey();
}
