// A second decoder of imploded streams, written plainly: linked tree nodes walked one bit at a
// time, a one-byte bit buffer with a next-byte index, an 8192-byte window. Slow, and separate
// from Explode's lookup tables and 64-bit bit reader, so the two can check each other. It also
// reports how many stream bits the decoded symbols used, which shows where a stream's left-over
// bits begin.
#pragma once
#include <cstdint>
#include <vector>

#include "embedded/explode.h"

namespace reference {

struct Result {
    ExplodeResult result = ExplodeResult::Ok;
    // On failure this still counts the bytes written before the symbol that failed.
    uint32_t produced = 0;
    uint64_t bitsUsed = 0; // bits taken by the trees and the symbols decoded
};

namespace detail {

// Larger than any node index, the highest being 511 in a tree of 256 symbols.
constexpr uint16_t kEmpty = 0xFFFF;

struct Bits {
    const uint8_t* source;
    uint32_t length;
    // Starts at 1 because Explode puts source[0] into the buffer itself before the first bit is
    // taken.
    uint32_t next = 1; // index of the next byte to load
    uint8_t buffer = 0;
    unsigned left = 8;
    uint64_t used = 0;

    unsigned Bit() {
        const unsigned b = buffer & 1u;
        buffer = static_cast<uint8_t>(buffer >> 1);
        ++used;
        if (--left == 0) {
            // The refill happens as soon as the eighth bit is taken, not when the next one is
            // wanted, and the end test in Explode depends on that. Past the end zeros are supplied
            // while next keeps counting, so the source is never read outside its length.
            buffer = next < length ? source[next] : 0;
            ++next;
            left = 8;
        }
        return b;
    }
    // The first bit taken becomes the lowest: 1, 1, 0 gives 3.
    unsigned Get(unsigned count) {
        unsigned v = 0;
        for (unsigned i = 0; i < count; ++i)
            v |= Bit() << i;
        return v;
    }
};

// Indexes below symbols are leaves, the others inner nodes. The root is 2 * symbols - 1; with 64
// symbols that is 127, and new nodes are taken from 126 down to 64.
struct Tree {
    unsigned symbols = 0;
    std::vector<uint16_t> link0, link1;
};

inline bool Read(Bits& in, Tree& t, unsigned symbols) {
    t.symbols = symbols;
    t.link0.assign(2 * symbols, kEmpty);
    t.link1.assign(2 * symbols, kEmpty);
    std::vector<uint8_t> lengths;
    const unsigned count = in.Get(8) + 1;
    for (unsigned i = 0; i < count; ++i) {
        const unsigned b = in.Get(8);
        for (unsigned r = 0; r <= (b >> 4); ++r)
            lengths.push_back(static_cast<uint8_t>((b & 15) + 1));
        // Checked after each run, so a bad description stops at most 16 lengths over.
        if (lengths.size() > symbols) return false;
    }
    if (lengths.size() != symbols) return false;
    // Stable sort on the length: a pass per length.
    std::vector<unsigned> order;
    for (unsigned l = 1; l <= 16; ++l)
        for (unsigned s = 0; s < symbols; ++s)
            if (lengths[s] == l) order.push_back(s);
    uint16_t code = 0, increment = 0;
    unsigned last = 0, nextNode = 2 * symbols - 2;
    for (unsigned i = symbols; i-- > 0;) {
        // The step added is that of the previous code, so it must come before the change of
        // length. Lengths 1, 2, 3, 3 give, from the last, 000, 001, 01 and 1. The sum wraps at 16
        // bits: a third one-bit code lands on 0 again and finds its link taken.
        code = static_cast<uint16_t>(code + increment);
        const unsigned len = lengths[order[i]];
        if (len != last) {
            last = len;
            increment = static_cast<uint16_t>(1u << (16 - len));
        }
        const unsigned value = code >> (16 - len);
        unsigned node = 2 * symbols - 1;
        for (unsigned bit = len; bit-- > 0;) {
            uint16_t& link = ((value >> bit) & 1) ? t.link1[node] : t.link0[node];
            if (bit == 0) {
                // Longer codes are placed first, so a taken link means a duplicate or a code that
                // begins a longer one.
                if (link != kEmpty) return false;
                link = static_cast<uint16_t>(order[i]);
            } else {
                if (link == kEmpty) {
                    // Going below symbols would turn an inner node into a leaf.
                    if (nextNode < symbols) return false;
                    link = static_cast<uint16_t>(nextNode--);
                } else if (link < symbols) {
                    return false;
                }
                node = link;
            }
        }
    }
    // An incomplete code is accepted too; its holes remain kEmpty and fail only when Decode runs
    // into one.
    return true;
}

inline bool Decode(Bits& in, const Tree& t, unsigned& symbol) {
    unsigned node = 2 * t.symbols - 1;
    for (;;) {
        const uint16_t link = in.Bit() ? t.link1[node] : t.link0[node];
        if (link == kEmpty) return false;
        if (link < t.symbols) {
            symbol = link;
            return true;
        }
        node = link;
    }
}

} // namespace detail

// Same arguments and results as Explode.
inline Result Explode(const uint8_t* source, uint8_t* destination, uint16_t length, uint32_t capacity,
                      ExplodeEnd end = ExplodeEnd::LastByte) {
    using namespace detail;
    Result r;
    // These two bytes in front of the stream are read even when length is 0.
    const unsigned flags = source[-2] | (source[-1] << 8);
    const unsigned mask = (flags & 2) ? 0x1FFF : 0x0FFF;
    const unsigned lowBits = (flags & 2) ? 7 : 6;
    const bool literalTree = flags & 4;
    const unsigned minimum = literalTree ? 3 : 2;
    const bool toCapacity = end == ExplodeEnd::Capacity;
    if (length == 0) {
        if (toCapacity && capacity > 0) r.result = ExplodeResult::Exhausted;
        return r;
    }
    Bits in{source, length};
    in.buffer = source[0];
    Tree literals, lengths, distances;
    auto fail = [&](ExplodeResult e) {
        r.result = e;
        r.bitsUsed = in.used;
        return r;
    };
    if (literalTree && !Read(in, literals, 256)) return fail(ExplodeResult::BadTree);
    if (!Read(in, lengths, 64) || !Read(in, distances, 64)) return fail(ExplodeResult::BadTree);
    // Zeros at the start let a match reach back before the first output byte and copy zeros.
    std::vector<uint8_t> window(8192, 0);
    unsigned position = 0;
    // Decoding to the capacity: a symbol that took bits beyond the last byte is not written.
    const auto beyond = [&] { return toCapacity && in.used > 8ull * length; };
    if (toCapacity && capacity == 0) {
        r.bitsUsed = in.used;
        return r;
    }
    // At least one symbol is always decoded. Without a size to reach, the loop ends once the last
    // byte has been loaded: with length 10, next becomes 10 when source[9] enters the buffer.
    do {
        if (in.Bit()) {
            unsigned literal;
            if (literalTree) {
                if (!Decode(in, literals, literal)) return fail(ExplodeResult::EmptyLink);
            } else {
                literal = in.Get(8);
            }
            if (beyond()) return fail(ExplodeResult::Exhausted);
            if (r.produced >= capacity) return fail(ExplodeResult::Overflow);
            destination[r.produced++] = static_cast<uint8_t>(literal);
            window[position] = static_cast<uint8_t>(literal);
            position = (position + 1) & mask;
        } else {
            // The order in the stream is fixed: low distance bits, distance code, length code,
            // then the extra byte if the length code is 63.
            const unsigned low = in.Get(lowBits);
            unsigned high, len;
            if (!Decode(in, distances, high)) return fail(ExplodeResult::EmptyLink);
            if (!Decode(in, lengths, len)) return fail(ExplodeResult::EmptyLink);
            if (len == 63) len += in.Get(8);
            if (beyond()) return fail(ExplodeResult::Exhausted);
            len += minimum;
            const unsigned distance = (high << lowBits) | low;
            // Subtracting cannot wrap, as produced never exceeds capacity. A match that does not
            // fit is refused whole.
            if (len > capacity - r.produced) return fail(ExplodeResult::Overflow);
            // The mask undoes the unsigned wrap: position 0 and distance 0 give 8191 in the large
            // window.
            unsigned from = (position - distance - 1) & mask;
            // Copying byte by byte lets a match read what it has just written: distance 0 and
            // length 5 repeat the last byte five times.
            for (unsigned i = 0; i < len; ++i) {
                const uint8_t b = window[from];
                destination[r.produced++] = b;
                window[position] = b;
                position = (position + 1) & mask;
                from = (from + 1) & mask;
            }
        }
    } while (toCapacity ? r.produced < capacity : !(in.next > length - 1u));
    r.bitsUsed = in.used;
    return r;
}

} // namespace reference
