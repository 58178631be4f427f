// Backdrops of the interface screens.
#include "screen/backdrop.h"

#include <algorithm>

#include "core/shared.h"
#include "embedded/builtin.h"
#include "platform/display.h"
#include "screen/bevelframe.h"
#include "screen/pointer.h"
#include "screen/video.h"

const uint8_t* ReviewBackdrop = nullptr;
const uint8_t* ReviewBackdropPalette = kReviewBackdropPalette;

void ResetBackdrop() {
    ReviewBackdrop = nullptr;
    ReviewBackdropPalette = kReviewBackdropPalette;
}

namespace {

constexpr uint8_t kBackdropFirst = 68, kBackdropColours = 63;
// The review picture is shown this many levels darker than stored, so that text stays
// readable on it.
constexpr int kBackdropDimming = 18;
constexpr int kFadeLevels = 64;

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

// The review picture inside the full-screen frame: rows 1 to 182 and columns 4 to 307 of the
// picture on x 28 to 331, y 59 to 422.
void ReviewPicture() {
    if (ReviewBackdrop != nullptr) DrawDoubledPicture(27, 57, ReviewBackdrop, 320, 182, 306);
}

void ReviewBackdropScreen() {
    HidePointer();
    ClearScreen(0);
    // The interface palette with the picture's and the frame's entries black, loaded at once:
    // the screen is black and the only waits for the display are the fade's 64.
    // quirk(backdrop-palette-no-wait)
    Palette start = InterfacePalette();
    std::fill_n(start.begin() + 3 * kBackdropFirst, 3 * kBackdropColours, 0);
    std::fill_n(start.begin() + 3 * kFrameGreyFirst, 3 * kFrameGreyCount, 0);
    pc::LoadDac(0, 256, start.data());

    DrawFrame(0, 0, 302, 364);
    ReviewPicture();

    for (int i = 0; i < kFadeLevels; ++i) {
        WaitRetrace();
        LoadReviewFadeLevel(i);
    }
    ShowPointer();
}

} // namespace

void LoadReviewFadeLevel(int level) {
    if (Shared.settings.reviewBackground) {
        uint8_t picture[3 * kBackdropColours];
        for (int k = 0; k < 3 * kBackdropColours; ++k) {
            const int t = ReviewBackdropPalette[k];
            picture[k] =
                static_cast<uint8_t>(t <= kBackdropDimming ? 0 : std::min(level, t - kBackdropDimming));
        }
        pc::LoadDac(kBackdropFirst, kBackdropColours, picture);
    }
    uint8_t greys[3 * kFrameGreyCount];
    for (int k = 0; k < 3 * kFrameGreyCount; ++k)
        greys[k] = static_cast<uint8_t>(std::min<int>(level, FrameGreys[k]));
    pc::LoadDac(kFrameGreyFirst, kFrameGreyCount, greys);
}

void InitReviewBackdropLocator() {
    ReviewBackdrop = kReviewBackdrop;
}

void ShowScreen(uint8_t kind) {
    switch (kind) {
    case kScreenReviewPicture:
        HidePointer();
        ReviewPicture();
        ShowPointer();
        break;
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
    case kScreenReviewBackdrop:
        ReviewBackdropScreen();
        break;
    default:
        break;
    }
}
