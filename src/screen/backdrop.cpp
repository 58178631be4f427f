// Backdrops of the interface screens.
#include "screen/backdrop.h"

#include "core/shared.h"
#include "platform/display.h"
#include "screen/pointer.h"
#include "screen/video.h"

namespace {

// The menu backdrop: 32 full-width bands of 15 rows, colours 68 to 99 from the top, or a
// black page when the reader has switched the background off.
void MenuBackdrop() {
    HidePointer();
    if (Shared.settings.menuBackground) {
        for (int i = 0; i < 32; ++i)
            FillBlock(0, static_cast<int16_t>(15 * i), static_cast<int16_t>(TheModeState.width - 1),
                      static_cast<int16_t>(15 * i + 14), static_cast<uint8_t>(68 + i));
    } else {
        ClearScreen(0);
    }
    ShowPointer();
}

} // namespace

void ShowScreen(uint8_t kind) {
    switch (kind) {
    case kScreenClear:
        ClearScreen(0);
        break;
    case kScreenMenuBackdrop:
        MenuBackdrop();
        break;
    case kScreenInterfacePalette:
        SetPalette(InterfacePalette());
        break;
    case kScreenInterface:
        HidePointer();
        ClearScreen(0);
        SetPalette(InterfacePalette());
        MenuBackdrop();
        ShowPointer();
        break;
    case kScreenBlackPalette: {
        static const uint8_t kBlack[768] = {};
        pc::LoadDac(0, 256, kBlack);
        break;
    }
    default:
        break;
    }
}
