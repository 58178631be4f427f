// The video adapter: BIOS and VESA mode sets, the colour table and the refresh.
#include "platform/display.h"

#include <cstring>

#include "platform/backend.h"
#include "platform/huewheels.h"
#include "platform/machine.h"
#include "platform/present.h"
#include "platform/textruns.h"

namespace pc {

namespace {

// The adapter's default 256-colour table: the 16 CGA colours, 16 greys, nine hue wheels of 24
// entries (three saturations at each of three intensities, platform/huewheels.h) and eight blacks.
void DefaultGraphicsDac(uint8_t* dac) {
    constexpr uint8_t kCga[16][3] = {
        {0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},  {42, 0, 0},   {42, 0, 42},
        {42, 21, 0},  {42, 42, 42}, {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
        {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63},
    };
    constexpr uint8_t kGreys[16] = {0, 5, 8, 11, 14, 17, 20, 24, 28, 32, 36, 40, 45, 50, 56, 63};
    std::memset(dac, 0, 768);
    for (int i = 0; i < 16; ++i)
        std::memcpy(dac + 3 * i, kCga[i], 3);
    for (int i = 0; i < 16; ++i)
        std::memset(dac + 3 * (16 + i), kGreys[i], 3);
    for (int w = 0; w < kHueWheelCount; ++w)
        for (int s = 0; s < kHueWheelSteps; ++s)
            for (int c = 0; c < 3; ++c)
                dac[3 * (kFirstHueWheelEntry + kHueWheelSteps * w + s) + c] = HueWheelLevel(w, s, c);
}

// Text mode: the graphics table with its first 64 entries replaced by the EGA-compatible
// colours (two bits a component, 42 for the primary bit and 21 for the secondary one), which
// the attribute controller's default mapping picks the 16 text colours from.
void DefaultTextDac(uint8_t* dac) {
    DefaultGraphicsDac(dac);
    for (int i = 0; i < 64; ++i) {
        dac[3 * i + 0] = static_cast<uint8_t>(((i >> 2) & 1) * 42 + ((i >> 5) & 1) * 21);
        dac[3 * i + 1] = static_cast<uint8_t>(((i >> 1) & 1) * 42 + ((i >> 4) & 1) * 21);
        dac[3 * i + 2] = static_cast<uint8_t>((i & 1) * 42 + ((i >> 3) & 1) * 21);
    }
}

void SetGraphics(uint16_t width, uint16_t height, uint16_t stride, uint8_t hz, uint8_t bios) {
    DisplayState& d = TheMachine().display;
    d.kind = DisplayKind::Graphics;
    d.width = width;
    d.height = height;
    d.stride = stride;
    d.refreshHz = hz;
    d.biosMode = bios;
    MarkDirty();
}

} // namespace

const uint8_t kTextColourToDac[16] = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};

uint8_t* VideoMemory() {
    return TheMachine().video.data();
}

uint8_t* TextMemory() {
    return TheMachine().text.data();
}

const DisplayState& Display() {
    return TheMachine().display;
}

void BiosSetMode(uint8_t mode) {
    Machine& m = TheMachine();
    if (mode == 3) {
        m.display = DisplayState{};
        for (size_t i = 0; i < m.text.size(); i += 2) {
            m.text[i] = 0x20;
            m.text[i + 1] = 0x07;
        }
        m.cursorColumn = 0;
        m.cursorRow = 0;
        DefaultTextDac(m.dac.data());
        MarkDirty();
        TextModeChanged();
    } else if (mode == 0x13) {
        std::memset(m.video.data(), 0, 64000);
        DefaultGraphicsDac(m.dac.data());
        SetGraphics(320, 200, 320, 70, 0x13);
        TextModeChanged();
    }
    // Other modes are not offered by this adapter: nothing changes.
}

void SetPlanarLayout(uint16_t width, uint16_t height, uint16_t stride, uint8_t refreshHz) {
    SetGraphics(width, height, stride, refreshHz, 0xFF);
    TextModeChanged();
}

bool VesaPresent() {
    return TheMachine().vesaPresent;
}

void VesaSetMode(uint16_t mode) {
    Machine& m = TheMachine();
    if (!m.vesaPresent || mode != 0x100) return;
    std::memset(m.video.data(), 0, 640 * 400);
    DefaultGraphicsDac(m.dac.data());
    SetGraphics(640, 400, 640, 70, 0);
    m.vesaWindow = 0;
    TextModeChanged();
}

void VesaSetWindow(uint16_t position) {
    Machine& m = TheMachine();
    if (!m.vesaPresent) return;
    m.vesaWindow = position;
}

uint16_t VesaWindowPosition() {
    return TheMachine().vesaWindow;
}

uint8_t* VesaWindow() {
    Machine& m = TheMachine();
    const uint64_t start = uint64_t{m.vesaWindow} * kVesaWindowSize;
    return start + kVesaWindowSize <= m.video.size() ? m.video.data() + start : nullptr;
}

void SetCursorShape(uint8_t start, uint8_t end) {
    TheMachine().cursorStart = start;
    TheMachine().cursorEnd = end;
}

void LoadDac(uint8_t first, uint16_t count, const uint8_t* rgb) {
    Machine& m = TheMachine();
    // The colour table's index advances after each entry and wraps at 256, as on the adapter.
    for (uint32_t i = 0; i < count; ++i)
        for (uint32_t c = 0; c < 3; ++c)
            m.dac[3u * ((first + i) & 0xFF) + c] = rgb[3 * i + c] & 0x3F;
    MarkDirty();
}

void ReadDac(uint8_t first, uint16_t count, uint8_t* rgb) {
    const Machine& m = TheMachine();
    for (uint32_t i = 0; i < count; ++i)
        for (uint32_t c = 0; c < 3; ++c)
            rgb[3 * i + c] = m.dac[3u * ((first + i) & 0xFF) + c];
}

// The retrace is the start of the next refresh: quirk(retrace-is-refresh).
void WaitRetrace() {
    CheckCloseRequest();
    backend::WaitRefresh();
}

void MarkDirty() {
    ++TheMachine().dirtySerial;
}

} // namespace pc
