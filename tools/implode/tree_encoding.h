// The compact form of a tree's code lengths at the head of an imploded stream: runs of
// neighbouring symbols with one length, each run one byte (the run's length less one in the high
// nibble, the code length less one in the low nibble, so at most 16 symbols a byte), preceded in
// the stream by the entry count less one. Header only and free of the compressor, so that the
// tests that hand-build streams write their trees with the same encoder.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace implode {

// The entries for code lengths of 1..16 bits, symbol 0 first; the entry count is the size.
inline std::vector<uint8_t> TreeDescription(const std::vector<uint8_t>& lengths) {
    std::vector<uint8_t> entries;
    for (size_t i = 0; i < lengths.size();) {
        size_t j = i;
        while (j < lengths.size() && j - i < 16 && lengths[j] == lengths[i])
            ++j;
        entries.push_back(static_cast<uint8_t>(((j - i - 1) << 4) | (lengths[i] - 1u)));
        i = j;
    }
    return entries;
}

} // namespace implode
