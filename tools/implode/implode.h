// The compressor for ZIP compression method 6 ("imploding"): LZ77 over a 4 or 8 KiB window,
// with Shannon-Fano coded match lengths, distances and (with three trees) literals, laid out
// exactly as the program's Explode reads it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace implode {

struct Options {
    bool largeWindow = false; // 8 KiB window, 7 raw low distance bits (flag bit 1)
    bool literalTree = false; // literals through a third tree, matches from 3 bytes (flag bit 2)
    int passes = 4;           // parsing rounds at most, each priced with the codes of the one before
};

inline uint16_t FlagWord(const Options& o) {
    return static_cast<uint16_t>((o.largeWindow ? 2 : 0) | (o.literalTree ? 4 : 0));
}

// What a stream holds, for reports.
struct Stats {
    size_t treeBytes = 0; // the compressed tree descriptions
    size_t literals = 0;
    size_t matches = 0;
    size_t streamBytes = 0;
    // How the end was made to suit the decoder's end test: 0 the cheapest parse already did,
    // 1 the last stretch was parsed again, 2 the last literal's code was lengthened.
    unsigned endAdjustment = 0;
};

// The stream (without the flag word) for `size` bytes of `data`; size must be at least 1.
// The last symbol crosses into the last stream byte, so the decoder's end test stops right
// after it; the bits left in that byte, if any, are one set bit followed by clear bits.
std::vector<uint8_t> Implode(const uint8_t* data, size_t size, const Options& options,
                             Stats* stats = nullptr);

// The flag word, little-endian, followed by the stream.
std::vector<uint8_t> ImplodeBlob(const uint8_t* data, size_t size, const Options& options);

// Code lengths of 1..maxLength bits for every symbol (counts of 0 included) forming a complete
// prefix code under the decoder's code assignment, with the smallest total of count * length.
std::vector<uint8_t> CodeLengths(const std::vector<uint32_t>& counts, unsigned maxLength = 16);

// The codes the decoder assigns: pairs sorted by length then symbol, from the longest down,
// Code += Increment, Increment = 1 << (16 - length) on a length change, the code is the top
// `length` bits. Returns each symbol's code (right-aligned).
std::vector<uint16_t> AssignCodes(const std::vector<uint8_t>& lengths);

// True when the codes of AssignCodes for these lengths form a prefix code (no code is a prefix
// of another), built as the decoder builds its tree.
bool IsPrefixCode(const std::vector<uint8_t>& lengths);

} // namespace implode
