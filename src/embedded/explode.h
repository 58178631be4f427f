// The decoder of imploded streams (ZIP compression method 6).
#pragma once
#include <cstdint>

enum class ExplodeResult : uint8_t {
    Ok,
    BadTree,   // a tree description whose lengths do not add up or cannot be built into a
               // tree (a code that is the prefix of another or equal to it, too many nodes)
    EmptyLink, // the data reached a code that no symbol owns
    Overflow,  // the stream would produce more than the destination holds
    Exhausted, // ExplodeEnd::Capacity only: a symbol needs bits beyond the stream's last byte
               // before the destination is full
};

// Where decoding stops.
enum class ExplodeEnd : uint8_t {
    // After the first symbol that completes with the stream's last byte loaded (8 * (length - 1)
    // bits used): the end test of the program's own blobs, which the compressor makes their last
    // symbol cross into that byte. A symbol that lies wholly in the last byte's bits after that
    // is not decoded.
    LastByte,
    // When the destination is full, whatever bits of the last byte are left; for streams written
    // by compressors that end on the decoded size instead (a ZIP member's uncompressed size).
    Capacity,
};

// Decodes one whole stream. `source` is the first stream byte; the 16-bit flag word lies in the
// two bytes before it (bit 1: 8 KiB window, bit 2: three trees). Never reads outside
// source[-2 .. sourceLength - 1] nor writes outside destination[0 .. capacity - 1]; output goes
// out sequentially from destination[0], and on a failure stops after the last whole literal or
// match that fitted (a match that would not fit is not written at all). `produced` (optional)
// receives the number of bytes written. With ExplodeEnd::Capacity the output is `capacity` bytes
// exactly when the result is Ok; a symbol that would need bits beyond the stream is not written.
// Not reentrant: the trees live in static storage.
ExplodeResult Explode(const uint8_t* source, uint8_t* destination, uint16_t sourceLength, uint32_t capacity,
                      uint32_t* produced = nullptr, ExplodeEnd end = ExplodeEnd::LastByte);
