// The ProTracker module layout the player accepts, and the check a file passes before it is
// handed to the mixing library. Dependency-free: the module generator in tools/ writes its file
// with these offsets and runs the same check on what it wrote.
//
// A module is a 1084-byte header (title, 31 sample headers, song length, restart byte, the
// 128-entry order table, the four-byte tag), then the patterns (64 rows of 4 channels of 4-byte
// cells each), then the samples' 8-bit signed data in sample order. Lengths in the sample
// headers are big-endian 16-bit counts of 2-byte words.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace pc {

constexpr size_t kModTitleSize = 20;
constexpr size_t kModSampleCount = 31;
constexpr size_t kModSampleHeaderAt = 20;
constexpr size_t kModSampleHeaderSize =
    30; // name 22, length 2, finetune 1, volume 1, loop start 2, loop length 2
constexpr size_t kModSampleNameSize = 22;
constexpr size_t kModSongLengthAt = 950;
constexpr size_t kModRestartAt = 951;
constexpr size_t kModOrderAt = 952;
constexpr size_t kModOrderCount = 128;
constexpr size_t kModTagAt = 1080;
constexpr size_t kModHeaderSize = 1084;
constexpr size_t kModChannels = 4;
constexpr size_t kModRows = 64;
constexpr size_t kModCellSize = 4;
constexpr size_t kModPatternSize = kModRows * kModChannels * kModCellSize; // 1024
constexpr size_t kModMaxPatterns = 64;                                     // "M.K." holds 64
constexpr size_t kModMaxPatternsLong = 128;                                // "M!K!" holds more
constexpr uint8_t kModMaxVolume = 64;
constexpr char kModTag[4] = {'M', '.', 'K', '.'};

// Offsets inside one sample header.
constexpr size_t kModSampleLengthAt = 22;
constexpr size_t kModSampleFinetuneAt = 24;
constexpr size_t kModSampleVolumeAt = 25;
constexpr size_t kModSampleLoopStartAt = 26;
constexpr size_t kModSampleLoopLengthAt = 28;

// Why a file is not a module the player plays; Ok when it is.
enum class ModProblem : uint8_t {
    Ok,
    TooShort,       // shorter than the header
    NotFourChannel, // the tag is not one of the four-channel, 31-sample tags
    BadSongLength,  // song length 0 or above 128
    BadOrder,       // an order entry names a pattern beyond those the tag allows
    BadSample,      // a finetune, volume or loop that does not fit its sample
    LengthMismatch, // header, patterns and samples need more bytes than the file holds
};

inline uint16_t ModWord(const uint8_t* p) {
    return static_cast<uint16_t>((p[0] << 8) | p[1]);
}

// The number of patterns stored in the file: one more than the highest entry of the whole
// order table (entries past the song length count too, as trackers store them).
inline size_t ModPatternCount(const uint8_t* header) {
    size_t highest = 0;
    for (size_t i = 0; i < kModOrderCount; ++i)
        if (header[kModOrderAt + i] > highest) highest = header[kModOrderAt + i];
    return highest + 1;
}

// The bytes header, patterns and samples take together, as the header declares them.
inline uint64_t ModLayoutSize(const uint8_t* header) {
    uint64_t size = kModHeaderSize + ModPatternCount(header) * kModPatternSize;
    for (size_t s = 0; s < kModSampleCount; ++s) {
        const uint8_t* h = header + kModSampleHeaderAt + s * kModSampleHeaderSize;
        size += uint64_t{ModWord(h + kModSampleLengthAt)} * 2;
    }
    return size;
}

// The whole check. Accepts "M.K.", "M!K!", "4CHN" and "FLT4", the tags of four channels and 31
// samples; the file must hold at least header + patterns + sample data. Bytes after the last
// sample (a SAUCE record, a tracker's comment) are left to the mixing library, which ignores them.
// quirk(module-check-first)
inline ModProblem CheckModule(const uint8_t* data, size_t size) {
    if (data == nullptr || size < kModHeaderSize) return ModProblem::TooShort;
    const uint8_t* tag = data + kModTagAt;
    auto is = [tag](const char* t) { return std::memcmp(tag, t, 4) == 0; };
    if (!is("M.K.") && !is("M!K!") && !is("4CHN") && !is("FLT4")) return ModProblem::NotFourChannel;
    const uint8_t songLength = data[kModSongLengthAt];
    if (songLength == 0 || songLength > kModOrderCount) return ModProblem::BadSongLength;
    const size_t maxPatterns = is("M!K!") ? kModMaxPatternsLong : kModMaxPatterns;
    for (size_t i = 0; i < kModOrderCount; ++i)
        if (data[kModOrderAt + i] >= maxPatterns) return ModProblem::BadOrder;
    for (size_t s = 0; s < kModSampleCount; ++s) {
        const uint8_t* h = data + kModSampleHeaderAt + s * kModSampleHeaderSize;
        const uint32_t length = ModWord(h + kModSampleLengthAt);
        const uint32_t loopStart = ModWord(h + kModSampleLoopStartAt);
        const uint32_t loopLength = ModWord(h + kModSampleLoopLengthAt);
        if ((h[kModSampleFinetuneAt] & 0xF0) != 0 || h[kModSampleVolumeAt] > kModMaxVolume)
            return ModProblem::BadSample;
        // A loop length of 0 or 1 word means no loop; a loop must end inside its sample.
        if (loopLength > 1 && loopStart + loopLength > length) return ModProblem::BadSample;
    }
    return size >= ModLayoutSize(data) ? ModProblem::Ok : ModProblem::LengthMismatch;
}

} // namespace pc
