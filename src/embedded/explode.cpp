// Explode: ZIP method 6. The trees are built as linked nodes from the Shannon-Fano code
// lengths; decoding goes through a 10-bit lookup table per tree and walks the nodes only for
// longer codes. A match's distance and length codes are looked up together where both fit in
// 11 bits, while the stream is far enough from its end and the destination from full that no
// check but that of the codes can fail. Bits come from a 64-bit buffer filled to at least 56 bits whenever
// fewer than the longest symbol needs (1 + 7 + 16 + 16 + 8 bits) are left, and are counted from the start of
// the stream: a byte counts as loaded once the bit before it has been used, so "the last byte has been
// loaded" is "8 * (length - 1) bits used". Bytes beyond the stream read as zeros.
#include "embedded/explode.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

namespace {

constexpr uint16_t kEmpty = 0xFFFF;
constexpr unsigned kTableBits = 10;
constexpr uint32_t kTableSize = 1u << kTableBits;
constexpr uint32_t kNode = 0;      // entry length: an internal node reached after kTableBits bits
constexpr uint32_t kNoCode = 0xFF; // entry length: bits that begin no code
constexpr unsigned kLongestSymbol = 1 + 7 + 16 + 16 + 8; // a match: flag, low bits, two codes, extra byte

struct Node {
    uint16_t link[2];
};

// A table entry: the symbol or node number in the low 16 bits, above them the code length
// (1..kTableBits), kNode or kNoCode.
using Entry = uint32_t;
constexpr Entry MakeEntry(uint32_t value, uint32_t length) {
    return value | (length << 16);
}

struct Tree {
    uint16_t symbols = 0; // 256 or 64
    Node nodes[512];      // the codes longer than kTableBits, below their first kTableBits bits
    Entry table[kTableSize];
    // The codes of up to kTableBits bits, longest first: each one's place in the table below
    // 2^length and its entry.
    uint16_t shorts = 0;
    uint16_t shortAt[256];
    Entry shortEntry[256];
};

constexpr auto kReversed = [] {
    std::array<uint8_t, 256> r{};
    for (unsigned i = 0; i < 256; ++i)
        for (unsigned b = 0; b < 8; ++b)
            if (i & (1u << b)) r[i] = static_cast<uint8_t>(r[i] | (0x80u >> b));
    return r;
}();

// The `length` low bits of v in reverse order.
inline unsigned Reverse(unsigned v, unsigned length) {
    return ((kReversed[v & 0xFF] << 8) | kReversed[(v >> 8) & 0xFF]) >> (16 - length);
}

class BitReader {
  public:
    BitReader(const uint8_t* data, uint32_t length) : data_(data), length_(length) {}

    // True while a refill reads eight whole stream bytes and leaves at least two bytes of the
    // stream unloaded after it: every bit then in the buffer lies before the stream's last byte.
    bool Ahead() const { return loaded_ + 9 <= length_; }
    // At least 56 bits in the buffer; only where Ahead().
    void RefillAhead() {
        uint64_t word;
        std::memcpy(&word, data_ + loaded_, 8);
        if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
        // Bytes beyond the whole ones counted are ORed in again, identically, next time.
        buffer_ |= word << count_;
        const unsigned bytes = (63 - count_) >> 3;
        loaded_ += bytes;
        count_ += bytes * 8;
    }
    // At least 56 bits in the buffer.
    void Refill() {
        if (loaded_ + 8 <= length_) {
            RefillAhead();
        } else {
            while (count_ <= 56) {
                const uint64_t b = loaded_ < length_ ? data_[loaded_] : 0;
                buffer_ |= b << count_;
                ++loaded_;
                count_ += 8;
            }
        }
    }
    uint64_t Bits() const { return buffer_; }
    unsigned Available() const { return count_; }
    void Skip(unsigned n) {
        buffer_ >>= n;
        count_ -= n;
    }
    uint32_t Take(unsigned n) {
        const uint32_t v = static_cast<uint32_t>(buffer_ & ((1ull << n) - 1));
        Skip(n);
        return v;
    }
    uint64_t Used() const { return uint64_t{loaded_} * 8 - count_; }

  private:
    const uint8_t* data_;
    uint32_t length_;
    uint32_t loaded_ = 0; // bytes taken into the buffer (beyond the stream: zeros)
    uint64_t buffer_ = 0;
    unsigned count_ = 0; // bits in the buffer
};

// Reads a tree description and builds the tree's table and nodes. The codes are those of the
// decoder's assignment (sorted by length then symbol, from the longest up: Code += Increment).
// The decoder builds them into a tree of linked nodes, 2n - 1 at most, root included; a
// description is refused where that tree could not be built: lengths that do not add up to
// the symbol count, a code that is the prefix of another or equal to it, or more nodes than
// there is room for.
bool ReadTree(BitReader& in, Tree& tree, uint16_t symbols) {
    tree.symbols = symbols;
    uint8_t bitLength[256];
    in.Refill();
    const unsigned count = in.Take(8) + 1;
    unsigned next = 0;
    for (unsigned i = 0; i < count; ++i) {
        in.Refill();
        const unsigned b = in.Take(8);
        const unsigned length = (b & 15) + 1, repeat = (b >> 4) + 1;
        if (next + repeat > symbols) return false;
        std::memset(bitLength + next, static_cast<int>(length), repeat);
        next += repeat;
    }
    if (next != symbols) return false;

    // Sort by bit length, ties by symbol value: a counting sort.
    uint16_t order[256];
    unsigned first[18] = {};
    for (unsigned s = 0; s < symbols; ++s)
        ++first[bitLength[s] + 1];
    for (unsigned l = 1; l < 18; ++l)
        first[l] += first[l - 1];
    for (unsigned s = 0; s < symbols; ++s)
        order[first[bitLength[s]]++] = static_cast<uint16_t>(s);

    // Codes go out longest first, each left-aligned in 16 bits. Inserted one after another,
    // a code is the prefix of another or equal to it exactly when it does not start on a
    // multiple of its own span or when the code space is used up; and it needs one new node
    // for each of its bits after the ones it shares with the code before (the codes come in
    // ascending order), save the last.
    uint32_t code = 0;
    uint32_t nodesLeft = symbols - 1u; // below the root
    uint16_t nextNode = static_cast<uint16_t>(2 * symbols - 2);
    uint32_t previous = 0;
    unsigned previousLength = 0;
    uint16_t path[17]; // nodes along the previous long code, from depth kTableBits
    uint16_t nodeAt[256];
    Entry nodeEntry[256];
    unsigned shorts = 0, nodes = 0;
    uint16_t* shortAt = tree.shortAt;
    Entry* shortEntry = tree.shortEntry;
    for (int i = symbols - 1; i >= 0; --i) {
        const uint16_t symbol = order[i];
        const unsigned length = bitLength[symbol];
        const uint32_t span = 1u << (16 - length);
        if (code >= 0x10000 || (code & (span - 1)) != 0) return false;
        const unsigned value = code >> (16 - length);
        unsigned shared = 0;
        if (previousLength != 0)
            shared =
                std::min({static_cast<unsigned>(std::countl_zero(static_cast<uint16_t>(code ^ previous))),
                          length - 1, previousLength - 1});
        const unsigned created = length - 1 - shared;
        if (created > nodesLeft) return false;
        nodesLeft -= created;
        if (length <= kTableBits) {
            shortAt[shorts] = static_cast<uint16_t>(Reverse(value, length));
            shortEntry[shorts++] = MakeEntry(symbol, length);
        } else {
            unsigned depth = shared;
            if (previousLength <= kTableBits || shared < kTableBits) {
                const uint16_t root = nextNode--;
                tree.nodes[root].link[0] = tree.nodes[root].link[1] = kEmpty;
                nodeAt[nodes] = static_cast<uint16_t>(Reverse(value >> (length - kTableBits), kTableBits));
                nodeEntry[nodes++] = MakeEntry(root, kNode);
                path[kTableBits] = root;
                depth = kTableBits;
            }
            uint16_t node = path[depth];
            for (unsigned bit = length - 1 - depth; bit > 0; --bit) {
                const uint16_t fresh = nextNode--;
                tree.nodes[fresh].link[0] = tree.nodes[fresh].link[1] = kEmpty;
                tree.nodes[node].link[(value >> bit) & 1] = fresh;
                node = fresh;
                path[++depth] = node;
            }
            tree.nodes[node].link[value & 1] = symbol;
        }
        previous = code;
        previousLength = length;
        code += span;
    }
    // The table grows by doubling: at 2^l entries it holds every code of up to l bits at each
    // place whose low l bits are the code, so a copy of it gives the next size, where the codes
    // of l + 1 bits go in. The short codes came longest first, so they go in from the back.
    // Places that no code begins stay "no code" (the codes fill the code space from 0 up to
    // `code`, the places wholly above it); those of the long codes hold their nodes, whose
    // empty links show the rest.
    tree.table[0] = tree.table[1] = MakeEntry(0, kNoCode);
    unsigned k = shorts;
    for (unsigned l = 1; l <= kTableBits; ++l) {
        if (l > 1) std::memcpy(tree.table + (1u << (l - 1)), tree.table, sizeof(Entry) << (l - 1));
        for (; k > 0 && (shortEntry[k - 1] >> 16) == l; --k)
            tree.table[shortAt[k - 1]] = shortEntry[k - 1];
    }
    for (unsigned n = 0; n < nodes; ++n)
        tree.table[nodeAt[n]] = nodeEntry[n];
    tree.shorts = static_cast<uint16_t>(shorts);
    return true;
}

// Decodes one symbol from the buffered bits; false on bits that begin no code.
inline bool Decode(BitReader& in, const Tree& tree, unsigned& symbol) {
    uint64_t bits = in.Bits();
    const Entry e = tree.table[bits & (kTableSize - 1)];
    const unsigned length = e >> 16;
    if (length - 1u < kTableBits) {
        in.Skip(length);
        symbol = e & 0xFFFF;
        return true;
    }
    if (length == kNoCode) return false;
    uint16_t node = static_cast<uint16_t>(e);
    bits >>= kTableBits;
    unsigned used = kTableBits;
    for (;;) {
        const uint16_t link = tree.nodes[node].link[bits & 1];
        bits >>= 1;
        ++used;
        if (link == kEmpty) return false;
        if (link < tree.symbols) {
            in.Skip(used);
            symbol = link;
            return true;
        }
        node = link;
    }
}

// A match's distance and length codes looked up together: for the next kPairBits bits, the
// high distance symbol, the length symbol and the bits both codes take, where both fit in
// them; 0 where they do not (the codes are then decoded one by one).
constexpr unsigned kPairBits = 11;
struct Pairs {
    uint32_t entry[1u << kPairBits];
};

// Where each length's codes lie in a tree's short codes (longest first): from[l] to from[l - 1].
void CodesByLength(const Tree& tree, unsigned (&from)[kTableBits + 1]) {
    unsigned k = tree.shorts;
    from[0] = k;
    for (unsigned l = 1; l <= kTableBits; ++l) {
        while (k > 0 && (tree.shortEntry[k - 1] >> 16) == l)
            --k;
        from[l] = k;
    }
}

void BuildPairs(const Tree& distances, const Tree& lengths, Pairs& pairs) {
    unsigned d[kTableBits + 1], l[kTableBits + 1];
    CodesByLength(distances, d);
    CodesByLength(lengths, l);
    // Grown by doubling as a tree's table is: at 2^b places the table holds every pair of up to
    // b bits at each place whose low b bits are the pair's codes; 0 elsewhere.
    pairs.entry[0] = pairs.entry[1] = 0;
    for (unsigned b = 2; b <= kPairBits; ++b) {
        std::memcpy(pairs.entry + (1u << (b - 1)), pairs.entry, sizeof(uint32_t) << (b - 1));
        for (unsigned dl = 1; dl < b && dl <= kTableBits; ++dl) {
            const unsigned ll = b - dl;
            if (ll > kTableBits) continue;
            for (unsigned i = d[dl]; i < d[dl - 1]; ++i) {
                const uint32_t high = (distances.shortEntry[i] & 0xFF) | (b << 16);
                for (unsigned j = l[ll]; j < l[ll - 1]; ++j)
                    pairs.entry[distances.shortAt[i] | (lengths.shortAt[j] << dl)] =
                        high | ((lengths.shortEntry[j] & 0xFF) << 8);
            }
        }
    }
}

// Copies `length` bytes from `back` bytes before d; the pattern repeats where they overlap.
// Writes exactly the `length` bytes at d.
inline void CopyMatch(uint8_t* d, uint32_t back, uint32_t length) {
    const uint8_t* s = d - back;
    if (back >= length) {
        // Source and destination apart: short copies as two fixed-size moves that may overlap
        // each other within the destination.
        if (length >= 8 && length <= 16) {
            uint64_t a, b;
            std::memcpy(&a, s, 8);
            std::memcpy(&b, s + length - 8, 8);
            std::memcpy(d, &a, 8);
            std::memcpy(d + length - 8, &b, 8);
        } else if (length >= 4 && length < 8) {
            uint32_t a, b;
            std::memcpy(&a, s, 4);
            std::memcpy(&b, s + length - 4, 4);
            std::memcpy(d, &a, 4);
            std::memcpy(d + length - 4, &b, 4);
        } else if (length < 4) {
            for (uint32_t i = 0; i < length; ++i)
                d[i] = s[i];
        } else {
            std::memcpy(d, s, length);
        }
    } else if (back == 1) {
        std::memset(d, s[0], length);
    } else {
        // The bytes from s to d repeat with the period `back`: each copy doubles the stretch.
        while (length > 0) {
            const uint32_t n = std::min<uint32_t>(length, static_cast<uint32_t>(d - s));
            std::memcpy(d, s, n);
            d += n;
            length -= n;
        }
    }
}

// Writes a match of `length` bytes from `back` bytes before destination + out and moves out past
// it. Before the first output byte the window holds zeros.
inline void PlaceMatch(uint8_t* destination, uint32_t& out, uint32_t back, uint32_t length) {
    uint8_t* d = destination + out;
    if (out < back) {
        const uint32_t zeros = std::min<uint32_t>(length, back - out);
        std::memset(d, 0, zeros);
        d += zeros;
        out += zeros;
        length -= zeros;
    }
    if (length > 0) CopyMatch(d, back, length);
    out += length;
}

// The literals and matches, for one combination of the flag bits and the end (fixed at compile
// time so that each gets its own tight loop). Returns the result; `out` counts the bytes written.
// `endBits` is where the end test stops (LastByte) or the stream's bits end (ToCapacity).
template <bool LiteralTree, bool LargeWindow, bool ToCapacity>
ExplodeResult DecodeData(BitReader in, const Tree& literals, const Tree& lengths, const Tree& distances,
                         const Pairs& pairs, uint8_t* destination, uint32_t capacity, uint64_t endBits,
                         uint32_t& produced) {
    constexpr unsigned kLowBits = LargeWindow ? 7 : 6;
    constexpr uint32_t kLowMask = (1u << kLowBits) - 1;
    constexpr unsigned kMinimumMatch = LiteralTree ? 3 : 2;
    uint32_t out = 0;
    ExplodeResult result = ExplodeResult::Ok;
    // Decoding to the capacity stops as soon as it is full (before a first symbol, for none).
    if (ToCapacity && capacity == 0) {
        produced = 0;
        return result;
    }
    // First the bulk, while no check can fail but a code no symbol owns: every bit the reader
    // holds lies before the stream's last byte (so the end test and the stream's end are not
    // reached) and the destination has room for the longest match.
    constexpr uint32_t kLongestMatch = 63 + 255 + kMinimumMatch;
    const uint32_t roomyUntil = capacity > kLongestMatch ? capacity - kLongestMatch : 0;
    while (out < roomyUntil && in.Ahead()) {
        if (!LiteralTree || in.Available() < kLongestSymbol) in.RefillAhead();
        if constexpr (!LiteralTree) {
            // Raw literals take nine bits: after a refill four of them fit with room to spare.
            if (in.Bits() & 1) {
                unsigned k = 0;
                do {
                    destination[out++] = static_cast<uint8_t>(in.Bits() >> 1);
                    in.Skip(9);
                } while (++k < 4 && (in.Bits() & 1));
                if (in.Available() < kLongestSymbol || (in.Bits() & 1) || out >= roomyUntil) continue;
            }
        } else if (in.Bits() & 1) {
            in.Skip(1);
            unsigned literal;
            if (!Decode(in, literals, literal)) {
                result = ExplodeResult::EmptyLink;
                produced = out;
                return result;
            }
            destination[out++] = static_cast<uint8_t>(literal);
            continue;
        }
        const uint32_t low = static_cast<uint32_t>(in.Bits() >> 1) & kLowMask;
        in.Skip(1 + kLowBits);
        unsigned high, length;
        const uint32_t pair = pairs.entry[in.Bits() & ((1u << kPairBits) - 1)];
        if (pair != 0) {
            high = pair & 0xFF;
            length = (pair >> 8) & 0xFF;
            in.Skip(pair >> 16);
        } else if (!Decode(in, distances, high) || !Decode(in, lengths, length)) {
            produced = out;
            return ExplodeResult::EmptyLink;
        }
        if (length == 63) length += in.Take(8);
        length += kMinimumMatch;
        const uint32_t back = ((high << kLowBits) | low) + 1;
        PlaceMatch(destination, out, back, length);
    }
    // Then symbol by symbol with every check, to the end. After the bulk the loop's condition
    // holds (its symbols all ended before the last byte with room left), so a stream whose bulk
    // decoded nothing still gets the one symbol that the end test always lets through.
    do {
        // Refilling only when needed pays where literals go through a tree; with raw literals
        // the unconditional refill runs faster (measured).
        if (!LiteralTree || in.Available() < kLongestSymbol) in.Refill();
        if (in.Bits() & 1) {
            in.Skip(1);
            unsigned literal;
            if constexpr (LiteralTree) {
                if (!Decode(in, literals, literal)) {
                    result = ExplodeResult::EmptyLink;
                    break;
                }
            } else {
                literal = in.Take(8);
            }
            if (ToCapacity && in.Used() > endBits) {
                result = ExplodeResult::Exhausted;
                break;
            }
            // quirk(explode-checks-damage)
            if (out >= capacity) {
                result = ExplodeResult::Overflow;
                break;
            }
            destination[out++] = static_cast<uint8_t>(literal);
        } else {
            const uint32_t low = static_cast<uint32_t>(in.Bits() >> 1) & kLowMask;
            in.Skip(1 + kLowBits);
            unsigned high, length;
            if (!Decode(in, distances, high) || !Decode(in, lengths, length)) {
                result = ExplodeResult::EmptyLink;
                break;
            }
            if (length == 63) length += in.Take(8);
            if (ToCapacity && in.Used() > endBits) {
                result = ExplodeResult::Exhausted;
                break;
            }
            length += kMinimumMatch;
            const uint32_t back = ((high << kLowBits) | low) + 1;
            // quirk(explode-checks-damage)
            if (length > capacity - out) {
                result = ExplodeResult::Overflow;
                break;
            }
            PlaceMatch(destination, out, back, length);
        }
    } while (ToCapacity ? out < capacity : in.Used() < endBits);
    produced = out;
    return result;
}

} // namespace

ExplodeResult Explode(const uint8_t* source, uint8_t* destination, uint16_t sourceLength, uint32_t capacity,
                      uint32_t* produced, ExplodeEnd end) {
    const uint16_t flags = static_cast<uint16_t>(source[-2] | (source[-1] << 8));
    const bool largeWindow = flags & 2;
    const bool literalTree = flags & 4;
    const bool toCapacity = end == ExplodeEnd::Capacity;

    static Tree literals, lengths, distances; // 3 trees of static storage, as the decoder always had
    BitReader in(source, sourceLength);
    uint32_t out = 0;
    auto finish = [&](ExplodeResult r) {
        if (produced) *produced = out;
        return r;
    };
    if (sourceLength == 0)
        return finish(toCapacity && capacity > 0 ? ExplodeResult::Exhausted : ExplodeResult::Ok);
    // Trees and the output bound are checked although the stored blobs never fail them:
    // quirk(explode-checks-damage).
    if (literalTree && !ReadTree(in, literals, 256)) return finish(ExplodeResult::BadTree);
    if (!ReadTree(in, lengths, 64) || !ReadTree(in, distances, 64)) return finish(ExplodeResult::BadTree);

    static Pairs pairs;
    BuildPairs(distances, lengths, pairs);
    const uint64_t endBits = 8ull * (toCapacity ? sourceLength : sourceLength - 1u);
    // The reader goes by value, so the loop may keep it in registers across its writes.
    using Decoder = ExplodeResult (*)(BitReader, const Tree&, const Tree&, const Tree&, const Pairs&,
                                      uint8_t*, uint32_t, uint64_t, uint32_t&);
    static constexpr Decoder kDecoders[2][2][2] = {
        {{DecodeData<false, false, false>, DecodeData<false, false, true>},
         {DecodeData<false, true, false>, DecodeData<false, true, true>}},
        {{DecodeData<true, false, false>, DecodeData<true, false, true>},
         {DecodeData<true, true, false>, DecodeData<true, true, true>}},
    };
    const ExplodeResult r = kDecoders[literalTree][largeWindow][toCapacity](
        in, literals, lengths, distances, pairs, destination, capacity, endBits, out);
    return finish(r);
}
