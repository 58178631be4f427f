// A stream that ends as some other compressors end theirs: its last symbol lies wholly in the
// bits of the last byte that follow the symbol during which that byte is loaded, so the
// decoder's end test stops one symbol early and only decoding to the size gets it. Made with
// the project's compressor: the stream of all but the last byte (three trees, as the index
// has), then the last byte as one more literal through that stream's own literal tree, written
// where the closing set bit was.
#pragma once
#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "implode.h"
#include "reference_explode.h"

namespace late {

struct Blob {
    std::vector<uint8_t> blob;    // the flag word 0x0004, then the stream
    std::vector<uint8_t> decoded; // everything the stream holds, the late literal included
};

// The first prefix of `text` (from `from` bytes) whose stream has room for its last byte in the
// spare bits; nullopt when none has.
inline std::optional<Blob> Make(const std::vector<uint8_t>& text, size_t from) {
    implode::Options options;
    options.literalTree = true;
    for (size_t n = from; n < text.size(); ++n) {
        const uint8_t last = text[n];
        std::vector<uint8_t> blob = implode::ImplodeBlob(text.data(), n, options);
        const uint16_t length = static_cast<uint16_t>(blob.size() - 2);
        std::vector<uint8_t> scratch(n);
        const reference::Result r =
            reference::Explode(blob.data() + 2, scratch.data(), length, static_cast<uint32_t>(n));
        if (r.result != ExplodeResult::Ok || r.produced != n) return std::nullopt;
        // The literal tree comes first and starts on a byte: its entry count less one, then
        // one byte a run of lengths.
        std::vector<uint8_t> lengths;
        for (unsigned e = 0; e <= blob[2]; ++e) {
            const uint8_t entry = blob[3 + e];
            lengths.insert(lengths.end(), (entry >> 4) + 1u, static_cast<uint8_t>((entry & 15) + 1));
        }
        const unsigned codeLength = lengths[last];
        const uint64_t spare = 8ull * length - r.bitsUsed;
        if (1 + codeLength > spare) continue;
        const uint16_t code = implode::AssignCodes(lengths)[last];
        uint8_t& tail = blob.back();
        const unsigned at = static_cast<unsigned>(r.bitsUsed % 8);
        tail = static_cast<uint8_t>(tail & ((1u << at) - 1)); // the symbols' bits only
        tail = static_cast<uint8_t>(tail | (1u << at));       // a literal follows
        for (unsigned i = 0; i < codeLength; ++i)             // its code, most significant bit first
            if ((code >> (codeLength - 1 - i)) & 1) tail = static_cast<uint8_t>(tail | (1u << (at + 1 + i)));
        Blob b;
        b.blob = std::move(blob);
        b.decoded.assign(text.begin(), text.begin() + static_cast<long>(n) + 1);
        return b;
    }
    return std::nullopt;
}

} // namespace late
