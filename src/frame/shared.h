// Types and process-wide state that every subsystem of the magazine shares.
#pragma once
#include <cstdint>
#include <cstring>
#include <string_view>
#include "platform/heap.h"

// A length-prefixed byte string of capacity N (N + 1 bytes: length, then N bytes of which
// only `len` count). Longer values are cut. Characters are code page 437 bytes.
template <unsigned N> struct PString {
    static_assert(N <= 255);
    uint8_t len = 0;
    uint8_t data[N] = {};

    void Assign(std::string_view s) {
        len = static_cast<uint8_t>(s.size() < N ? s.size() : N);
        if (len) std::memcpy(data, s.data(), len);
    }
    std::string_view View() const { return {reinterpret_cast<const char*>(data), len}; }
    void Clear() { len = 0; }
    bool Empty() const { return len == 0; }
};

// A PString from a constant, for tables.
template <unsigned N> constexpr PString<N> MakePString(std::string_view s) {
    PString<N> p;
    p.len = static_cast<uint8_t>(s.size() < N ? s.size() : N);
    for (unsigned i = 0; i < p.len; ++i)
        p.data[i] = static_cast<uint8_t>(s[i]);
    return p;
}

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
// Start values again (tests).
void ResetShared();

// The "Off"/"On" table, shared by the start-up screen and the options screen.
extern const PString<3> OnOffNames[2];

// Forward copy and fill, four bytes a step with CpuClass 4, two otherwise.
void BlockCopy(const void* source, void* destination, uint16_t count);
void BlockFill(void* destination, uint16_t count, uint8_t value);
