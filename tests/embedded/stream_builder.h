// Hand-made imploded streams for the decoder's edge cases. The trees are the simplest complete
// ones, whose codes can be worked out by hand: every symbol of a tree has one length (8 bits
// for the literals, 6 for lengths and distances). The decoder gives the last symbol code 0 and
// counts up towards symbol 0, so symbol s gets code (symbols - 1 - s).
#pragma once
#include <algorithm>
#include <cstdint>
#include <vector>

class StreamBuilder {
  public:
    explicit StreamBuilder(uint16_t flags)
        : bytes_{static_cast<uint8_t>(flags), static_cast<uint8_t>(flags >> 8)} {
        largeWindow_ = flags & 2;
        literalTree_ = flags & 4;
    }

    // Bits least significant first, as the decoder takes them.
    StreamBuilder& Bits(uint32_t value, unsigned count) {
        for (unsigned i = 0; i < count; ++i) {
            const size_t byte = 2 + bits_ / 8;
            if (byte >= bytes_.size()) bytes_.push_back(0);
            if ((value >> i) & 1) bytes_[byte] |= static_cast<uint8_t>(1u << (bits_ % 8));
            ++bits_;
        }
        return *this;
    }
    // A code, most significant bit first.
    StreamBuilder& Code(uint32_t code, unsigned length) {
        for (unsigned i = length; i-- > 0;)
            Bits((code >> i) & 1, 1);
        return *this;
    }
    // A tree description: the entry count less one, then the entries.
    StreamBuilder& Tree(const std::vector<uint8_t>& entries) {
        Bits(static_cast<uint32_t>(entries.size() - 1), 8);
        for (uint8_t e : entries)
            Bits(e, 8);
        return *this;
    }
    // Every symbol of the tree at one length, in runs of 16.
    static std::vector<uint8_t> Uniform(unsigned symbols, unsigned length) {
        return std::vector<uint8_t>(symbols / 16, static_cast<uint8_t>(0xF0 | (length - 1)));
    }
    // The uniform trees: literals at 8 bits (three trees only), lengths and distances at 6.
    StreamBuilder& UniformTrees() {
        if (literalTree_) Tree(Uniform(256, 8));
        Tree(Uniform(64, 6));
        return Tree(Uniform(64, 6));
    }

    StreamBuilder& Literal(uint8_t b) {
        Bits(1, 1);
        return literalTree_ ? Code(255u - b, 8) : Bits(b, 8);
    }
    // A match `back` bytes back (1..window), `length` bytes long, through the uniform trees.
    StreamBuilder& Match(unsigned back, unsigned length) {
        const unsigned lowBits = largeWindow_ ? 7 : 6, minimum = literalTree_ ? 3 : 2;
        const unsigned d = back - 1, l = length - minimum, symbol = std::min(l, 63u);
        Bits(0, 1).Bits(d & ((1u << lowBits) - 1), lowBits);
        Code(63u - (d >> lowBits), 6).Code(63u - symbol, 6);
        if (symbol == 63) Bits(l - 63, 8);
        return *this;
    }

    // Closes the stream as the compressor does: the bit after the last one set, the rest of
    // that byte clear (a byte 0x01 when the bits end on a byte boundary).
    StreamBuilder& Finish() { return Bits(1, 1); }

    uint64_t BitCount() const { return bits_; }
    // The flag word, then the stream.
    const std::vector<uint8_t>& Blob() const { return bytes_; }
    const uint8_t* Stream() const { return bytes_.data() + 2; }
    uint16_t Length() const { return static_cast<uint16_t>(bytes_.size() - 2); }

  private:
    std::vector<uint8_t> bytes_;
    uint64_t bits_ = 0;
    bool largeWindow_ = false, literalTree_ = false;
};
