// Video modes, pixel operations and palettes of the 360x480 interface layout.
//
// Video memory is addressed linearly: pixel (x, y) of page 0 is byte y * width + x from the
// base, width being the virtual width recorded by SetTweakedMode; page k starts at
// k * pageSize * 4 (the four planes of a page side by side). Pixels outside the recorded page
// are never written, so no drawing can run past the adapter's memory.
#include "screen/video.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/display.h"
#include "platform/huewheels.h"
#include "platform/textruns.h"
#include "screen/pixels.h"

ModeState TheModeState;
const uint8_t* FontBlock = nullptr;
void (*PaletteLoadWatch)(const Palette&) = nullptr;

void ResetVideo() {
    TheModeState = ModeState{};
    PaletteLoadWatch = nullptr;
}

namespace {

struct Layout {
    uint16_t width, height;       // displayed size
    uint8_t pages;                // most pages of the displayed size
    uint16_t maxWidth, maxHeight; // largest virtual size
};

// The eight unchained 256-colour layouts; the program itself uses layout 7 only.
constexpr Layout kLayouts[8] = {
    {320, 200, 4, 1302, 816}, // 0
    {320, 400, 2, 648, 816},  // 1
    {360, 200, 3, 1302, 728}, // 2
    {360, 400, 1, 648, 816},  // 3
    {320, 240, 3, 1088, 818}, // 4
    {320, 480, 1, 540, 818},  // 5
    {360, 240, 3, 1092, 728}, // 6
    {360, 480, 1, 544, 728},  // 7
};

uint8_t* Page0() {
    return pc::VideoMemory() + TheModeState.base + TheModeState.pageStart[0];
}

// Pixels off the page are dropped: quirk(drawing-clipped).
bool InPage(int x, int y) {
    return x >= 0 && y >= 0 && x < TheModeState.width && y < TheModeState.height;
}

// The horizontal span x1..x2 (x1 <= x2) of row y (a row of the page), clipped to the page.
// quirk(drawing-clipped)
void Span(int x1, int x2, int y, uint8_t colour) {
    x1 = std::max(x1, 0);
    x2 = std::min(x2, TheModeState.width - 1);
    if (x1 > x2) return;
    std::memset(Page0() + static_cast<uint32_t>(y) * TheModeState.width + x1, colour,
                static_cast<size_t>(x2 - x1) + 1);
}

void LoadWholePalette(const Palette& palette) {
    pc::LoadDac(0, 256, palette.data());
    if (PaletteLoadWatch) PaletteLoadWatch(palette);
}

Palette BuildInterfacePalette() {
    Palette p{};
    auto set = [&p](int index, int r, int g, int b) {
        p[index * 3] = static_cast<uint8_t>(r);
        p[index * 3 + 1] = static_cast<uint8_t>(g);
        p[index * 3 + 2] = static_cast<uint8_t>(b);
    };
    for (int k = 0; k < 16; ++k) {
        set(1 + k, 0, 63 - 4 * k, 0);
        set(17 + k, 0, 0, 63 - 4 * k);
        set(33 + k, 63 - 4 * k, 0, 0);
        set(49 + k, 63 - 4 * k, 63 - 4 * k, 63 - 4 * k);
    }
    set(65, 63, 63, 63);
    set(66, 48, 48, 48);
    set(67, 33, 33, 33);
    for (int k = 0; k < 32; ++k)
        set(68 + k, 2 * k, 0, 0);
    set(101, 45, 58, 63);
    set(102, 45, 54, 63);
    set(103, 45, 49, 63);

    // 104..247: the adapter's default hue wheels in their own entries, the last six of its nine
    // (the darker two intensities).
    for (int w = 3; w < pc::kHueWheelCount; ++w)
        for (int s = 0; s < pc::kHueWheelSteps; ++s)
            set(pc::kFirstHueWheelEntry + pc::kHueWheelSteps * w + s, pc::HueWheelLevel(w, s, 0),
                pc::HueWheelLevel(w, s, 1), pc::HueWheelLevel(w, s, 2));
    // 248..255 stay black.
    return p;
}

} // namespace

void PlotPixel(int x, int y, uint8_t colour) {
    if (!InPage(x, y)) return;
    Page0()[static_cast<uint32_t>(y) * TheModeState.width + static_cast<uint32_t>(x)] = colour;
}

void SetVideoMode(uint8_t mode) {
    if (mode == kModeInterface)
        SetTweakedMode(kInterfaceLayout, kInterfaceWidth, kInterfaceHeight, kInterfacePages);
    else
        pc::BiosSetMode(mode);
}

bool SetTweakedMode(uint8_t layout, uint16_t width, uint16_t height, uint8_t pages) {
    if (layout >= 8) return false;
    const Layout& l = kLayouts[layout];
    width = static_cast<uint16_t>(width & ~7u);
    if (pages == 0 || pages > l.pages) return false;
    if (width < l.width || width > l.maxWidth) return false;
    if (height < l.height || height > l.maxHeight) return false;
    if (static_cast<uint32_t>(width / 4) * height * pages > 0xFFFF) return false;

    // Mode 0x13 first: the unchained layout is built on it (and it loads the default colours).
    pc::BiosSetMode(0x13);

    ModeState s;
    s.width = width;
    s.height = height;
    s.bytesPerLine = static_cast<uint16_t>(width / 4);
    s.pageSize = static_cast<uint16_t>(s.bytesPerLine * height);
    s.pages = pages;
    for (uint8_t k = 0; k < pages; ++k)
        s.pageStart[k] = static_cast<uint32_t>(k) * s.pageSize * 4;
    s.base = 0;
    TheModeState = s;

    const uint8_t refresh = (l.height == 240 || l.height == 480) ? 60 : 70;
    pc::SetPlanarLayout(l.width, l.height, width, refresh);
    std::memset(pc::VideoMemory(), 0, pc::kVideoMemorySize);
    pc::MarkDirty();
    return true;
}

void ClearScreen(uint8_t colour) {
    const uint32_t bytes = static_cast<uint32_t>(TheModeState.pageSize) * 4;
    if (bytes == 0) return;
    std::memset(Page0(), colour, bytes);
    pc::MarkDirty();
    pc::DropTextRuns();
}

void PutPixel(int16_t x, int16_t y, uint8_t colour) {
    PlotPixel(x, y, colour);
    pc::MarkDirty();
}

uint8_t GetPixel(int16_t x, int16_t y) {
    if (!InPage(x, y)) return 0;
    return Page0()[static_cast<uint32_t>(y) * TheModeState.width + static_cast<uint32_t>(x)];
}

void FillBlock(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t colour) {
    const int left = std::min(x1, x2), right = std::max(x1, x2);
    // Rows off the page are dropped: quirk(drawing-clipped).
    const int top = std::max<int>(std::min(y1, y2), 0);
    const int bottom = std::min<int>(std::max(y1, y2), TheModeState.height - 1);
    for (int y = top; y <= bottom; ++y)
        Span(left, right, y, colour);
    pc::MarkDirty();
    if (top <= bottom) pc::CoverTextRuns(left, top, right, bottom);
}

void DrawLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t colour) {
    if (y1 == y2 || x1 == x2) {
        FillBlock(x1, y1, x2, y2, colour);
        return;
    }
    // Bresenham for the rest, both end points included.
    int x = x1, y = y1;
    const int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
    const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        PlotPixel(x, y, colour);
        if (x == x2 && y == y2) break;
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
    pc::MarkDirty();
}

void WaitRetrace() {
    pc::WaitRetrace();
}

void SetPalette(const Palette& palette) {
    WaitRetrace();
    LoadWholePalette(palette);
}

void GetPalette(Palette& palette) {
    pc::ReadDac(0, 256, palette.data());
}

void FadeOut() {
    Palette p;
    GetPalette(p);
    for (int step = 0; step < 64; ++step) {
        for (uint8_t& level : p)
            if (level != 0) --level;
        SetPalette(p);
    }
}

void FadeIn(const Palette& palette) {
    // Step i (0..63) shows every level capped at i: black first, the full palette at the last.
    Palette p{};
    for (int step = 0; step < 64; ++step) {
        SetPalette(p);
        for (size_t j = 0; j < p.size(); ++j)
            if (p[j] < palette[j]) ++p[j];
    }
}

const Palette& InterfacePalette() {
    static const Palette palette = BuildInterfacePalette();
    return palette;
}
