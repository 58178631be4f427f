// The advertisements and the title picture.
#include "screen/pictures.h"

#include <algorithm>
#include <cstring>

#include "core/issuedata.h"
#include "embedded/blobs.h"
#include "embedded/builtin.h"
#include "embedded/issueidentity.h"
#include "platform/display.h"
#include "platform/input.h"
#include "platform/textruns.h"
#include "platform/timing.h"
#include "screen/backdrop.h"
#include "screen/bevelframe.h"
#include "screen/pointer.h"

namespace {

// The state a run starts from: the stored palettes.
PictureState InitialPictures() {
    PictureState s;
    std::copy(kAdvertisementPalettes[0], kAdvertisementPalettes[0] + 768, s.advertisementPalette[1].begin());
    std::copy(kAdvertisementPalettes[1], kAdvertisementPalettes[1] + 768, s.advertisementPalette[2].begin());
    return s;
}

} // namespace

const uint8_t* TitlePicture = nullptr;
const uint8_t* TitleMask = nullptr;
PictureState Pictures = InitialPictures();

namespace {

constexpr uint16_t kScreenWidth = 320;
constexpr uint8_t kFirstRotated = 4; // entries 4..255 rotate; 0..3 stay
constexpr uint8_t kPulseEntry = 1;
constexpr int kTickerFirstRow = 181, kTickerRows = 17; // the black band, rows 181..197
constexpr uint8_t kTickerColourBase = 2, kTickerTop = 179;
constexpr uint8_t kTitleFirst = 120, kTitleEntries = 59; // entries 120..178
constexpr uint8_t kFrameFirst = 224;

// The key that ended a picture: a waiting key is read, both bytes of an extended one.
uint8_t TakeKey() {
    if (!pc::KeyPressed()) return 0;
    const uint8_t key = pc::ReadKey();
    return key == 0 ? pc::ReadKey() : key;
}

bool KeyOrClick() {
    return pc::KeyPressed() || LeftButtonPressed();
}

void RotateAdvertisementColours(Palette& p) {
    // Entry k + 1 takes entry k's colour for k = 4..254, entry 4 takes entry 255's.
    uint8_t last[3];
    std::memcpy(last, &p[3 * 255], 3);
    std::memmove(&p[3 * (kFirstRotated + 1)], &p[3 * kFirstRotated], 3 * (255 - kFirstRotated));
    std::memcpy(&p[3 * kFirstRotated], last, 3);
}

void StepPulse(Palette& p) {
    PictureState& s = Pictures;
    if (s.pulseLevel == 63)
        s.pulseUp = false;
    else if (s.pulseLevel == 0)
        s.pulseUp = true;
    s.pulseLevel = static_cast<uint8_t>(s.pulseUp ? s.pulseLevel + 1 : s.pulseLevel - 1);
    std::fill(&p[3 * kPulseEntry], &p[3 * kPulseEntry + 3], s.pulseLevel);
}

void AdvertisementOne() {
    Pictures.tickerPosition = 1;
    uint8_t* screen = pc::VideoMemory();
    DecodeInto(AdvertisementBlob1, screen);
    std::memset(screen + kTickerFirstRow * kScreenWidth, 0, kTickerRows * kScreenWidth);
    pc::MarkDirty();
    Palette& p = Pictures.advertisementPalette[1];
    FadeIn(p);
    Pictures.pulseLevel = 0;
    while (!KeyOrClick()) {
        RotateAdvertisementColours(p);
        StepPulse(p);
        SetPalette(p);
        ScrollTicker(TickerText, kTickerColourBase, kTickerTop);
    }
    TakeKey();
}

void AdvertisementTwo() {
    FadeIn(Pictures.advertisementPalette[2]);
    DecodeInto(AdvertisementBlob2, pc::VideoMemory());
    pc::MarkDirty();
    while (!KeyOrClick()) {
    }
    TakeKey();
}

void LoadFrameGreys(int level) {
    uint8_t greys[36];
    for (size_t i = 0; i < 36; ++i)
        greys[i] = static_cast<uint8_t>(std::min<int>(FrameGreys[i], level));
    pc::LoadDac(kFrameFirst, 12, greys);
}

void RotateCycle() {
    std::rotate(Pictures.cycle, Pictures.cycle + 1, Pictures.cycle + kCycleLength);
}

} // namespace

void InitTitlePictureLocator() {
    TitlePicture = kTitlePicture;
    TitleMask = kTitleMask;
}

void ResetPictures() {
    Pictures = InitialPictures();
    TitlePicture = nullptr;
    TitleMask = nullptr;
}

void ShowAdvertisement(uint8_t number, std::string_view description) {
    HidePointer();
    FadeOut();
    ShowScreen(kScreenClear);
    SetVideoMode(kModeVga256);
    ShowScreen(kScreenBlackPalette);
    pc::DescribePicture(description, 0, 0, kScreenWidth - 1, 199);
    if (number == 1) AdvertisementOne();
    if (number == 2) AdvertisementTwo();
    FadeOut();
    SetVideoMode(kModeInterface);
    ClearScreen(0);
    ShowScreen(kScreenInterface);
}

void ScrollTicker(std::string_view text, uint8_t base, uint8_t top) {
    WaitRetrace();
    PictureState& s = Pictures;
    const size_t n = text.size();
    if (n == 0) return;
    const size_t character = (s.tickerPosition - 1u) / 8u; // 0-based
    const int column = (s.tickerPosition - 1) % 8;
    const auto c = static_cast<uint8_t>(text[std::min(character, n - 1)]);
    const uint8_t* glyph = FontBlock != nullptr ? FontBlock + c * 16u : nullptr;
    s.tickerPosition = s.tickerPosition == 8 * n ? 1 : static_cast<uint16_t>(s.tickerPosition + 1);
    uint8_t* screen = pc::VideoMemory();
    for (int i = 1; i <= 16; ++i) {
        uint8_t* row = screen + (top + i + 1) * kScreenWidth;
        std::memmove(row, row + 1, kScreenWidth - 1);
        const bool set = glyph != nullptr && ((glyph[i - 1] >> (7 - column)) & 1) != 0;
        row[kScreenWidth - 1] = set ? static_cast<uint8_t>(base + i + 1) : 0;
    }
    pc::MarkDirty();
}

uint8_t ShowTitlePicture() {
    PictureState& s = Pictures;
    for (int i = 0; i < kCycleLength; ++i)
        s.cycle[i] = static_cast<uint8_t>(i <= 58 ? i : 117 - i);
    const uint8_t black[3 * 59] = {};
    pc::LoadDac(kTitleFirst, kTitleEntries, black);
    pc::LoadDac(kFrameFirst, 13, black);

    DrawFrame(20, 45, 262, 280);
    if (TitlePicture != nullptr)
        for (int r = 0; r <= 198; ++r)
            for (int c = 0; c < kTitleWidth; ++c) {
                const uint8_t v = TitlePicture[r * kTitleWidth + c];
                PutPixel(static_cast<int16_t>(20 + c), static_cast<int16_t>(45 + 2 * r), v);
                if (c >= 82 && c <= 238 && r >= 45 && r <= 146 && TitleMask != nullptr &&
                    TitleMask[(r - 45) * kTitleMaskWidth + (c - 82)] != 0)
                    PutPixel(static_cast<int16_t>(20 + c), static_cast<int16_t>(46 + 2 * r), v);
            }
    pc::DescribePicture(kIssueMagazine, 20, 45, 20 + kTitleWidth - 1, 45 + 2 * 198 + 1);

    for (int level = 0; level <= 63; ++level) {
        WaitRetrace();
        LoadFrameGreys(level);
    }
    for (int i = 0; i < 71; ++i)
        RotateCycle();
    int level = 0;
    bool stop = false;
    do {
        if (pc::KeyPressed()) stop = true;
        if (!stop && level < 63)
            ++level;
        else if (stop && level > 0)
            --level;
        RotateCycle();
        WaitRetrace();
        uint8_t cyan[3 * kTitleEntries];
        for (int i = 0; i < kTitleEntries; ++i) {
            const auto v = static_cast<uint8_t>(std::min<int>(s.cycle[i], level));
            cyan[3 * i] = 0;
            cyan[3 * i + 1] = v;
            cyan[3 * i + 2] = v;
        }
        pc::LoadDac(kTitleFirst, kTitleEntries, cyan);
        pc::Delay(50);
    } while (!(stop && level == 0));
    for (int level2 = 63; level2 >= 0; --level2) {
        WaitRetrace();
        LoadFrameGreys(level2);
    }
    return TakeKey();
}
