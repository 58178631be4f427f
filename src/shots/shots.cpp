// The screen-shot viewer: the archive read in 64,000-byte chunks into a heap buffer, the image's
// data gathered into a second one, the mode chosen by the image's size, the picture drawn under
// a black palette and shown at once.
#include "shots/shots.h"

#include <string>

#include "core/consoleline.h"
#include "core/shared.h"
#include "embedded/shotoffsets.h"
#include "platform/display.h"
#include "platform/dosfile.h"
#include "platform/halt.h"
#include "platform/heap.h"
#include "platform/textruns.h"
#include "screen/backdrop.h"
#include "screen/pointer.h"
#include "screen/text.h"
#include "screen/video.h"
#include "shots/gif.h"
#include "shots/vesa.h"

namespace {

[[noreturn]] void OutOfMemory() {
    SetTextMode();
    WriteConsoleLine("Out of MEMORY");
    pc::Halt(0);
}

void* TakeBuffer() {
    if (pc::HeapMaxAvail() < kGifBufferSize) OutOfMemory();
    return pc::HeapGet(kGifBufferSize, PC_HERE);
}

// The offset of shot n, or one no archive reaches for numbers outside the table.
uint32_t OffsetOf(uint8_t number) {
    return number >= 1 && number <= kScreenShotCount ? ScreenShotOffsets[number] : 0xFFFFFFFFu;
}

} // namespace

void RefillReadBuffer(GifSource& source) {
    pc::DosFile f{source.file};
    uint32_t got = 0;
    // A read error counts as the end: whatever was read is decoded.
    if (pc::FileRead(f, source.buffer, kGifBufferSize, got) != pc::kDosOk) got = 0;
    source.have = got;
    source.next = 0;
}

void GifDataFull() {
    // A further data buffer: the read buffer and the data buffer are still held, so a heap of
    // the program's size has none, and the program stops. quirk(gif-data-out-of-memory)
    if (pc::HeapMaxAvail() < kGifBufferSize) OutOfMemory();
}

namespace {

// The shot on the screen, described to the platform: the whole frame of the mode it set.
void DescribeShot(std::string_view description) {
    const pc::DisplayState& d = pc::Display();
    if (d.kind == pc::DisplayKind::Graphics)
        pc::DescribePicture(description, 0, 0, d.width - 1, d.height - 1);
}

} // namespace

uint16_t ShowScreenShot(std::string_view name, uint32_t offset) {
    ResetGif();
    auto* data = static_cast<uint8_t*>(TakeBuffer());
    auto* read = static_cast<uint8_t*>(TakeBuffer());
    auto giveBack = [&](bool readToo) {
        if (readToo) pc::HeapFree(read, kGifBufferSize);
        pc::HeapFree(data, kGifBufferSize);
    };

    const std::string path(name);
    pc::DosFile f;
    const uint16_t opened = pc::FileOpen(path.c_str(), pc::OpenMode::Read, f);
    if (opened != pc::kDosOk) {
        giveBack(true);
        return opened;
    }
    if (pc::FileSeek(f, offset) != pc::kDosOk) {
        pc::FileClose(f);
        giveBack(true);
        return 0;
    }
    GifSource source;
    source.file = f.handle;
    source.buffer = read;
    RefillReadBuffer(source);
    if (source.have < 6 || read[0] != 'G' || read[1] != 'I' || read[2] != 'F') {
        pc::FileClose(f);
        giveBack(true);
        return 0;
    }
    source.next = 6;
    const bool image = ReadGifHeader(source, data);
    pc::HeapFree(read, kGifBufferSize);

    if (Gif.width > 320 || Gif.height > 200) {
        if (VesaDetected == 0) {
            SetTextMode();
            WriteConsoleLine("If you have a SVGA monitor, please install your VESA driver");
            WriteConsoleLine("The VESA driver is required to view high resolution screen shots");
            giveBack(false);
            pc::FileClose(f);
            return 0;
        }
        SetVesaMode();
    } else {
        SetVgaMode();
    }
    BlackPalette();
    if (image) DecodeGif();
    LoadPalette(PaletteTable);
    giveBack(false);
    pc::FileClose(f);
    return 0;
}

void ShowScreenShotByNumber(uint8_t number, std::string_view description) {
    if (Shared.ScreenShotsAvailable == 0) return;
    HidePointer();
    ShowScreenShot(kArchiveFileName, OffsetOf(number));
    DescribeShot(description);
    WaitKeyOrClick();
    SetVideoMode(kModeInterface);
    ShowScreen(kScreenInterface);
    ShowPointer();
}

void ShowReleaseScreenShots() {
    const uint8_t first = RecordBuffer.firstShot;
    const uint8_t count = RecordBuffer.shotCount;
    for (unsigned n = first; n < unsigned{first} + count; ++n) {
        HidePointer();
        ClearScreen(0);
        ShowScreenShot(kArchiveFileName, OffsetOf(static_cast<uint8_t>(n)));
        DescribeShot(VisibleUtf8(FieldText(RecordBuffer.title)) + ", screen shot " +
                     std::to_string(n - first + 1) + " of " + std::to_string(count));
        WaitKeyOrClick();
        SetVideoMode(kModeInterface);
    }
    ShowPointer();
}

void ResetShots() {
    ResetGif();
    ResetGifPalette();
    ResetShotDisplay();
    VesaDetected = 0;
}
