// The decoder of imploded streams (ZIP compression method 6).
#pragma once
#include <cstdint>

enum class ExplodeResult : uint8_t {
    Ok,
    BadTree,      // a tree description whose lengths do not add up or cannot be built into a
                  // tree (a code that is the prefix of another or equal to it, too many nodes)
    EmptyLink,    // the data reached a code that no symbol owns
    Overflow,     // the stream would produce more than the destination holds
};

// Decodes one whole stream. `source` is the first stream byte; the 16-bit flag word lies in the
// two bytes before it (bit 1: 8 KiB window, bit 2: three trees). Never reads outside
// source[-2 .. sourceLength - 1] nor writes outside destination[0 .. capacity - 1]; output goes
// out sequentially from destination[0], and on a failure stops after the last whole literal or
// match that fitted (a match that would not fit is not written at all). `produced` (optional)
// receives the number of bytes written. Not reentrant: the trees live in static storage.
ExplodeResult Explode(const uint8_t* source, uint8_t* destination, uint16_t sourceLength, uint32_t capacity,
                      uint32_t* produced = nullptr);
