// The screen shots' display over the adapter: mode 13h, VESA mode 100h and its bank window,
// and the colour registers.
#include "shots/vesa.h"

#include <algorithm>

#include "platform/display.h"
#include "shots/gif.h"

ShotDisplayState ShotDisplay;
uint8_t VesaDetected = 0;
void (*RowOutputWatch)(uint16_t) = nullptr;

namespace {

constexpr uint16_t kVesaMode640x400 = 0x100;
constexpr uint32_t kWindowSize = pc::kVesaWindowSize;

// The window the rows are written through: in the VGA mode the first 64 KiB of video memory
// (segment A000), in the VESA mode what window A shows.
uint8_t* Window() {
    return ShotDisplay.vesaMode ? pc::VesaWindow() : pc::VideoMemory();
}

void MoveWindow(uint16_t bank) {
    ShotDisplay.currentBank = bank;
    if (ShotDisplay.vesaMode) pc::VesaSetWindow(bank);
}

} // namespace

void ResetShotDisplay() {
    ShotDisplay = ShotDisplayState{};
    RowOutputWatch = nullptr;
}

void DetectVesa() {
    VesaDetected = pc::VesaPresent() ? 1 : 0;
}

void SetVgaMode() {
    pc::BiosSetMode(0x13);
    ShotDisplay = ShotDisplayState{};
    ShotDisplay.lineWidth = 320;
}

void SetVesaMode() {
    pc::VesaSetMode(kVesaMode640x400);
    pc::VesaSetWindow(0);
    ShotDisplay = ShotDisplayState{};
    ShotDisplay.lineWidth = 640;
    ShotDisplay.vesaMode = true;
}

void SetTextMode() {
    pc::BiosSetMode(3);
    ShotDisplay = ShotDisplayState{};
}

bool PositionRow(uint16_t row) {
    const uint32_t at = uint32_t{row} * ShotDisplay.lineWidth;
    ShotDisplay.rowStart = static_cast<uint16_t>(at & 0xFFFF);
    const auto bank = static_cast<uint16_t>(at >> 16);
    // In the VGA mode only bank 0 exists behind the window: a row past it is past the memory.
    // quirk(gif-stays-in-buffers)
    ShotDisplay.beyondMemory = !ShotDisplay.vesaMode && bank != 0;
    if (bank != ShotDisplay.currentBank && ShotDisplay.vesaMode) MoveWindow(bank);
    return !ShotDisplay.beyondMemory && Window() != nullptr;
}

void OutputRow(const uint8_t* pixels, uint16_t width) {
    if (RowOutputWatch != nullptr) RowOutputWatch(++ShotDisplay.rowsOutput);
    uint32_t offset = ShotDisplay.rowStart;
    uint16_t done = 0;
    while (done < width && !ShotDisplay.beyondMemory) {
        uint8_t* window = Window();
        // quirk(gif-stays-in-buffers)
        if (window == nullptr) return; // a bank past video memory shows nothing
        const auto n = static_cast<uint16_t>(std::min<uint32_t>(width - done, kWindowSize - offset));
        std::copy(pixels + done, pixels + done + n, window + offset);
        done = static_cast<uint16_t>(done + n);
        offset += n;
        if (offset == kWindowSize && done < width) {
            // The row goes on in the next bank.
            if (!ShotDisplay.vesaMode) {
                ShotDisplay.beyondMemory = true;
                return;
            }
            MoveWindow(static_cast<uint16_t>(ShotDisplay.currentBank + 1));
            offset = 0;
        }
    }
}

void BlackPalette() {
    const Palette black{};
    pc::LoadDac(0, 256, black.data());
}

void LoadPalette(const Palette& palette) {
    pc::LoadDac(0, 256, palette.data());
}
