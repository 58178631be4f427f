// Imploding in four steps:
//  1. A binary-tree match finder lists, for every input position, the matches of increasing
//     length, each at the nearest distance found for it. Matches stay within the input: the
//     decoder's window holds zeros before the first byte, but other decoders (7-Zip's) refuse
//     a distance that reaches back before the start.
//  2. The parse is chosen by a shortest-path search over the positions, priced in bits with the
//     code lengths of the previous round; the codes are then fitted to the new parse and the
//     round repeats while the stream shrinks.
//  3. Code lengths come from package-merge limited to 16 bits over all symbols of each tree,
//     unused ones included, or from a search that also weighs the size of the tree
//     descriptions, whichever costs less. Every code is complete, so the decoder's code
//     assignment yields a prefix code.
//  4. The end. The decoder stops after the first symbol that completes with the last stream
//     byte loaded, so the last symbol must cross the boundary into the last byte: the last
//     byte is then loaded during it. Preferably it also ends inside that byte, leaving bits for
//     the closing set bit; when it ends exactly on a byte boundary no byte follows (a whole
//     unused byte would make Info-ZIP and 7-Zip complain). When the cheapest parse ends
//     otherwise, the tail is parsed again with the bit offset tracked, and only failing that
//     the last literal gets a code long enough to cross a boundary wherever it starts.
#include "implode.h"
#include "tree_encoding.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <numeric>
#include <stdexcept>

namespace implode {
namespace {

constexpr uint32_t kNone = 0xFFFFFFFFu;
constexpr uint32_t kInfinite = 0xFFFFFFFFu;
constexpr unsigned kMaxCodeLength = 16;
constexpr unsigned kLengthSymbols = 64;
constexpr unsigned kDistanceSymbols = 64;
constexpr unsigned kLiteralSymbols = 256;
constexpr unsigned kSearchCut = 1024; // tree nodes visited per position at most
constexpr size_t kTailBytes = 256;    // the stretch parsed again for the end condition
constexpr unsigned kNiceLength = 256; // a match this long is taken without looking inside it

struct Params {
    uint32_t window;   // 4096 or 8192
    unsigned lowBits;  // raw low distance bits: 6 or 7
    unsigned minMatch; // 2 or 3
    unsigned maxMatch; // minMatch + 63 + 255
    bool literalTree;
};

Params ParamsFor(const Options& o) {
    Params p;
    p.window = o.largeWindow ? 8192 : 4096;
    p.lowBits = o.largeWindow ? 7 : 6;
    p.minMatch = o.literalTree ? 3 : 2;
    p.maxMatch = p.minMatch + 63 + 255;
    p.literalTree = o.literalTree;
    return p;
}

struct Match {
    uint16_t length;
    uint16_t distance; // bytes back, 1..window
};

struct MatchTable {
    std::vector<uint32_t> start; // matches of position i: list[start[i] .. start[i + 1])
    std::vector<Match> list;
};

// The length of the common prefix of a and b, known to be at least `len`, at most `limit`.
size_t CommonLength(const uint8_t* a, const uint8_t* b, size_t len, size_t limit) {
    while (len + 8 <= limit) {
        uint64_t x, y;
        std::memcpy(&x, a + len, 8);
        std::memcpy(&y, b + len, 8);
        if (x != y) {
            const uint64_t diff = x ^ y;
            // The first differing byte is the lowest one on a little-endian load.
            return len +
                   static_cast<size_t>((std::endian::native == std::endian::little ? std::countr_zero(diff)
                                                                                   : std::countl_zero(diff)) /
                                       8);
        }
        len += 8;
    }
    while (len < limit && a[len] == b[len])
        ++len;
    return len;
}

MatchTable FindMatches(const uint8_t* buf, size_t n, const Params& p) {
    const size_t w = p.window;
    std::vector<uint32_t> son(2 * n, kNone);
    std::vector<uint32_t> head(65536, kNone);
    MatchTable t;
    t.start.assign(n + 1, 0);
    t.list.reserve(n * 3);
    for (size_t pos = 0; pos < n; ++pos) {
        t.start[pos] = static_cast<uint32_t>(t.list.size());
        const size_t lenLimit = std::min<size_t>(p.maxMatch, n - pos);
        if (lenLimit < 2) continue;
        const unsigned key = buf[pos] | (buf[pos + 1] << 8);
        uint32_t cur = head[key];
        head[key] = static_cast<uint32_t>(pos);
        uint32_t* ptr0 = &son[2 * pos + 1];
        uint32_t* ptr1 = &son[2 * pos];
        size_t len0 = 0, len1 = 0, best = 1;
        const uint8_t* c = &buf[pos];
        unsigned cut = kSearchCut;
        for (;;) {
            if (cur == kNone || pos - cur > w || cut-- == 0) {
                *ptr0 = *ptr1 = kNone;
                break;
            }
            uint32_t* pair = &son[2 * size_t{cur}];
            const uint8_t* pb = &buf[cur];
            size_t len = std::min(len0, len1);
            if (pb[len] == c[len]) {
                len = CommonLength(pb, c, len + 1, lenLimit);
                if (len > best) {
                    best = len;
                    if (len >= p.minMatch)
                        t.list.push_back({static_cast<uint16_t>(len), static_cast<uint16_t>(pos - cur)});
                    if (len == lenLimit) {
                        *ptr1 = pair[0];
                        *ptr0 = pair[1];
                        break;
                    }
                }
            }
            if (pb[len] < c[len]) {
                *ptr1 = cur;
                ptr1 = pair + 1;
                cur = *ptr1;
                len1 = len;
            } else {
                *ptr0 = cur;
                ptr0 = pair;
                cur = *ptr0;
                len0 = len;
            }
        }
    }
    t.start[n] = static_cast<uint32_t>(t.list.size());
    return t;
}

// One step of a parse: a literal (length 0) or a match.
struct Step {
    uint16_t length;
    uint16_t distance;
};

struct Codes {
    std::vector<uint8_t> literal;  // 256 lengths, three trees only
    std::vector<uint8_t> length;   // 64
    std::vector<uint8_t> distance; // 64
};

// Prices in bits, the flag bit included.
struct Prices {
    std::array<uint32_t, 256> literal;
    std::array<uint32_t, 322> length;  // by match length: flag, length code, extra byte
    std::array<uint32_t, 64> distance; // by high distance symbol: raw low bits and code
    unsigned lowBits;
    uint32_t Match(unsigned length, unsigned distance) const {
        return this->length[length] + this->distance[(distance - 1) >> lowBits];
    }
};

Prices PricesFor(const Codes& codes, const Params& p) {
    Prices pr{};
    pr.lowBits = p.lowBits;
    for (unsigned b = 0; b < 256; ++b)
        pr.literal[b] = 1 + (p.literalTree ? codes.literal[b] : 8u);
    for (unsigned l = p.minMatch; l <= p.maxMatch; ++l) {
        unsigned s = std::min(l - p.minMatch, 63u);
        pr.length[l] = 1 + codes.length[s] + (s == 63 ? 8 : 0);
    }
    for (unsigned d = 0; d < 64; ++d)
        pr.distance[d] = p.lowBits + codes.distance[d];
    return pr;
}

uint32_t StepPrice(const Prices& pr, const uint8_t* data, size_t pos, const Step& s) {
    return s.length == 0 ? pr.literal[data[pos]] : pr.Match(s.length, s.distance);
}

unsigned TreeEntries(const std::vector<uint8_t>& lengths) {
    return static_cast<unsigned>(TreeDescription(lengths).size());
}

uint64_t HeaderBits(const Codes& c, const Params& p) {
    uint64_t bits = 8ull * (2 + TreeEntries(c.length) + TreeEntries(c.distance));
    if (p.literalTree) bits += 8ull * (1 + TreeEntries(c.literal));
    return bits;
}

// Matches of minMatch + 63 bytes and longer all take length symbol 63 and an extra byte, so
// their price does not depend on the length. A candidate reaching that far makes one offer for
// the positions it reaches from there: one price for a stretch of targets.
struct Offer {
    uint32_t price; // the whole cost of a position reached this way
    uint32_t from;  // where the match starts
    uint32_t first; // the targets: first .. last
    uint32_t last;
    uint16_t distance;
};

// The cheapest parse for the given prices: a shortest path over positions 0..n. Each position's
// cost is final when the scan reaches it: the steps into it come from earlier positions, and
// the offers that cover it are taken then, the cheapest first (offers wait in `pending` until
// their first target, then in `open` by price until their last).
std::vector<Step> OptimalParse(const uint8_t* data, size_t n, const MatchTable& t, const Prices& pr,
                               const Params& p) {
    std::vector<uint32_t> cost(n + 1, kInfinite);
    // Written before it is read: each position on the way back was reached by a step.
    const std::unique_ptr<Step[]> via(new Step[n + 1]);
    cost[0] = 0;
    std::array<uint32_t, 400> sufCost;
    std::array<uint16_t, 400> sufDist;
    const unsigned flat = p.minMatch + 63; // the shortest length of the flat price
    const uint32_t flatPrice = pr.length[flat];
    auto laterStart = [](const Offer& a, const Offer& b) { return a.first > b.first; };
    auto dearer = [](const Offer& a, const Offer& b) { return a.price > b.price; };
    std::vector<Offer> pending, open;
    for (size_t i = 0;;) {
        while (!pending.empty() && pending.front().first <= i) {
            std::pop_heap(pending.begin(), pending.end(), laterStart);
            open.push_back(pending.back());
            pending.pop_back();
            std::push_heap(open.begin(), open.end(), dearer);
        }
        while (!open.empty() && open.front().last < i) {
            std::pop_heap(open.begin(), open.end(), dearer);
            open.pop_back();
        }
        if (!open.empty() && open.front().price < cost[i]) {
            const Offer& o = open.front();
            cost[i] = o.price;
            via[i] = {static_cast<uint16_t>(i - o.from), o.distance};
        }
        if (i == n) break;
        const uint32_t here = cost[i];
        const uint32_t lit = here + pr.literal[data[i]];
        if (lit < cost[i + 1]) {
            cost[i + 1] = lit;
            via[i + 1] = {0, 0};
        }
        const uint32_t first = t.start[i], last = t.start[i + 1];
        if (first == last) {
            ++i;
            continue;
        }
        const unsigned count = last - first;
        // Per candidate: the cheapest distance among it and the longer ones after it.
        for (unsigned k = count; k-- > 0;) {
            const Match& m = t.list[first + k];
            uint32_t c = pr.distance[(m.distance - 1u) >> p.lowBits];
            if (k + 1 < count && sufCost[k + 1] <= c) {
                sufCost[k] = sufCost[k + 1];
                sufDist[k] = sufDist[k + 1];
            } else {
                sufCost[k] = c;
                sufDist[k] = m.distance;
            }
        }
        // Lengths up to a candidate's own take the cheapest distance from it onward.
        uint32_t* const to = &cost[i];
        Step* const step = &via[i];
        for (unsigned k = 0, l = p.minMatch; k < count; ++k) {
            const uint32_t base = here + sufCost[k];
            const uint16_t distance = sufDist[k];
            const unsigned end = t.list[first + k].length;
            for (const unsigned stop = std::min(end, flat - 1); l <= stop; ++l) {
                const uint32_t c = base + pr.length[l];
                if (c < to[l]) {
                    to[l] = c;
                    step[l] = {static_cast<uint16_t>(l), distance};
                }
            }
            if (end >= l) {
                pending.push_back({base + flatPrice, static_cast<uint32_t>(i), static_cast<uint32_t>(i + l),
                                   static_cast<uint32_t>(i + end), distance});
                std::push_heap(pending.begin(), pending.end(), laterStart);
                l = end + 1;
            }
        }
        // Within a match this long, the positions it covers are not expanded: the parse goes on
        // from its end (a long run or a repeated row costs linear time, for a few bytes at most).
        const unsigned longest = t.list[last - 1].length;
        i += longest >= kNiceLength ? longest : 1;
    }
    std::vector<Step> steps;
    for (size_t i = n; i > 0;) {
        Step s = via[i];
        steps.push_back(s);
        i -= s.length == 0 ? 1 : s.length;
    }
    std::reverse(steps.begin(), steps.end());
    return steps;
}

// A first parse to get the statistics going: the longest match wherever there is one.
std::vector<Step> GreedyParse(size_t n, const MatchTable& t) {
    std::vector<Step> steps;
    for (size_t i = 0; i < n;) {
        if (t.start[i] != t.start[i + 1]) {
            const Match& m = t.list[t.start[i + 1] - 1];
            steps.push_back({m.length, m.distance});
            i += m.length;
        } else {
            steps.push_back({0, 0});
            ++i;
        }
    }
    return steps;
}

// The bits a tree costs: its description and the codes of the symbols counted.
uint64_t TreeCost(const std::vector<uint32_t>& counts, const std::vector<uint8_t>& lengths) {
    uint64_t bits = 8ull * (1 + TreeEntries(lengths));
    for (size_t s = 0; s < counts.size(); ++s)
        bits += uint64_t{counts[s]} * lengths[s];
    return bits;
}

constexpr size_t kRunSymbols = 16; // symbols one byte of a tree description covers at most

// The exponent e of x = m * 2^e with 0.5 <= m < 1, for a positive normal x (as frexp gives it).
int BinaryExponent(double x) {
    return static_cast<int>((std::bit_cast<uint64_t>(x) >> 52) & 0x7FF) - 1022;
}

// Code lengths that weigh the description as well: runs of neighbouring symbols with one length
// cost a byte per 16. For a price `lambda` (bits per 1/65536 of code space) a shortest path
// over the symbols picks runs and their lengths; the smallest price whose code fits is then
// completed by shortening the most used symbols that the spare code space allows.
std::vector<uint8_t> RunAwareLengths(const std::vector<uint32_t>& counts, double lambda, uint32_t& kraft) {
    const size_t n = counts.size();
    std::vector<uint64_t> prefix(n + 1, 0);
    for (size_t s = 0; s < n; ++s)
        prefix[s + 1] = prefix[s] + counts[s];
    std::vector<double> best(n + 1, 0);
    std::vector<uint16_t> from(n + 1, 0);
    std::vector<uint8_t> length(n + 1, 0);
    // The price of the code space a piece of each size takes per 1/65536, and its reciprocal.
    std::array<double, kRunSymbols + 1> space{}, perSpace{};
    for (size_t size = 1; size <= kRunSymbols; ++size) {
        space[size] = lambda * static_cast<double>(size);
        perSpace[size] = 1.0 / space[size];
    }
    for (size_t j = 1; j <= n; ++j) {
        best[j] = std::numeric_limits<double>::infinity();
        // A run covers at most 16 lengths, and a longer stretch of one length costs what its
        // pieces of 16 cost, each free to pick its own length: pieces of up to 16 suffice.
        for (size_t i = j, first = j > kRunSymbols ? j - kRunSymbols : 0; i-- > first;) {
            const size_t size = j - i;
            const double used = static_cast<double>(prefix[j] - prefix[i]);
            const double head = best[i] + 8.0;
            if (head >= best[j]) continue;
            // used * l + lambda * size * 2^(16 - l) is least at the smallest l with
            // 2^(15 - l) <= used / (lambda * size).
            unsigned l = kMaxCodeLength;
            if (used > 0) {
                const int e = BinaryExponent(used * perSpace[size]);
                l = static_cast<unsigned>(std::clamp(16 - e, 1, static_cast<int>(kMaxCodeLength)));
            }
            const double c = head + used * l + space[size] * static_cast<double>(1u << (kMaxCodeLength - l));
            if (c < best[j]) {
                best[j] = c;
                from[j] = static_cast<uint16_t>(i);
                length[j] = static_cast<uint8_t>(l);
            }
        }
    }
    std::vector<uint8_t> lengths(n);
    kraft = 0;
    for (size_t j = n; j > 0; j = from[j])
        for (size_t s = from[j]; s < j; ++s) {
            lengths[s] = length[j];
            kraft += 1u << (kMaxCodeLength - length[j]);
        }
    return lengths;
}

std::vector<uint8_t> CompactLengths(const std::vector<uint32_t>& counts) {
    std::vector<uint8_t> bestLengths = CodeLengths(counts);
    uint64_t bestCost = TreeCost(counts, bestLengths);
    // The price at which the code just fits, by bisection on a logarithmic scale.
    double low = 1e-7, high = 1e4;
    uint32_t kraft = 0;
    for (int i = 0; i < 24; ++i) {
        const double mid = std::sqrt(low * high);
        RunAwareLengths(counts, mid, kraft);
        (kraft > (1u << kMaxCodeLength) ? low : high) = mid;
    }
    std::vector<uint8_t> lengths = RunAwareLengths(counts, high, kraft);
    if (kraft > (1u << kMaxCodeLength)) return bestLengths;
    while (kraft < (1u << kMaxCodeLength)) {
        const uint32_t spare = (1u << kMaxCodeLength) - kraft;
        size_t pick = counts.size();
        for (size_t s = 0; s < counts.size(); ++s)
            if (lengths[s] > 1 && (1u << (kMaxCodeLength - lengths[s])) <= spare &&
                (pick == counts.size() || counts[s] > counts[pick]))
                pick = s;
        kraft += 1u << (kMaxCodeLength - lengths[pick]);
        --lengths[pick];
    }
    if (TreeCost(counts, lengths) < bestCost) bestLengths = lengths;
    return bestLengths;
}

Codes FitCodes(const uint8_t* data, const std::vector<Step>& steps, const Params& p) {
    std::vector<uint32_t> lit(kLiteralSymbols, 0), len(kLengthSymbols, 0), dist(kDistanceSymbols, 0);
    size_t pos = 0;
    for (const Step& s : steps) {
        if (s.length == 0) {
            ++lit[data[pos]];
            ++pos;
        } else {
            ++len[std::min(s.length - p.minMatch, 63u)];
            ++dist[(s.distance - 1u) >> p.lowBits];
            pos += s.length;
        }
    }
    Codes c;
    if (p.literalTree) c.literal = CompactLengths(lit);
    c.length = CompactLengths(len);
    c.distance = CompactLengths(dist);
    return c;
}

uint64_t TotalBits(const uint8_t* data, const std::vector<Step>& steps, const Codes& c, const Params& p) {
    const Prices pr = PricesFor(c, p);
    uint64_t bits = HeaderBits(c, p);
    size_t pos = 0;
    for (const Step& s : steps) {
        bits += StepPrice(pr, data, pos, s);
        pos += s.length == 0 ? 1 : s.length;
    }
    return bits;
}

// How a stream ends, by the bit offset within its byte at which the last step starts and the
// step's bits: Early when the step lies within one byte (the decoder would load the last byte
// before it and stop short), Flush when it crosses into the last byte and ends on its
// boundary, Marked when it ends inside the last byte, leaving bits for the closing set bit.
enum class End { Early, Flush, Marked };

End EndOf(unsigned residue, uint32_t bits) {
    if (residue + bits < 9) return End::Early;
    return (residue + bits) % 8 == 0 ? End::Flush : End::Marked;
}

End EndOf(const uint8_t* data, const std::vector<Step>& steps, const Codes& c, const Params& p) {
    const Prices pr = PricesFor(c, p);
    uint64_t bits = HeaderBits(c, p);
    size_t pos = 0;
    for (size_t k = 0; k + 1 < steps.size(); ++k) {
        bits += StepPrice(pr, data, pos, steps[k]);
        pos += steps[k].length == 0 ? 1 : steps[k].length;
    }
    return EndOf(static_cast<unsigned>(bits % 8), StepPrice(pr, data, pos, steps.back()));
}

// Parses the last stretch again, tracking the bit offset within the byte, for the cheapest
// end of at least the kind wanted. False when no parse of the stretch has one.
bool ReparseTail(const uint8_t* data, size_t n, const MatchTable& t, const Codes& c, const Params& p,
                 End wanted, std::vector<Step>& steps) {
    const Prices pr = PricesFor(c, p);
    // Keep the steps that end at or before n - kTailBytes.
    uint64_t bits = HeaderBits(c, p);
    size_t from = 0, kept = 0;
    for (size_t pos = 0; kept < steps.size();) {
        const size_t next = pos + (steps[kept].length == 0 ? 1 : steps[kept].length);
        if (next + kTailBytes > n) break;
        bits += StepPrice(pr, data, pos, steps[kept]);
        pos = next;
        from = pos;
        ++kept;
    }
    const size_t span = n - from;
    struct State {
        uint32_t cost = kInfinite;
        uint8_t prevResidue = 0;
        Step via{0, 0};
    };
    std::vector<State> dp((span + 1) * 8);
    auto at = [&](size_t pos, unsigned r) -> State& { return dp[(pos - from) * 8 + r]; };
    at(from, static_cast<unsigned>(bits % 8)).cost = 0;
    auto relax = [&](unsigned r, uint32_t base, uint32_t price, size_t to, Step s) {
        if (to == n && EndOf(r, price) < wanted) return;
        State& dst = at(to, (r + price) % 8);
        if (base + price < dst.cost) {
            dst.cost = base + price;
            dst.prevResidue = static_cast<uint8_t>(r);
            dst.via = s;
        }
    };
    for (size_t pos = from; pos < n; ++pos) {
        for (unsigned r = 0; r < 8; ++r) {
            const uint32_t base = at(pos, r).cost;
            if (base == kInfinite) continue;
            relax(r, base, pr.literal[data[pos]], pos + 1, Step{0, 0});
            for (uint32_t k = t.start[pos]; k < t.start[pos + 1]; ++k) {
                const Match& m = t.list[k];
                const unsigned shortest = k == t.start[pos] ? p.minMatch : t.list[k - 1].length + 1u;
                for (unsigned l = shortest; l <= m.length; ++l)
                    relax(r, base, pr.Match(l, m.distance), pos + l,
                          Step{static_cast<uint16_t>(l), m.distance});
            }
        }
    }
    unsigned bestR = 8;
    for (unsigned r = 0; r < 8; ++r)
        if (at(n, r).cost != kInfinite && (bestR == 8 || at(n, r).cost < at(n, bestR).cost)) bestR = r;
    if (bestR == 8) return false;
    std::vector<Step> tail;
    for (size_t pos = n; pos > from;) {
        const State& s = at(pos, bestR);
        tail.push_back(s.via);
        bestR = s.prevResidue;
        pos -= s.via.length == 0 ? 1 : s.via.length;
    }
    steps.resize(kept);
    steps.insert(steps.end(), tail.rbegin(), tail.rend());
    return true;
}

// Gives `symbol` a code of at least `minimum` bits and completes the code again by shortening
// the longest codes of the other symbols.
void Lengthen(std::vector<uint8_t>& lengths, unsigned symbol, unsigned minimum) {
    if (lengths[symbol] >= minimum) return;
    lengths[symbol] = static_cast<uint8_t>(minimum);
    uint32_t kraft = 0;
    for (uint8_t l : lengths)
        kraft += 1u << (kMaxCodeLength - l);
    while (kraft < (1u << kMaxCodeLength)) {
        size_t pick = lengths.size();
        for (size_t s = 0; s < lengths.size(); ++s)
            if (s != symbol && lengths[s] > 1 && (pick == lengths.size() || lengths[s] >= lengths[pick]))
                pick = s;
        if (pick == lengths.size()) throw std::logic_error("implode: cannot complete the code");
        kraft += 1u << (kMaxCodeLength - lengths[pick]);
        --lengths[pick];
    }
    if (kraft != (1u << kMaxCodeLength)) throw std::logic_error("implode: code lengths over-subscribed");
}

class BitWriter {
  public:
    void Put(uint32_t value, unsigned count) {
        acc_ |= static_cast<uint64_t>(value & ((1ull << count) - 1)) << fill_;
        fill_ += count;
        while (fill_ >= 8) {
            bytes_.push_back(static_cast<uint8_t>(acc_));
            acc_ >>= 8;
            fill_ -= 8;
        }
    }
    // The code's most significant bit goes first.
    void PutCode(uint16_t code, unsigned length) {
        uint32_t reversed = 0;
        for (unsigned i = 0; i < length; ++i)
            reversed |= ((code >> i) & 1u) << (length - 1 - i);
        Put(reversed, length);
    }
    // The bit after the last one set and the rest of its byte clear; nothing when the bits
    // end on a byte boundary.
    std::vector<uint8_t> Finish() {
        if (fill_ > 0) bytes_.push_back(static_cast<uint8_t>(acc_ | (1u << fill_)));
        return std::move(bytes_);
    }

  private:
    std::vector<uint8_t> bytes_;
    uint64_t acc_ = 0;
    unsigned fill_ = 0;
};

void WriteTree(BitWriter& out, const std::vector<uint8_t>& lengths) {
    const std::vector<uint8_t> entries = TreeDescription(lengths);
    out.Put(static_cast<uint32_t>(entries.size() - 1), 8);
    for (uint8_t e : entries)
        out.Put(e, 8);
}

std::vector<uint8_t> Emit(const uint8_t* data, const std::vector<Step>& steps, const Codes& c,
                          const Params& p) {
    for (const auto* lengths : {&c.literal, &c.length, &c.distance})
        if (!lengths->empty() && !IsPrefixCode(*lengths))
            throw std::logic_error("implode: not a prefix code");
    BitWriter out;
    if (p.literalTree) WriteTree(out, c.literal);
    WriteTree(out, c.length);
    WriteTree(out, c.distance);
    std::vector<uint16_t> literalCodes;
    if (p.literalTree) literalCodes = AssignCodes(c.literal);
    const std::vector<uint16_t> lengthCodes = AssignCodes(c.length), distanceCodes = AssignCodes(c.distance);
    size_t pos = 0;
    for (const Step& s : steps) {
        if (s.length == 0) {
            out.Put(1, 1);
            const uint8_t b = data[pos++];
            if (p.literalTree)
                out.PutCode(literalCodes[b], c.literal[b]);
            else
                out.Put(b, 8);
        } else {
            const unsigned d = s.distance - 1u, high = d >> p.lowBits;
            const unsigned l = s.length - p.minMatch, symbol = std::min(l, 63u);
            out.Put(0, 1);
            out.Put(d, p.lowBits);
            out.PutCode(distanceCodes[high], c.distance[high]);
            out.PutCode(lengthCodes[symbol], c.length[symbol]);
            if (symbol == 63) out.Put(l - 63, 8);
            pos += s.length;
        }
    }
    return out.Finish();
}

} // namespace

std::vector<uint8_t> CodeLengths(const std::vector<uint32_t>& counts, unsigned maxLength) {
    const size_t n = counts.size();
    if (n < 2 || maxLength > kMaxCodeLength || n > (size_t{1} << maxLength))
        throw std::invalid_argument("CodeLengths: unsupported alphabet");
    std::vector<uint32_t> order(n);
    std::iota(order.begin(), order.end(), 0u);
    std::stable_sort(order.begin(), order.end(),
                     [&](uint32_t a, uint32_t b) { return counts[a] < counts[b]; });

    // Package-merge: level 0 holds the leaves; each further level merges the leaves with the
    // pairs of the level below. Packages refer to their pair by position in the level below.
    struct Item {
        uint64_t weight;
        int32_t leaf; // symbol, or -1 for a package
    };
    std::vector<std::vector<Item>> levels(maxLength);
    for (uint32_t s : order)
        levels[0].push_back({counts[s], static_cast<int32_t>(s)});
    for (unsigned k = 1; k < maxLength; ++k) {
        const auto& below = levels[k - 1];
        auto& level = levels[k];
        size_t leaf = 0, pair = 0;
        const size_t pairs = below.size() / 2;
        while (leaf < n || pair < pairs) {
            const bool takeLeaf =
                pair == pairs ||
                (leaf < n && counts[order[leaf]] <= below[2 * pair].weight + below[2 * pair + 1].weight);
            if (takeLeaf) {
                level.push_back({counts[order[leaf]], static_cast<int32_t>(order[leaf])});
                ++leaf;
            } else {
                level.push_back({below[2 * pair].weight + below[2 * pair + 1].weight, -1});
                ++pair;
            }
        }
    }
    std::vector<uint8_t> lengths(n, 0);
    size_t take = 2 * n - 2;
    for (unsigned k = maxLength; k-- > 0;) {
        size_t packages = 0;
        for (size_t i = 0; i < take; ++i) {
            const Item& it = levels[k][i];
            if (it.leaf >= 0)
                ++lengths[static_cast<size_t>(it.leaf)];
            else
                ++packages;
        }
        take = 2 * packages;
    }
    return lengths;
}

std::vector<uint16_t> AssignCodes(const std::vector<uint8_t>& lengths) {
    std::vector<uint16_t> order(lengths.size());
    std::iota(order.begin(), order.end(), uint16_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](uint16_t a, uint16_t b) { return lengths[a] < lengths[b]; });
    std::vector<uint16_t> codes(lengths.size(), 0);
    uint16_t code = 0, increment = 0;
    unsigned lastLength = 0;
    for (size_t i = order.size(); i-- > 0;) {
        code = static_cast<uint16_t>(code + increment);
        const unsigned length = lengths[order[i]];
        if (length != lastLength) {
            lastLength = length;
            increment = static_cast<uint16_t>(1u << (16 - length));
        }
        codes[order[i]] = static_cast<uint16_t>(code >> (16 - length));
    }
    return codes;
}

bool IsPrefixCode(const std::vector<uint8_t>& lengths) {
    const size_t n = lengths.size();
    for (uint8_t l : lengths)
        if (l < 1 || l > kMaxCodeLength) return false;
    const std::vector<uint16_t> codes = AssignCodes(lengths);
    // The decoder's tree: node links, 0xFFFF empty, values below n are symbols.
    constexpr uint16_t kEmpty = 0xFFFF;
    std::vector<std::array<uint16_t, 2>> nodes(2 * n, {kEmpty, kEmpty});
    const uint16_t root = static_cast<uint16_t>(2 * n - 1);
    uint16_t next = static_cast<uint16_t>(2 * n - 2);
    // Longest codes first, as the decoder inserts them.
    std::vector<uint16_t> order(n);
    std::iota(order.begin(), order.end(), uint16_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](uint16_t a, uint16_t b) { return lengths[a] < lengths[b]; });
    for (size_t i = n; i-- > 0;) {
        const uint16_t s = order[i];
        uint16_t node = root;
        for (int bit = lengths[s] - 1; bit >= 0; --bit) {
            uint16_t& link = nodes[node][(codes[s] >> bit) & 1];
            if (bit == 0) {
                if (link != kEmpty) return false;
                link = s;
            } else {
                if (link == kEmpty) {
                    if (next < n) return false;
                    link = next--;
                } else if (link < n) {
                    return false;
                }
                node = link;
            }
        }
    }
    return true;
}

std::vector<uint8_t> Implode(const uint8_t* data, size_t size, const Options& options, Stats* stats) {
    if (size == 0) throw std::invalid_argument("Implode: nothing to compress");
    const Params p = ParamsFor(options);
    const MatchTable table = FindMatches(data, size, p);

    std::vector<Step> steps = GreedyParse(size, table);
    Codes codes = FitCodes(data, steps, p);
    uint64_t bestBits = TotalBits(data, steps, codes, p);
    std::vector<Step> bestSteps = steps;
    Codes bestCodes = codes;
    int idle = 0;
    for (int pass = 0; pass < options.passes && idle < 2; ++pass) {
        steps = OptimalParse(data, size, table, PricesFor(codes, p), p);
        codes = FitCodes(data, steps, p);
        const uint64_t bits = TotalBits(data, steps, codes, p);
        if (bits < bestBits) {
            bestBits = bits;
            bestSteps = steps;
            bestCodes = codes;
            idle = 0;
        } else {
            ++idle;
        }
    }

    unsigned endAdjustment = 0;
    const End end = EndOf(data, bestSteps, bestCodes, p);
    if (end != End::Marked) {
        std::vector<Step> again = bestSteps;
        if (ReparseTail(data, size, table, bestCodes, p, End::Marked, again) ||
            (end == End::Early && ReparseTail(data, size, table, bestCodes, p, End::Flush, again))) {
            endAdjustment = 1;
            bestSteps = std::move(again);
        } else if (end == End::Early) {
            // Only a literal through the literal tree can be this short: 9 bits with the flag
            // cross a byte boundary wherever they start.
            endAdjustment = 2;
            Lengthen(bestCodes.literal, data[size - 1], 8);
        }
    }
    if (EndOf(data, bestSteps, bestCodes, p) == End::Early)
        throw std::logic_error("implode: the stream would end early");

    std::vector<uint8_t> stream = Emit(data, bestSteps, bestCodes, p);
    if (stats) {
        stats->treeBytes = HeaderBits(bestCodes, p) / 8;
        stats->literals = stats->matches = 0;
        for (const Step& s : bestSteps)
            ++(s.length == 0 ? stats->literals : stats->matches);
        stats->streamBytes = stream.size();
        stats->endAdjustment = endAdjustment;
    }
    return stream;
}

std::vector<uint8_t> ImplodeBlob(const uint8_t* data, size_t size, const Options& options) {
    const std::vector<uint8_t> stream = Implode(data, size, options);
    const uint16_t flags = FlagWord(options);
    std::vector<uint8_t> blob(stream.size() + 2);
    blob[0] = static_cast<uint8_t>(flags);
    blob[1] = static_cast<uint8_t>(flags >> 8);
    std::copy(stream.begin(), stream.end(), blob.begin() + 2);
    return blob;
}

} // namespace implode
