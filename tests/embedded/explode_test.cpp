// Explode on hand-made streams: the flag-word table, the window, the longest match, the end
// test and the three kinds of damage. Every stream is also decoded by the plain reference
// decoder, which must agree byte for byte.
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>

#include "embedded/explode.h"
#include "implode.h"
#include "late_symbol.h"
#include "reference_explode.h"
#include "samples.h"
#include "stream_builder.h"
#include "tree_encoding.h"

namespace {

constexpr uint8_t kCanary = 0xA5;
constexpr size_t kCanaryBytes = 32;

struct Decoded {
    ExplodeResult result;
    uint32_t produced;
    std::vector<uint8_t> bytes; // the first `produced` bytes of the destination
};

// Decodes into a destination of `capacity` bytes followed by canary bytes that must survive.
Decoded Decode(const uint8_t* stream, uint16_t length, uint32_t capacity,
               ExplodeEnd end = ExplodeEnd::LastByte) {
    std::vector<uint8_t> destination(capacity + kCanaryBytes, kCanary);
    Decoded d{};
    d.result = Explode(stream, destination.data(), length, capacity, &d.produced, end);
    EXPECT_LE(d.produced, capacity);
    for (size_t i = capacity; i < destination.size(); ++i)
        EXPECT_EQ(destination[i], kCanary) << "written past the capacity at " << i;
    d.bytes.assign(destination.begin(), destination.begin() + std::min(d.produced, capacity));

    std::vector<uint8_t> again(capacity + 1, 0);
    const reference::Result r = reference::Explode(stream, again.data(), length, capacity, end);
    EXPECT_EQ(r.result, d.result) << "the reference decoder disagrees";
    EXPECT_EQ(r.produced, d.produced) << "the reference decoder disagrees";
    if (r.produced == d.produced) {
        EXPECT_TRUE(std::equal(d.bytes.begin(), d.bytes.end(), again.begin()))
            << "the reference decoder disagrees";
    }
    return d;
}

Decoded Decode(const StreamBuilder& s, uint32_t capacity = 70000, ExplodeEnd end = ExplodeEnd::LastByte) {
    return Decode(s.Stream(), s.Length(), capacity, end);
}

// What a sequence of literals and matches decodes to, with zeros before the first byte.
class Expected {
  public:
    Expected& Literal(uint8_t b) {
        bytes.push_back(b);
        return *this;
    }
    Expected& Match(size_t back, size_t length) {
        for (size_t i = 0; i < length; ++i)
            bytes.push_back(bytes.size() >= back ? bytes[bytes.size() - back] : 0);
        return *this;
    }
    std::vector<uint8_t> bytes;
};

const uint16_t kFlagWords[] = {0x0000, 0x0002, 0x0004, 0x0006};

} // namespace

TEST(Explode, FlagWordChoosesLiteralsLowDistanceBitsAndShortestMatch) {
    // The distance 65 needs the seventh low bit with the large window and the high symbol 1
    // with the small one; the shortest match is 2 bytes with two trees and 3 with three.
    for (uint16_t flags : kFlagWords) {
        SCOPED_TRACE("flag word " + std::to_string(flags));
        const unsigned shortest = (flags & 4) ? 3 : 2;
        StreamBuilder s(flags);
        Expected e;
        s.UniformTrees();
        for (unsigned i = 0; i < 70; ++i) {
            s.Literal(static_cast<uint8_t>(i * 3));
            e.Literal(static_cast<uint8_t>(i * 3));
        }
        s.Match(65, 5).Match(1, shortest).Match(70, 12).Literal(0xFF);
        e.Match(65, 5).Match(1, shortest).Match(70, 12).Literal(0xFF);
        s.Finish();
        const Decoded d = Decode(s);
        EXPECT_EQ(d.result, ExplodeResult::Ok);
        EXPECT_EQ(d.bytes, e.bytes);
    }
}

TEST(Explode, DistanceOneRepeatsTheLastByte) {
    for (uint16_t flags : kFlagWords) {
        StreamBuilder s(flags);
        s.UniformTrees().Literal(0x41).Match(1, 10).Finish();
        const Decoded d = Decode(s);
        EXPECT_EQ(d.result, ExplodeResult::Ok);
        EXPECT_EQ(d.bytes, std::vector<uint8_t>(11, 0x41)) << "flag word " << flags;
    }
}

TEST(Explode, LengthCode63WithAnExtraByteOf255IsTheLongestMatch) {
    const struct {
        uint16_t flags;
        unsigned longest;
    } cases[] = {{0x0000, 320}, {0x0002, 320}, {0x0004, 321}, {0x0006, 321}};
    for (const auto& c : cases) {
        StreamBuilder s(c.flags);
        s.UniformTrees().Literal('x').Match(1, c.longest).Literal('y').Finish();
        std::vector<uint8_t> want(1 + c.longest, 'x');
        want.push_back('y');
        const Decoded d = Decode(s);
        EXPECT_EQ(d.result, ExplodeResult::Ok);
        EXPECT_EQ(d.bytes, want) << "flag word " << c.flags;
    }
}

TEST(Explode, DistancesBeforeTheFirstByteReadTheZeroedWindow) {
    struct Case {
        const char* what;
        uint16_t flags;
        std::vector<std::pair<unsigned, unsigned>> steps; // (0, byte) literal, (back, length) match
    };
    std::vector<std::pair<unsigned, unsigned>> wrap;
    for (unsigned i = 0; i < 4100; ++i)
        wrap.push_back({0, (i * 7 + i / 256) & 0xFF});
    wrap.push_back({4096, 9});
    std::vector<std::pair<unsigned, unsigned>> wrapLarge;
    for (unsigned i = 0; i < 8200; ++i)
        wrapLarge.push_back({0, (i * 5 + i / 256) & 0xFF});
    wrapLarge.push_back({8192, 9});
    const Case cases[] = {
        {"a match partly before the first byte", 0x0000, {{0, 'A'}, {0, 'B'}, {4, 6}}},
        {"the first symbol a match (small window)", 0x0000, {{4096, 3}, {0, 'C'}, {2, 4}}},
        {"the first symbol a match (large window)", 0x0006, {{8192, 5}, {0, 'C'}, {8192, 4}}},
        {"the farthest distance after 4100 bytes", 0x0004, wrap},
        {"the farthest distance after 8200 bytes", 0x0002, wrapLarge},
    };
    for (const Case& c : cases) {
        StreamBuilder s(c.flags);
        Expected e;
        s.UniformTrees();
        for (auto [back, value] : c.steps) {
            if (back == 0) {
                s.Literal(static_cast<uint8_t>(value));
                e.Literal(static_cast<uint8_t>(value));
            } else {
                s.Match(back, value);
                e.Match(back, value);
            }
        }
        s.Finish();
        const Decoded d = Decode(s);
        EXPECT_EQ(d.result, ExplodeResult::Ok) << c.what;
        EXPECT_EQ(d.bytes, e.bytes) << c.what;
    }
    // The first case spelled out.
    StreamBuilder s(0);
    s.UniformTrees().Literal('A').Literal('B').Match(4, 6).Finish();
    EXPECT_EQ(Decode(s).bytes, (std::vector<uint8_t>{'A', 'B', 0, 0, 'A', 'B', 0, 0}));
}

TEST(Explode, LastByteLoadedDuringAMatchCompletesTheMatchThenStops) {
    StreamBuilder s(0);
    s.UniformTrees().Literal('A').Literal('B');
    const uint64_t matchStart = s.BitCount();
    s.Match(2, 40);
    const uint64_t matchEnd = s.BitCount();
    // Left-over bits that would decode as further literals if the decoder went on.
    s.Bits(0x7F, 8 - matchEnd % 8);
    ASSERT_LT(matchStart, 8u * (s.Length() - 1u));
    ASSERT_GT(matchEnd, 8u * (s.Length() - 1u));
    const Decoded d = Decode(s);
    EXPECT_EQ(d.result, ExplodeResult::Ok);
    EXPECT_EQ(d.bytes, Expected().Literal('A').Literal('B').Match(2, 40).bytes);
}

TEST(Explode, EndTestStopsAfterTheSymbolDuringWhichTheLastByteIsLoaded) {
    StreamBuilder s(0);
    s.UniformTrees().Literal('A');
    const uint64_t afterA = s.BitCount();
    s.Literal('B').Finish();
    EXPECT_EQ(Decode(s).bytes, (std::vector<uint8_t>{'A', 'B'}));
    // One byte shorter: its last byte is loaded while 'A' is read, so 'B' is never decoded.
    const uint16_t shorter = static_cast<uint16_t>(s.Length() - 1);
    ASSERT_GE(afterA, 8u * (shorter - 1u));
    const Decoded d = Decode(s.Stream(), shorter, 100);
    EXPECT_EQ(d.result, ExplodeResult::Ok);
    EXPECT_EQ(d.bytes, std::vector<uint8_t>{'A'});
    // A single byte of stream: one symbol is always decoded, from the zeros beyond the end.
    const uint8_t one[] = {0, 0, 0xFF};
    const Decoded single = Decode(one + 2, 1, 100);
    EXPECT_EQ(single.result, ExplodeResult::BadTree);
}

TEST(Explode, ASymbolInTheLastBytesSpareBitsIsDecodedOnlyWhenDecodingToTheCapacity) {
    const std::vector<uint8_t> text = samples::EnglishText(600, 7);
    const std::optional<late::Blob> lateBlob = late::Make(text, 300);
    ASSERT_TRUE(lateBlob) << "no prefix of the text leaves room for its last byte";
    const uint32_t n = static_cast<uint32_t>(lateBlob->decoded.size());
    const std::vector<uint8_t> head(lateBlob->decoded.begin(), lateBlob->decoded.end() - 1);
    StreamBuilder own(0); // as the compressor ends a stream: the closing set bit after the last symbol
    own.UniformTrees().Literal('A').Literal('B').Match(2, 6).Finish();
    const std::vector<uint8_t> ownBytes = Expected().Literal('A').Literal('B').Match(2, 6).bytes;
    const struct {
        const char* what;
        bool late;
        uint32_t capacity;
        ExplodeEnd end;
        ExplodeResult result;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"late literal, end test", true, n + 10, ExplodeEnd::LastByte, ExplodeResult::Ok, head},
        {"late literal, to the size", true, n, ExplodeEnd::Capacity, ExplodeResult::Ok, lateBlob->decoded},
        {"late literal, to a size one short", true, n - 1, ExplodeEnd::Capacity, ExplodeResult::Ok, head},
        {"late literal, to a size one beyond", true, n + 1, ExplodeEnd::Capacity, ExplodeResult::Exhausted,
         lateBlob->decoded},
        {"late literal, to no size at all", true, 0, ExplodeEnd::Capacity, ExplodeResult::Ok, {}},
        {"own ending, end test", false, 100, ExplodeEnd::LastByte, ExplodeResult::Ok, ownBytes},
        {"own ending, to the size", false, 8, ExplodeEnd::Capacity, ExplodeResult::Ok, ownBytes},
        // The closing set bit reads as a literal flag whose 8 bits lie beyond the stream.
        {"own ending, to a size one beyond", false, 9, ExplodeEnd::Capacity, ExplodeResult::Exhausted,
         ownBytes},
    };
    for (const auto& c : cases) {
        const Decoded d = c.late ? Decode(lateBlob->blob.data() + 2,
                                          static_cast<uint16_t>(lateBlob->blob.size() - 2), c.capacity, c.end)
                                 : Decode(own, c.capacity, c.end);
        EXPECT_EQ(d.result, c.result) << c.what;
        EXPECT_EQ(d.bytes, c.bytes) << c.what;
    }
}

TEST(Explode, DamagedTreeDescriptionsAreReported) {
    using Entries = std::vector<uint8_t>;
    const Entries six = StreamBuilder::Uniform(64, 6);
    Entries literal255(15, 0xF7);
    literal255.push_back(0xE7);
    const struct {
        const char* what;
        uint16_t flags;
        Entries literal, length, distance;
    } cases[] = {
        {"63 length symbols", 0, {}, {0xF5, 0xF5, 0xF5, 0xE5}, six},
        {"65 length symbols", 0, {}, {0xF5, 0xF5, 0xF5, 0xF5, 0x05}, six},
        {"255 literal symbols", 4, literal255, six, six},
        {"64 distance codes of one bit", 0, {}, six, {0xF0, 0xF0, 0xF0, 0xF0}},
        {"a 2-bit code the prefix of 16-bit ones", 2, {}, six, {0x00, 0x01, 0xFF, 0xFF, 0xFF, 0xDF}},
        {"more entries than symbols, read from beyond the stream", 0, {}, six, {0xF5}},
    };
    for (const auto& c : cases) {
        StreamBuilder s(c.flags);
        if (c.flags & 4) s.Tree(c.literal);
        s.Tree(c.length);
        if (c.distance.size() == 1) {
            s.Bits(255, 8); // promises 256 entries; the stream ends first and reads as zeros
        } else {
            s.Tree(c.distance);
        }
        s.Literal('A').Finish();
        const Decoded d = Decode(s);
        EXPECT_EQ(d.result, ExplodeResult::BadTree) << c.what;
        EXPECT_EQ(d.produced, 0u) << c.what;
    }
}

TEST(Explode, ReachingACodeNoSymbolOwnsIsReported) {
    // A tree whose every symbol has one bit more than fills it: the codes all begin with 0, so
    // a code beginning with 1 leads nowhere.
    const struct {
        const char* what;
        uint16_t flags;
        int incomplete; // 0 literal, 1 length, 2 distance
        uint32_t producedBefore;
    } cases[] = {{"literal tree", 6, 0, 0}, {"length tree", 0, 1, 1}, {"distance tree", 2, 2, 1}};
    for (const auto& c : cases) {
        StreamBuilder s(c.flags);
        if (c.flags & 4)
            s.Tree(c.incomplete == 0 ? StreamBuilder::Uniform(256, 9) : StreamBuilder::Uniform(256, 8));
        s.Tree(StreamBuilder::Uniform(64, c.incomplete == 1 ? 7 : 6));
        s.Tree(StreamBuilder::Uniform(64, c.incomplete == 2 ? 7 : 6));
        const unsigned lowBits = (c.flags & 2) ? 7 : 6;
        if (c.incomplete == 0) {
            s.Bits(1, 1).Bits(1, 1); // a literal whose code starts with 1
        } else {
            s.Bits(1, 1).Bits('A', 8); // a literal through 8 raw bits
            s.Bits(0, 1).Bits(0, lowBits);
            if (c.incomplete == 1) s.Code(63, 6); // distance symbol 0
            s.Bits(1, 1);
        }
        s.Bits(0, 16).Finish();
        const Decoded d = Decode(s);
        EXPECT_EQ(d.result, ExplodeResult::EmptyLink) << c.what;
        EXPECT_EQ(d.produced, c.producedBefore) << c.what;
    }
}

TEST(Explode, OutputBeyondTheCapacityIsReportedWithNothingWrittenPastIt) {
    StreamBuilder literals(0);
    literals.UniformTrees();
    for (char ch : std::string("ABCDEF"))
        literals.Literal(static_cast<uint8_t>(ch));
    literals.Finish();
    StreamBuilder match(6);
    match.UniformTrees().Literal('A').Match(1, 10).Finish();
    const struct {
        const char* what;
        const StreamBuilder& stream;
        uint32_t capacity;
        ExplodeResult result;
        uint32_t produced;
    } cases[] = {
        {"literals", literals, 3, ExplodeResult::Overflow, 3},
        {"literals, no room at all", literals, 0, ExplodeResult::Overflow, 0},
        {"literals, room exactly", literals, 6, ExplodeResult::Ok, 6},
        {"a match that does not fit", match, 5, ExplodeResult::Overflow, 1},
        {"a match that fits exactly", match, 11, ExplodeResult::Ok, 11},
    };
    for (const auto& c : cases) {
        const Decoded d = Decode(c.stream, c.capacity);
        EXPECT_EQ(d.result, c.result) << c.what;
        EXPECT_EQ(d.produced, c.produced) << c.what;
    }
}

TEST(Explode, AgreesWithThePlainDecoderOnArbitraryData) {
    // Valid trees of random shapes followed by random bits: deep codes, long matches, the end
    // at any bit, overflow at any point. Then entirely random streams.
    std::mt19937 rng(1234);
    for (int round = 0; round < 600; ++round) {
        const uint16_t flags = kFlagWords[round % 4];
        StreamBuilder s(flags);
        auto randomTree = [&](unsigned symbols) {
            std::vector<uint32_t> counts(symbols);
            const unsigned spread = 1 + rng() % 30;
            for (auto& c : counts)
                c = (rng() % 3 == 0) ? 0 : (1u << (rng() % spread)) + rng() % 5;
            const auto lengths = implode::CodeLengths(counts);
            s.Tree(implode::TreeDescription(lengths));
        };
        if (flags & 4) randomTree(256);
        randomTree(64);
        randomTree(64);
        const unsigned bytes = 1 + rng() % 3000;
        for (unsigned i = 0; i < bytes; ++i)
            s.Bits(rng() & 0xFF, 8);
        const uint32_t capacity = (rng() % 4 == 0) ? rng() % 2000 : 65535;
        Decode(s, capacity);
        Decode(s, capacity, ExplodeEnd::Capacity);
    }
    // Codes with holes: a complete code for one or two symbols more, less the codes that the
    // decoder's assignment would give out last, which leaves the rest unchanged and a prefix
    // code. The decoder's tree has room for one missing branch only, so some are refused for
    // want of nodes; others are spoilt by one length changed at random.
    unsigned built = 0, refused = 0;
    for (int round = 0; round < 1500; ++round) {
        const uint16_t flags = kFlagWords[round % 4];
        StreamBuilder s(flags);
        auto holedTree = [&](unsigned symbols) {
            const unsigned extra = 1 + rng() % 2;
            std::vector<uint32_t> counts(symbols + extra);
            const unsigned spread = 1 + rng() % 24;
            for (auto& c : counts)
                c = (1u << (rng() % spread)) + rng() % 7;
            const auto complete = implode::CodeLengths(counts);
            std::vector<unsigned> order(complete.size());
            for (unsigned i = 0; i < order.size(); ++i)
                order[i] = i;
            std::stable_sort(order.begin(), order.end(),
                             [&](unsigned x, unsigned y) { return complete[x] < complete[y]; });
            std::vector<bool> dropped(complete.size(), false);
            for (unsigned i = 0; i < extra; ++i)
                dropped[order[i]] = true;
            std::vector<uint8_t> lengths;
            for (unsigned i = 0; i < complete.size(); ++i)
                if (!dropped[i]) lengths.push_back(complete[i]);
            if (rng() % 5 == 0) lengths[rng() % symbols] = static_cast<uint8_t>(1 + rng() % 16);
            s.Tree(implode::TreeDescription(lengths));
        };
        if (flags & 4) holedTree(256);
        holedTree(64);
        holedTree(64);
        for (unsigned i = 0, bytes = 1 + rng() % 400; i < bytes; ++i)
            s.Bits(rng() & 0xFF, 8);
        const ExplodeResult r = Decode(s, 65535).result;
        built += r != ExplodeResult::BadTree;
        refused += r == ExplodeResult::BadTree;
    }
    EXPECT_GT(built, 100u) << "too few trees with holes could be built";
    EXPECT_GT(refused, 100u) << "too few trees were refused";
    for (int round = 0; round < 300; ++round) {
        std::vector<uint8_t> blob(2 + 1 + rng() % 1500);
        for (auto& b : blob)
            b = static_cast<uint8_t>(rng());
        Decode(blob.data() + 2, static_cast<uint16_t>(blob.size() - 2), 65535);
        Decode(blob.data() + 2, static_cast<uint16_t>(blob.size() - 2), rng() % 4000, ExplodeEnd::Capacity);
    }
}
