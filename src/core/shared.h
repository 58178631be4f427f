// The process-wide state that every subsystem of the magazine shares: the reader's options,
// the flags set at start-up, the heap mark, the shared record buffer; and the block copy and fill.
#pragma once
#include "core/pstring.h"
#include "core/record.h"
#include "platform/heap.h"
#include <cstdint>

// The reader's options; not stored between runs.
struct Settings {
    uint8_t musicOn = 0;          // 0 off, 1 on
    uint8_t musicVolume = 255;    // 0..255
    uint8_t textColour = 4;       // 1 green, 2 blue, 3 red, 4 white
    uint8_t sortType = 1;         // 1 by group, 2 by game type
    uint8_t reviewBackground = 1; // 0 off, 1 on
    uint8_t menuBackground = 1;   // 0 off, 1 on
};

struct SharedState {
    Settings settings;
    uint8_t CpuClass = 0;
    uint8_t MousePresent = 0;
    uint8_t ScreenShotsAvailable = 0;
    pc::HeapMarker HeapMark = 0;
};

extern SharedState Shared;
// The last index record read; the viewer, the extraction and the screen shots read it.
extern ReleaseRecord RecordBuffer;

// Start values again (tests).
void ResetShared();

// The "Off"/"On" table, shared by the start-up screen and the options screen.
extern const PString<3> OnOffNames[2];

// Forward copy and fill, four bytes a step with CpuClass 4, two otherwise.
void BlockCopy(const void* source, void* destination, uint16_t count);
void BlockFill(void* destination, uint16_t count, uint8_t value);
