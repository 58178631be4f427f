// One input of the Explode fuzz target, also replayed by the tests: a blob, that is the flag
// word followed by the stream. The flag word's high byte, which the decoder ignores, chooses
// the destination's capacity: 0 gives 65535 bytes, n gives n * 97. Source and destination are
// separate heap blocks of exactly their sizes, so AddressSanitizer sees any access outside.
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "embedded/explode.h"
#include "reference_explode.h"

// An empty string, or what went wrong.
inline std::string ExplodeOneInput(const uint8_t* data, size_t size) {
    if (size < 3) return {};
    const size_t length = std::min<size_t>(size - 2, 65535);
    std::unique_ptr<uint8_t[]> blob(new uint8_t[length + 2]);
    std::memcpy(blob.get(), data, length + 2);
    const uint32_t capacity = data[1] == 0 ? 65535u : data[1] * 97u;
    std::unique_ptr<uint8_t[]> destination(new uint8_t[capacity]);
    uint32_t produced = 0;
    const ExplodeResult result =
        Explode(blob.get() + 2, destination.get(), static_cast<uint16_t>(length), capacity, &produced);
    if (produced > capacity) return "produced more than the capacity";

    std::unique_ptr<uint8_t[]> again(new uint8_t[capacity]);
    const reference::Result r =
        reference::Explode(blob.get() + 2, again.get(), static_cast<uint16_t>(length), capacity);
    if (r.result != result)
        return "result " + std::to_string(int(result)) + ", reference " + std::to_string(int(r.result));
    if (r.produced != produced)
        return "produced " + std::to_string(produced) + ", reference " + std::to_string(r.produced);
    if (std::memcmp(destination.get(), again.get(), produced) != 0) return "bytes differ from the reference";
    return {};
}
