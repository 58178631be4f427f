// The compressor: its codes, its streams decoded by Explode (and the reference decoder, which
// also shows where each stream's left-over bits begin), and its ratio against deflate.
#include <gtest/gtest.h>
#include <zlib.h>

#include <queue>
#include <random>
#include <string>

#include "embedded/explode.h"
#include "implode.h"
#include "reference_explode.h"
#include "samples.h"
#include "tree_encoding.h"

namespace {

using samples::Bytes;

// The four settings of bit 1 (8192-byte window) and bit 2 (literal tree). Tests that run over this
// list reach both window sizes with and without literal codes.
const uint16_t kFlagWords[] = {0x0000, 0x0002, 0x0004, 0x0006};

// Must read the same bits as the decoders do, since ExpectRoundTrip writes the flag word itself
// and passes only these options to the compressor.
implode::Options OptionsFor(uint16_t flags) {
    implode::Options o;
    o.largeWindow = flags & 2;
    o.literalTree = flags & 4;
    return o;
}

// The Kraft sum in units of 2^-16: a code of l bits takes 2^(16 - l) of 65536 slots, so exactly
// 65536 means a complete code. For 64 codes of 6 bits it is 64 * 1024 = 65536. The lengths must
// not exceed 16, or the shift count would go negative.
uint32_t Kraft(const std::vector<uint8_t>& lengths) {
    uint32_t k = 0;
    for (uint8_t l : lengths)
        k += 1u << (16 - l);
    return k;
}

// Compresses, then decodes with room to spare: the decoder must stop by itself exactly at the
// end of the input (so the last byte was loaded during the last symbol, not before it), and the
// bits of the last byte after the last symbol, if any, must be one set bit, then clear bits.
implode::Stats ExpectRoundTrip(const Bytes& input, uint16_t flags, const std::string& what) {
    SCOPED_TRACE(what + ", flag word " + std::to_string(flags));
    implode::Stats stats;
    const std::vector<uint8_t> stream =
        implode::Implode(input.data(), input.size(), OptionsFor(flags), &stats);
    EXPECT_EQ(stats.streamBytes, stream.size());
    EXPECT_LE(stream.size(), 65535u);
    // The flag word goes right before the stream, low byte first, because the decoders get a
    // pointer to the stream and look for the flags in front of it.
    std::vector<uint8_t> blob(stream.size() + 2);
    blob[0] = static_cast<uint8_t>(flags);
    blob[1] = static_cast<uint8_t>(flags >> 8);
    std::copy(stream.begin(), stream.end(), blob.begin() + 2);
    const uint16_t length = static_cast<uint16_t>(stream.size());

    // With 64 bytes of slack, a decoder that misses the end shows up as a wrong count rather than
    // stopping at the capacity. The 0xA5 filler differs from zero, so zeros that were never
    // written are noticed too.
    std::vector<uint8_t> out(input.size() + 64, 0xA5);
    uint32_t produced = 0;
    EXPECT_EQ(Explode(blob.data() + 2, out.data(), length, static_cast<uint32_t>(out.size()), &produced),
              ExplodeResult::Ok);
    EXPECT_EQ(produced, input.size());
    EXPECT_TRUE(std::equal(input.begin(), input.end(), out.begin())) << "decoded bytes differ";

    // This call decodes into the same buffer, so the comparison of Explode's bytes has to come
    // before it. What matters here is the count and the number of bits used.
    const reference::Result r =
        reference::Explode(blob.data() + 2, out.data(), length, static_cast<uint32_t>(out.size()));
    EXPECT_EQ(r.result, ExplodeResult::Ok);
    EXPECT_EQ(r.produced, input.size());
    // At least one bit of the last byte must belong to a symbol: with 10 bytes, bitsUsed has to
    // lie between 73 and 80.
    EXPECT_GT(r.bitsUsed, 8u * (length - 1u)) << "the last byte is not needed";
    EXPECT_LE(r.bitsUsed, 8u * length);
    if (r.bitsUsed < 8u * length) {
        // Bits are taken from the lowest upward, so bitsUsed % 8 is the position of the first
        // spare bit. With 10 bytes and 77 bits used, first is 5 and the last byte must read
        // 001xxxxx, which gives 1 when shifted down by 5. When all 80 bits are used there is
        // nothing to check.
        const unsigned first = static_cast<unsigned>(r.bitsUsed % 8);
        const uint8_t last = stream.back();
        EXPECT_EQ(last >> first, 1u) << "left-over bits of the last byte: " << int(last) << " from bit "
                                     << first;
    }
    return stats;
}

// Negative window bits ask zlib for raw deflate with a 32 KiB window and no header or checksum, so
// that the ratio compares compressed data alone.
size_t DeflateSize(const Bytes& in) {
    z_stream z{};
    EXPECT_EQ(deflateInit2(&z, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY), Z_OK);
    // The output has room for the worst case, which lets one call with Z_FINISH complete the
    // stream; otherwise deflate would have to be called in a loop.
    std::vector<uint8_t> out(deflateBound(&z, static_cast<uLong>(in.size())) + 64);
    z.next_in = const_cast<uint8_t*>(in.data());
    z.avail_in = static_cast<uInt>(in.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
    const size_t n = z.total_out;
    deflateEnd(&z);
    return n;
}

// An optimal unlimited prefix code by the classic pairing of the two lightest: its cost, and
// the depth of its deepest leaf as the result.
unsigned HuffmanDepth(const std::vector<uint32_t>& counts, uint64_t& cost) {
    using Item = std::pair<uint64_t, unsigned>; // weight, depth below
    // A heap with the lightest item on top. Equal weights are ordered by depth, so the shallower
    // subtree is joined first, which keeps the deepest leaf as shallow as an optimal code allows.
    std::priority_queue<Item, std::vector<Item>, std::greater<>> q;
    for (uint32_t c : counts)
        q.push({c, 0});
    // Each join puts one more bit on every symbol below it, so the sum of the joined weights is
    // the total of count times length. Counts 1, 1, 2 join as 2 and then 4: cost 6, which is 1 * 2
    // + 1 * 2 + 2 * 1, and depth 2.
    cost = 0;
    while (q.size() > 1) {
        const Item a = q.top();
        q.pop();
        const Item b = q.top();
        q.pop();
        cost += a.first + b.first;
        q.push({a.first + b.first, std::max(a.second, b.second) + 1});
    }
    // The last item left is the root. The counts must not be empty, as there would be no top to
    // read.
    return q.top().second;
}

} // namespace

TEST(CodeLengths, CompleteCodesOfOneToSixteenBitsForEverySymbol) {
    // Fibonacci counts give the most lopsided Huffman tree. From index 44 on the cap of 2^30
    // applies, and two capped counts add up to 2^31, which still fits 32 bits.
    std::vector<uint32_t> fibonacci(64);
    fibonacci[0] = fibonacci[1] = 1;
    for (size_t i = 2; i < 64; ++i)
        fibonacci[i] = std::min<uint64_t>(fibonacci[i - 1] + fibonacci[i - 2], 1u << 30);
    std::vector<uint32_t> oneUsed(256, 0);
    oneUsed[65] = 1000;
    std::vector<uint32_t> twoUsed(64, 0);
    twoUsed[0] = twoUsed[63] = 5;
    std::mt19937 rng(7);
    std::vector<uint32_t> random(256);
    // About a quarter of the counts are forced to zero, which leaves unused symbols scattered
    // between used ones.
    for (auto& c : random)
        c = rng() % 4 ? rng() % 5000 : 0;
    const struct {
        const char* what;
        std::vector<uint32_t> counts;
    } cases[] = {
        {"nothing used, 256", std::vector<uint32_t>(256, 0)},
        {"nothing used, 64", std::vector<uint32_t>(64, 0)},
        {"one literal used", oneUsed},
        {"the first and last of 64", twoUsed},
        {"Fibonacci counts (unlimited codes would reach 63 bits)", fibonacci},
        {"random counts with gaps", random},
    };
    for (const auto& c : cases) {
        const auto lengths = implode::CodeLengths(c.counts);
        ASSERT_EQ(lengths.size(), c.counts.size()) << c.what;
        // A tree description stores each length less one in four bits and must cover every symbol,
        // so unused symbols need a length from 1 to 16 as well.
        for (uint8_t l : lengths) {
            EXPECT_GE(l, 1) << c.what;
            EXPECT_LE(l, 16) << c.what;
        }
        EXPECT_EQ(Kraft(lengths), 65536u) << c.what;
        EXPECT_TRUE(implode::IsPrefixCode(lengths)) << c.what;
        // A used symbol never gets a longer code than a less used one.
        for (size_t a = 0; a < lengths.size(); ++a)
            for (size_t b = 0; b < lengths.size(); ++b)
                if (c.counts[a] > c.counts[b]) {
                    // Only strictly different counts are compared: equal counts may have to get
                    // different lengths, as three equal symbols do in the complete code 1, 2, 2.
                    EXPECT_LE(lengths[a], lengths[b]) << c.what << ": " << a << " vs " << b;
                }
    }
}

TEST(CodeLengths, AsCheapAsHuffmanWhereSixteenBitsSuffice) {
    std::mt19937 rng(99);
    for (int round = 0; round < 20; ++round) {
        std::vector<uint32_t> counts(round % 2 ? 64 : 256);
        // The floor of 200 keeps the counts within a modest ratio of each other, so that the codes
        // stay shallow; the assertion below confirms it for each round.
        for (auto& c : counts)
            c = 200 + rng() % (round < 10 ? 50 : 20000);
        uint64_t huffman = 0;
        // The call also fills in huffman, which the comparison at the end of the round needs.
        ASSERT_LE(HuffmanDepth(counts, huffman), 16u) << "round " << round << " needs a longer code";
        const auto lengths = implode::CodeLengths(counts);
        // Total bits are compared, not single lengths, because several different codes can be
        // equally cheap.
        uint64_t cost = 0;
        for (size_t s = 0; s < counts.size(); ++s)
            cost += uint64_t{counts[s]} * lengths[s];
        EXPECT_EQ(cost, huffman) << "round " << round;
    }
}

TEST(CodeLengths, WhereSixteenBitsDoNotSufficeTheCostRisesOnlyALittle) {
    // Counts from 1 to 2^20: unlimited codes need more than 16 bits.
    std::mt19937 rng(5);
    std::vector<uint32_t> counts(256);
    for (auto& c : counts)
        c = 1u << (rng() % 21);
    uint64_t huffman = 0;
    ASSERT_GT(HuffmanDepth(counts, huffman), 16u);
    const auto lengths = implode::CodeLengths(counts);
    uint64_t cost = 0;
    for (size_t s = 0; s < counts.size(); ++s)
        cost += uint64_t{counts[s]} * lengths[s];
    // A limit on the length can never beat the unlimited optimum, so a lower cost would mean that
    // the lengths do not form a proper code.
    EXPECT_GE(cost, huffman);
    EXPECT_LE(static_cast<double>(cost), static_cast<double>(huffman) * 1.01);
}

TEST(CodeAssignment, LongestCodesFromZeroUpward) {
    // Sorted (1, 0) (2, 1) (2, 2); from the last: symbol 2 gets 00, symbol 1 gets 01, and with
    // the change of length symbol 0 gets the top bit of 1000 0000 0000 0000, that is 1.
    EXPECT_EQ(implode::AssignCodes({1, 2, 2}), (std::vector<uint16_t>{1, 1, 0}));
    // Codes are handed out from the last symbol upward, so with equal lengths symbol 63 gets 0 and
    // symbol 0 gets 63.
    std::vector<uint16_t> uniform(64);
    for (unsigned s = 0; s < 64; ++s)
        uniform[s] = static_cast<uint16_t>(63 - s);
    EXPECT_EQ(implode::AssignCodes(std::vector<uint8_t>(64, 6)), uniform);
}

TEST(CodeAssignment, PrefixCheckBuildsTheDecodersTree) {
    std::vector<uint8_t> incomplete(64, 7);  // half the code space, aligned: a valid tree with holes
    std::vector<uint8_t> misaligned(64, 16); // 1, 2, then 16-bit codes: 00 lands on 0000...
    // The 62 long codes take 0 to 61 in 16 bits. Symbol 1 comes next at 62, whose top two bits are
    // 00, and that is the beginning of all the long codes.
    misaligned[0] = 1;
    misaligned[1] = 2;
    const struct {
        const char* what;
        std::vector<uint8_t> lengths;
        bool prefix;
    } cases[] = {
        {"complete", std::vector<uint8_t>(64, 6), true},
        {"over-subscribed", std::vector<uint8_t>(64, 1), false},
        {"aligned, incomplete", incomplete, true},
        {"misaligned, incomplete", misaligned, false},
        {"a length of 0", std::vector<uint8_t>(64, 0), false},
        {"a length of 17", std::vector<uint8_t>(64, 17), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(implode::IsPrefixCode(c.lengths), c.prefix) << c.what;
}

TEST(TreeDescription, RunsOfOneLengthUpToSixteenSymbolsAByte) {
    std::vector<uint8_t> mixed(44, 8); // 16 + 16 + 8 at 8 bits, then 3 at 16 bits and one at 1
    mixed[40] = mixed[41] = mixed[42] = 16;
    mixed[43] = 1;
    std::vector<uint8_t> alternating;
    // Neighbours always differ here, so each symbol costs an entry of its own.
    for (unsigned s = 0; s < 6; ++s)
        alternating.push_back(static_cast<uint8_t>(s % 2 ? 2 : 3));
    // The high four bits of an entry are the run less one, the low four the length less one: 0xF5
    // is 16 symbols of 6 bits, 0x2F is 3 of 16. The count of entries, which a decoder reads first,
    // is not part of the result.
    const struct {
        const char* what;
        std::vector<uint8_t> lengths;
        std::vector<uint8_t> entries;
    } cases[] = {
        {"64 symbols of 6 bits", std::vector<uint8_t>(64, 6), {0xF5, 0xF5, 0xF5, 0xF5}},
        {"runs cut at 16, then shorter runs", mixed, {0xF7, 0xF7, 0x77, 0x2F, 0x00}},
        {"no two neighbours alike", alternating, {0x02, 0x01, 0x02, 0x01, 0x02, 0x01}},
        {"17 symbols of 16 bits", std::vector<uint8_t>(17, 16), {0xFF, 0x0F}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(implode::TreeDescription(c.lengths), c.entries) << c.what;
}

TEST(ImplodeRoundTrip, EveryKindOfInputInEveryVariant) {
    for (const auto& c : samples::RoundTripInputs())
        for (uint16_t flags : kFlagWords)
            ExpectRoundTrip(c.bytes, flags, c.name);
}

TEST(ImplodeRoundTrip, ShortInputsEndRightAfterTheirLastSymbol) {
    // Short inputs over few byte values give literal codes of a few bits, which can end inside
    // a byte: the tail is then parsed again or the last literal's code lengthened. Both happen
    // within this set.
    std::mt19937 rng(2024);
    unsigned reparsed = 0, lengthened = 0;
    for (int round = 0; round < 240; ++round) {
        // The first half of the rounds has 1 to 12 bytes, the second half 1 to 700, over one to
        // five different letters.
        const size_t size = 1 + rng() % (round < 120 ? 12 : 700);
        const unsigned alphabet = 1 + rng() % 5;
        Bytes input(size);
        for (auto& b : input)
            b = static_cast<uint8_t>('a' + rng() % alphabet);
        const implode::Stats stats =
            ExpectRoundTrip(input, kFlagWords[round % 4], "round " + std::to_string(round));
        reparsed += stats.endAdjustment == 1;
        lengthened += stats.endAdjustment == 2;
    }
    // Without these two checks the compressor could stop taking one of the paths and the test
    // would still pass without covering it.
    EXPECT_GT(reparsed, 0u);
    EXPECT_GT(lengthened, 0u);
}

TEST(ImplodeRoundTrip, LongMatchesAroundTheFlatPriceAndTheLongestLengths) {
    // Random bytes, then a copy of their first `length` bytes, then `after` more random bytes:
    // lengths around the 63rd length symbol (one price for all longer lengths), around 256 (a
    // match taken without looking inside) and around the longest, ending at the input's end or
    // just before it.
    const Bytes random = samples::Random(700, 31);
    const size_t prefix = 400;
    for (size_t length : {64, 65, 66, 67, 200, 255, 256, 257, 300, 319, 320, 321, 322, 640})
        for (size_t after : {0, 1, 5})
            for (uint16_t flags : kFlagWords) {
                Bytes input(random.begin(), random.begin() + prefix);
                for (size_t i = 0; i < length; ++i)
                    input.push_back(input[i]);
                input.insert(input.end(), random.begin() + prefix, random.begin() + prefix + after);
                ExpectRoundTrip(input, flags,
                                std::to_string(length) + " copied, " + std::to_string(after) + " after");
            }
}

TEST(ImplodeRoundTrip, IssueBlobsWithTheirFlagWords) {
    // Matched by position with the blobs: the index first, then two text blocks, then two
    // pictures. A change of order in IssueBlobs needs the same change here.
    const uint16_t flags[] = {0x0006, 0x0000, 0x0000, 0x0000, 0x0000};
    const auto blobs = samples::IssueBlobs(DM_ISSUE_DIR, DM_ISSUE_IMAGES_DIR);
    ASSERT_EQ(blobs.size(), 5u);
    for (size_t i = 0; i < blobs.size(); ++i) {
        // The second text block is empty unless the texts exceed 64000 bytes. The compressor
        // throws on empty input, so the test stops here with the blob's name instead.
        ASSERT_FALSE(blobs[i].bytes.empty()) << blobs[i].name;
        ExpectRoundTrip(blobs[i].bytes, flags[i], blobs[i].name);
    }
}

TEST(ImplodeRatio, WithinTheGoalsAgainstDeflateLevel9) {
    // 8 KiB window, three trees.
    const struct {
        const char* what;
        Bytes input;
        double goal;
    } cases[] = {
        {"76,000 bytes of English-like text", samples::EnglishText(76000, 1), 1.10},
        {"a 320x200 picture of palette indices", samples::Picture(320, 200, 1), 1.06},
        {"a dithered 320x200 picture", samples::DitheredPicture(320, 200, 1), 1.06},
        {"36 fixed records of 433 bytes", samples::Records(36, 1), 1.06},
    };
    for (const auto& c : cases) {
        const auto stream = implode::Implode(c.input.data(), c.input.size(), OptionsFor(6));
        // Above 1 the stream is larger than deflate's: a goal of 1.10 lets 30,000 bytes of deflate
        // become at most 33,000. The flag word is not counted.
        const double ratio = static_cast<double>(stream.size()) / static_cast<double>(DeflateSize(c.input));
        EXPECT_LE(ratio, c.goal) << c.what << ": " << stream.size() << " bytes";
    }
}

TEST(Implode, NothingToCompressIsRefused) {
    // The pointer is valid, so it is the size of 0 alone that has to cause the exception.
    const uint8_t none[1] = {0};
    EXPECT_THROW(implode::Implode(none, 0, implode::Options{}), std::invalid_argument);
}
