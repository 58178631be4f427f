// Explode: ZIP method 6. The trees are built as linked nodes from the Shannon-Fano code
// lengths; decoding goes through a 10-bit lookup table per tree and walks the nodes only for
// longer codes. Bits are counted from the start of the stream: a byte counts as loaded once
// the bit before it has been used, so "the last byte has been loaded" is "8 * (length - 1)
// bits used".
#include "embedded/explode.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint16_t kEmpty = 0xFFFF;
constexpr int kTableBits = 10;
constexpr uint32_t kTableSize = 1u << kTableBits;

struct Node {
    uint16_t link[2];
};

// A table entry: a symbol with its code length, an internal node reached after kTableBits
// bits, or nothing.
struct Entry {
    uint16_t value;   // symbol, or node number when length is 0
    uint8_t length;   // code length 1..kTableBits for a symbol; 0 for a node; 0xFF for empty
};

struct Tree {
    uint16_t symbols = 0;   // 256 or 64
    Node nodes[512];
    Entry table[kTableSize];
};

struct BitSource {
    const uint8_t* data;
    uint32_t length;
    uint64_t position = 0;   // bits used

    // The next 64 bits from the current position, zeros beyond the end of the stream.
    uint64_t Peek() const {
        uint64_t byte = position >> 3;
        uint64_t word = 0;
        if (byte + 9 <= length) {
            std::memcpy(&word, data + byte, 8);
            uint8_t extra = data[byte + 8];
            unsigned shift = position & 7;
            word = shift ? (word >> shift) | (static_cast<uint64_t>(extra) << (64 - shift)) : word;
            return word;
        }
        for (unsigned i = 0; i < 9; ++i) {
            uint64_t b = byte + i < length ? data[byte + i] : 0;
            int s = static_cast<int>(i * 8) - static_cast<int>(position & 7);
            if (s >= 0 && s < 64)
                word |= b << s;
            else if (s < 0)
                word |= b >> -s;
        }
        return word;
    }
    uint32_t Take(unsigned count) {
        uint32_t v = static_cast<uint32_t>(Peek() & ((1ull << count) - 1));
        position += count;
        return v;
    }
};

bool ReadTree(BitSource& in, Tree& tree, uint16_t symbols) {
    tree.symbols = symbols;
    uint8_t bitLength[256];
    unsigned count = in.Take(8) + 1;
    unsigned next = 0;
    for (unsigned i = 0; i < count; ++i) {
        unsigned b = in.Take(8);
        unsigned length = (b & 15) + 1, repeat = (b >> 4) + 1;
        if (next + repeat > symbols) return false;
        for (unsigned r = 0; r < repeat; ++r) bitLength[next++] = static_cast<uint8_t>(length);
    }
    if (next != symbols) return false;

    // Sort by bit length, ties by symbol value.
    uint16_t order[256];
    for (uint16_t s = 0; s < symbols; ++s) order[s] = s;
    std::stable_sort(order, order + symbols, [&](uint16_t a, uint16_t b) { return bitLength[a] < bitLength[b]; });

    for (unsigned n = 0; n < 2u * symbols; ++n) tree.nodes[n].link[0] = tree.nodes[n].link[1] = kEmpty;
    const uint16_t root = static_cast<uint16_t>(2 * symbols - 1);
    uint16_t nextNode = static_cast<uint16_t>(2 * symbols - 2);
    uint16_t code = 0, increment = 0;
    unsigned lastLength = 0;
    for (int i = symbols - 1; i >= 0; --i) {
        code = static_cast<uint16_t>(code + increment);
        unsigned length = bitLength[order[i]];
        if (length != lastLength) {
            lastLength = length;
            increment = static_cast<uint16_t>(1u << (16 - length));
        }
        unsigned value = code >> (16 - length);
        uint16_t node = root;
        for (int bit = static_cast<int>(length) - 1; bit >= 0; --bit) {
            uint16_t& link = tree.nodes[node].link[(value >> bit) & 1];
            if (bit == 0) {
                if (link != kEmpty) return false;   // two symbols on one code
                link = order[i];
            } else {
                if (link == kEmpty) {
                    if (nextNode < symbols) return false;
                    link = nextNode--;
                } else if (link < symbols) {
                    return false;   // a shorter code is a prefix of this one
                }
                node = link;
            }
        }
    }

    // The lookup table: entry i describes the bits i (first stream bit = bit 0).
    struct Item {
        uint16_t node;
        uint8_t depth;
        uint16_t prefix;
    };
    Item stack[2 * kTableBits + 4];
    int top = 0;
    stack[top++] = {root, 0, 0};
    while (top > 0) {
        Item it = stack[--top];
        for (unsigned bit = 0; bit < 2; ++bit) {
            uint16_t link = tree.nodes[it.node].link[bit];
            uint8_t depth = static_cast<uint8_t>(it.depth + 1);
            uint16_t prefix = static_cast<uint16_t>(it.prefix | (bit << it.depth));
            Entry e;
            bool descend = false;
            if (link == kEmpty) {
                e = {0, 0xFF};
            } else if (link < symbols) {
                e = {link, depth};
            } else if (depth == kTableBits) {
                e = {link, 0};
            } else {
                descend = true;
            }
            if (descend) {
                stack[top++] = {link, depth, prefix};
            } else {
                for (uint32_t k = prefix; k < kTableSize; k += 1u << depth) tree.table[k] = e;
            }
        }
    }
    return true;
}

// Decodes one symbol; returns false on an empty link.
inline bool Decode(BitSource& in, const Tree& tree, unsigned& symbol) {
    uint64_t bits = in.Peek();
    const Entry& e = tree.table[bits & (kTableSize - 1)];
    if (e.length != 0 && e.length != 0xFF) {
        in.position += e.length;
        symbol = e.value;
        return true;
    }
    if (e.length == 0xFF) return false;
    uint16_t node = e.value;
    bits >>= kTableBits;
    unsigned used = kTableBits;
    for (;;) {
        uint16_t link = tree.nodes[node].link[bits & 1];
        bits >>= 1;
        ++used;
        if (link == kEmpty) return false;
        if (link < tree.symbols) {
            in.position += used;
            symbol = link;
            return true;
        }
        node = link;
    }
}

} // namespace

ExplodeResult Explode(const uint8_t* source, uint8_t* destination, uint16_t sourceLength, uint32_t capacity,
                      uint32_t* produced) {
    const uint16_t flags = static_cast<uint16_t>(source[-2] | (source[-1] << 8));
    const bool largeWindow = flags & 2;
    const bool literalTree = flags & 4;
    const unsigned lowDistanceBits = largeWindow ? 7 : 6;
    const unsigned minimumMatch = literalTree ? 3 : 2;

    static Tree literals, lengths, distances;   // 3 trees of static storage, as the decoder always had
    BitSource in{source, sourceLength};
    uint32_t out = 0;
    auto finish = [&](ExplodeResult r) {
        if (produced) *produced = out;
        return r;
    };
    if (sourceLength == 0) return finish(ExplodeResult::Ok);
    if (literalTree && !ReadTree(in, literals, 256)) return finish(ExplodeResult::BadTree);
    if (!ReadTree(in, lengths, 64) || !ReadTree(in, distances, 64)) return finish(ExplodeResult::BadTree);

    const uint64_t endBits = 8ull * (sourceLength - 1u);
    do {
        if (in.Take(1)) {
            unsigned literal;
            if (literalTree) {
                if (!Decode(in, literals, literal)) return finish(ExplodeResult::EmptyLink);
            } else {
                literal = in.Take(8);
            }
            if (out >= capacity) return finish(ExplodeResult::Overflow);
            destination[out++] = static_cast<uint8_t>(literal);
        } else {
            unsigned low = in.Take(lowDistanceBits), high, length;
            if (!Decode(in, distances, high)) return finish(ExplodeResult::EmptyLink);
            if (!Decode(in, lengths, length)) return finish(ExplodeResult::EmptyLink);
            if (length == 63) length += in.Take(8);
            length += minimumMatch;
            const uint32_t back = ((high << lowDistanceBits) | low) + 1;
            if (length > capacity - out) return finish(ExplodeResult::Overflow);
            // Before the first output byte the window holds zeros.
            uint32_t i = 0;
            for (; i < length && out < back; ++i, ++out) destination[out] = 0;
            uint8_t* d = destination + out;
            const uint8_t* s = d - back;
            if (back >= length - i) {
                std::memcpy(d, s, length - i);
            } else {
                for (uint32_t k = i; k < length; ++k) *d++ = *s++;
            }
            out += length - i;
        }
    } while (in.position < endBits);
    return finish(ExplodeResult::Ok);
}
