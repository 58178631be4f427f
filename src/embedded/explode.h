// The decoder of imploded streams (ZIP compression method 6).
#pragma once
#include <cstdint>

enum class ExplodeResult : uint8_t {
    Ok,
    BadTree,      // a tree description whose lengths do not add up or do not form a prefix code
    EmptyLink,    // the data reached a code that no symbol owns
    Overflow,     // the stream would produce more than the destination holds
};

// Decodes one whole stream. `source` is the first stream byte; the 16-bit flag word lies in the
// two bytes before it (bit 1: 8 KiB window, bit 2: three trees). Never reads outside
// source[-2 .. sourceLength - 1] nor writes outside destination[0 .. capacity - 1].
// `produced` (optional) receives the number of bytes written.
ExplodeResult Explode(const uint8_t* source, uint8_t* destination, uint16_t sourceLength, uint32_t capacity,
                      uint32_t* produced = nullptr);
