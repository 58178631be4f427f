// The GIF decoder. The archive's files are plain (one image, a global colour table, no
// extensions); what other tools write is read too: extension blocks are skipped, a local colour
// table is the image's palette, and the pixel width is the image data's own minimum code size.
// Damage is met by drawing what came before it and stopping: a code not yet defined, a string
// longer than the stack, a stream that ends without its end code, rows past video memory.
#include "shots/gif.h"

#include <algorithm>

GifState Gif;
Palette PaletteTable{};

namespace {

constexpr uint8_t kExtension = 0x21, kTrailer = 0x3B; // the image separator (0x2C) is not examined
constexpr uint8_t kMaxCodeWidth = 12;

bool NextByte(GifSource& source, uint8_t& byte) {
    if (source.next >= source.have) {
        if (source.ended) return false;
        RefillReadBuffer(source);
        if (source.have == 0) {
            source.ended = true;
            return false;
        }
    }
    byte = source.buffer[source.next++];
    return true;
}

bool NextWord(GifSource& source, uint16_t& word) {
    uint8_t lo = 0, hi = 0;
    if (!NextByte(source, lo) || !NextByte(source, hi)) return false;
    word = static_cast<uint16_t>(lo | (hi << 8));
    return true;
}

// A colour table of 2^(bits + 1) entries into the palette table, 8-bit levels to 6-bit ones.
bool ReadColourTable(GifSource& source, uint8_t bits) {
    const int entries = 1 << (bits + 1);
    for (int i = 0; i < entries * 3; ++i) {
        uint8_t level = 0;
        if (!NextByte(source, level)) return false;
        PaletteTable[static_cast<size_t>(i)] = static_cast<uint8_t>(level >> 2);
    }
    return true;
}

// Data sub-blocks up to their terminator; with `into` set their bytes are gathered.
bool ReadSubBlocks(GifSource& source, bool gather) {
    bool full = false;
    for (;;) {
        uint8_t length = 0;
        if (!NextByte(source, length)) return false;
        if (length == 0) return true;
        for (int i = 0; i < length; ++i) {
            uint8_t byte = 0;
            if (!NextByte(source, byte)) return false;
            if (!gather || full) continue;
            // quirk(gif-data-out-of-memory)
            if (Gif.dataSize == kGifBufferSize) {
                GifDataFull();
                full = true;
                continue;
            }
            Gif.data[Gif.dataSize++] = byte;
        }
    }
}

void SetWidth(uint8_t width) {
    Gif.codeWidth = width;
    Gif.codeLimit = static_cast<uint16_t>(1u << width);
    Gif.codeMask = static_cast<uint16_t>(Gif.codeLimit - 1);
}

void ResetCodes() {
    SetWidth(static_cast<uint8_t>(Gif.codeSize + 1));
    Gif.nextFree = Gif.firstFree;
}

// The next code, least significant bit first; false when the data end first.
bool ReadCode(uint16_t& code) {
    if (uint64_t{Gif.bitPosition} + Gif.codeWidth > uint64_t{Gif.dataSize} * 8) return false;
    uint32_t value = 0;
    const uint32_t byte = Gif.bitPosition >> 3;
    for (uint32_t i = 0; i < 3 && byte + i < Gif.dataSize; ++i)
        value |= uint32_t{Gif.data[byte + i]} << (8 * i);
    code = static_cast<uint16_t>((value >> (Gif.bitPosition & 7)) & Gif.codeMask);
    Gif.bitPosition += Gif.codeWidth;
    return true;
}

// The rows of the four interlace passes: first row and step.
constexpr uint16_t kPassStart[4] = {0, 4, 2, 1};
constexpr uint16_t kPassStep[4] = {8, 8, 4, 2};

void NextRow() {
    if (!Gif.interlaced) {
        ++Gif.rowNumber; // rows below the image are drawn like the others
    } else {
        uint32_t next = uint32_t{Gif.rowNumber} + kPassStep[Gif.pass];
        while (next >= Gif.height) {
            if (++Gif.pass == 4) {
                Gif.done = true; // the last pass is complete
                return;
            }
            next = kPassStart[Gif.pass];
        }
        Gif.rowNumber = static_cast<uint16_t>(next);
    }
    // A row past video memory ends the drawing: quirk(gif-stays-in-buffers).
    if (!PositionRow(Gif.rowNumber)) Gif.done = true;
}

void PutPixel(uint8_t pixel) {
    // Columns beyond the row buffer are dropped: quirk(gif-stays-in-buffers).
    if (Gif.column < kGifRowSize) Gif.row[Gif.column] = pixel;
    if (++Gif.column < Gif.width) return;
    OutputRow(Gif.row, std::min(Gif.width, kGifRowSize));
    Gif.column = 0;
    NextRow();
}

// Pops the stack into the rows, first pixel first.
void PopStack() {
    while (Gif.stackSize > 0 && !Gif.done)
        PutPixel(Gif.stack[--Gif.stackSize]);
    Gif.stackSize = 0;
}

bool Push(uint8_t pixel) {
    // quirk(gif-stays-in-buffers)
    if (Gif.stackSize == kGifStackSize) return false;
    Gif.stack[Gif.stackSize++] = pixel;
    return true;
}

// A clear code: the table and the width start again, and the next code (after any further
// clear codes) is a single pixel, with no entry added for it. False when the stream ends there
// or that code is no pixel.
bool AfterClear() {
    ResetCodes();
    Gif.justCleared = true;
    uint16_t code = 0;
    // Consecutive clear codes are taken as one: quirk(gif-other-writers).
    do {
        if (!ReadCode(code)) return false;
    } while (code == Gif.clearCode);
    if (code > Gif.pixelMask) return false; // the end code, or a string not yet defined
    Gif.oldCode = code;
    Gif.firstPixel = static_cast<uint8_t>(code);
    if (!Push(Gif.firstPixel)) return false;
    PopStack();
    Gif.justCleared = false;
    return true;
}

} // namespace

void ResetGif() {
    const Palette kept = PaletteTable;
    Gif = GifState{};
    PaletteTable = kept;
}

void ResetGifPalette() {
    PaletteTable = Palette{};
}

bool ReadGifHeader(GifSource& source, uint8_t* data) {
    Gif.data = data;
    Gif.dataSize = 0;
    if (!NextWord(source, Gif.screenWidth) || !NextWord(source, Gif.screenHeight) ||
        !NextByte(source, Gif.screenFlags) || !NextByte(source, Gif.background) ||
        !NextByte(source, Gif.aspect))
        return false;
    if ((Gif.screenFlags & 0x80) != 0 && !ReadColourTable(source, Gif.screenFlags & 7)) return false;
    // Extensions are skipped; the trailer before any image means there is none. Any other byte
    // stands where the image separator belongs and is taken for it. quirk(gif-other-writers)
    for (;;) {
        uint8_t block = 0;
        if (!NextByte(source, block) || block == kTrailer) return false;
        if (block != kExtension) break;
        uint8_t label = 0;
        if (!NextByte(source, label) || !ReadSubBlocks(source, false)) return false;
    }
    if (!NextWord(source, Gif.left) || !NextWord(source, Gif.top) || !NextWord(source, Gif.width) ||
        !NextWord(source, Gif.height) || !NextByte(source, Gif.imageFlags))
        return false;
    Gif.interlaced = (Gif.imageFlags & 0x40) != 0;
    // A local colour table is the image's palette: quirk(gif-other-writers).
    if ((Gif.imageFlags & 0x80) != 0 && !ReadColourTable(source, Gif.imageFlags & 7)) return false;
    if (!NextByte(source, Gif.codeSize)) return false;
    Gif.hasImage = true;
    // A truncated file ends the data where it ends.
    ReadSubBlocks(source, true);
    return true;
}

namespace {

void DecodeCodes() {
    // Minimum code sizes outside 1..8 are no GIF's: 12-bit codes could not hold their strings.
    // quirk(gif-stays-in-buffers)
    if (!Gif.hasImage || Gif.codeSize < 1 || Gif.codeSize > 8 || Gif.width == 0 || Gif.height == 0) return;
    Gif.clearCode = static_cast<uint16_t>(1u << Gif.codeSize);
    Gif.endCode = static_cast<uint16_t>(Gif.clearCode + 1);
    Gif.firstFree = static_cast<uint16_t>(Gif.clearCode + 2);
    Gif.pixelMask = static_cast<uint16_t>(Gif.clearCode - 1);
    ResetCodes();
    Gif.rowNumber = 0;
    Gif.column = 0;
    Gif.pass = 0;
    Gif.done = !PositionRow(0);
    // A stream that does not begin with a clear code builds on its first code:
    // quirk(gif-other-writers).
    bool started = false; // an old code exists to build on

    uint16_t code = 0;
    while (!Gif.done && ReadCode(code)) {
        if (code == Gif.endCode) return;
        if (code == Gif.clearCode) {
            if (!AfterClear()) return;
            started = true;
            continue;
        }
        const uint16_t incoming = code;
        // quirk(gif-stays-in-buffers)
        if (code > Gif.nextFree || (code == Gif.nextFree && !started)) return; // not (yet) defined
        if (code == Gif.nextFree) {
            // The string of the old code followed by its own first pixel.
            if (!Push(Gif.firstPixel)) return;
            code = Gif.oldCode;
        }
        while (code > Gif.pixelMask) {
            // Every entry's prefix is below the entry; the stack bounds the walk anyway.
            if (!Push(Gif.suffix[code])) return;
            code = Gif.prefix[code];
        }
        Gif.firstPixel = static_cast<uint8_t>(code & Gif.pixelMask);
        if (!Push(Gif.firstPixel)) return;
        PopStack();
        if (started && Gif.nextFree < kGifCodes) {
            Gif.prefix[Gif.nextFree] = Gif.oldCode;
            Gif.suffix[Gif.nextFree] = Gif.firstPixel;
            ++Gif.nextFree;
        }
        Gif.oldCode = incoming;
        started = true;
        if (Gif.nextFree >= Gif.codeLimit && Gif.codeWidth < kMaxCodeWidth)
            SetWidth(static_cast<uint8_t>(Gif.codeWidth + 1));
    }
}

} // namespace

void DecodeGif() {
    DecodeCodes();
    // Data that end inside a row (damaged, or fewer pixels than the image has) still show the
    // pixels of that row they reached. quirk(gif-stays-in-buffers)
    if (!Gif.done && Gif.column > 0) OutputRow(Gif.row, std::min(Gif.column, kGifRowSize));
}
