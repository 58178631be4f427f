// The WAV writer of the audio capture at the format's size limit: its sizes are 32-bit, so a
// longer sound must stop at the limit and say so rather than wrap.
#include "platform/headless/wav.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/playerout.h"
#include "platform/speakerwave.h"
#include "platform_fixture.h"

namespace {

uint32_t Le32(const std::string& s, size_t at) {
    uint32_t v = 0;
    for (int k = 3; k >= 0; --k)
        v = (v << 8) | static_cast<uint8_t>(s[at + static_cast<size_t>(k)]);
    return v;
}

TEST(WavSizes, FitTheir32BitsUpToTheLimitAndNotPastIt) {
    struct Case {
        uint64_t samples;
        bool fits;
        uint32_t riff, data;
    };
    const Case cases[] = {
        {0, true, 36, 0},
        {1, true, 38, 2},
        {22050, true, 44136, 44100},
        {2147483629, true, 4294967294u, 4294967258u}, // the most: 36 + data still below 2^32
        {2147483630, false, 0, 0},                    // RIFF size would be 2^32
        {2147483648, false, 0, 0},                    // data size would be 2^32
        {(1ull << 33) + 10, false, 0, 0},             // would wrap to a small, plausible size
    };
    for (const Case& c : cases) {
        uint32_t riff = 0, data = 0;
        EXPECT_EQ(pc::headless::WavSizes(c.samples, riff, data), c.fits) << c.samples;
        if (c.fits) {
            EXPECT_EQ(riff, c.riff) << c.samples;
            EXPECT_EQ(data, c.data) << c.samples;
        }
    }
    EXPECT_EQ(pc::headless::kWavMaxSamples, 2147483629u);
}

class WavFile : public ScratchDir {};

// With a small limit in place of the format's: a sound that fits is written whole; a longer
// one is written up to the limit, with the same samples a file of just that length has, and
// the save fails naming the loss.
TEST_F(WavFile, ASoundPastTheLimitStopsThereAndTheSaveFails) {
    const std::vector<pc::headless::ToneChange> tones = {{0, 1000}, {20000, 0}, {30000, 440}};
    // 45352 us are 1000 samples at 22,050 Hz (1000.01).
    std::string error;
    ASSERT_TRUE(pc::headless::SaveAudio("exact.wav", tones, {}, 45352, error, 1000)) << error;
    const std::string exact = ReadFile("exact.wav");
    ASSERT_EQ(exact.size(), 44u + 2000);

    struct Case {
        uint64_t micros;
        uint64_t limit;
        bool ok;
        size_t samples;
        const char* error;
    };
    const Case cases[] = {
        {0, 1000, true, 0, ""},
        {45352, 100000, true, 1000, ""},
        {45352, 1000, true, 1000, ""},
        {45352, 999, false, 999,
         "cut.wav: the sound is cut at 0.045 s, the most one WAV file holds; 0.000 s are lost"},
        {45352, 500, false, 500,
         "cut.wav: the sound is cut at 0.023 s, the most one WAV file holds; 0.023 s are lost"},
        {2000000, 1000, false, 1000,
         "cut.wav: the sound is cut at 0.045 s, the most one WAV file holds; 1.955 s are lost"},
    };
    for (const Case& c : cases) {
        error.clear();
        EXPECT_EQ(pc::headless::SaveAudio("cut.wav", tones, {}, c.micros, error, c.limit), c.ok) << c.micros;
        EXPECT_EQ(error, c.error) << c.micros;
        const std::string wav = ReadFile("cut.wav");
        ASSERT_EQ(wav.size(), 44 + 2 * c.samples) << c.micros;
        EXPECT_EQ(Le32(wav, 4), 36 + 2 * c.samples) << c.micros;
        EXPECT_EQ(Le32(wav, 40), 2 * c.samples) << c.micros;
        EXPECT_EQ(wav.substr(44), exact.substr(44, 2 * c.samples)) << c.micros;
    }
}

// The run's exit status tells of the loss: Finish saves with the format's limit and reports a
// failed save, here one that cannot write its file.
TEST_F(WavFile, AFailedSaveMakesTheRunFail) {
    pc::headless::Options options;
    options.audioFile = "no-such-dir/a.wav";
    StartMachine("", options);
    testing::internal::CaptureStderr();
    EXPECT_EQ(pc::headless::Finish(0, false), pc::headless::kUsageStatus);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("no-such-dir/a.wav"), std::string::npos);
}

// The capture plays the speaker as the window and the page do. Their audio output calls
// RenderAudio a block at a time and picks up a tone change at the next block; with every change
// on a block's edge (20,000 us are 441 samples at 22,050 Hz) and nothing playing beside the
// speaker, the capture must hold the very samples the output plays: the same level, and the
// wave going on through changes and silences instead of starting again.
TEST_F(WavFile, TheSpeakerSoundsAsTheWindowPlaysIt) {
    using pc::headless::ToneChange;
    struct Case {
        const char* what;
        std::vector<ToneChange> tones;
        uint64_t micros;
    };
    const Case cases[] = {
        {"one tone", {{0, 1000}}, 100000},
        {"a tone after a silence", {{0, 0}, {20000, 440}}, 100000},
        {"one tone after another", {{0, 1000}, {20000, 500}, {40000, 1234}, {80000, 0}}, 120000},
        {"a tone, a silence and another", {{0, 3000}, {20000, 0}, {60000, 700}}, 120000},
        {"a tone too high for the rate", {{0, 20000}, {40000, 50}}, 100000},
    };
    pc::ResetPlayer();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        ASSERT_TRUE(pc::headless::SaveAudio("speaker.wav", c.tones, {}, c.micros, error)) << error;
        const std::string wav = ReadFile("speaker.wav");
        const size_t samples = c.micros * pc::headless::kSampleRate / 1000000u;
        ASSERT_EQ(wav.size(), 44 + 2 * samples);
        std::vector<int16_t> captured(samples);
        for (size_t i = 0; i < samples; ++i)
            captured[i] = static_cast<int16_t>(static_cast<uint8_t>(wav[44 + 2 * i]) |
                                               static_cast<uint8_t>(wav[45 + 2 * i]) << 8);

        // The output's blocks: 100 samples, and a shorter one before each change.
        std::vector<int16_t> played(samples);
        double phase = 0;
        uint16_t freq = 0;
        size_t next = 0;
        for (size_t at = 0; at < samples;) {
            while (next < c.tones.size() && c.tones[next].at * pc::headless::kSampleRate / 1000000u <= at)
                freq = c.tones[next++].freq;
            size_t end = std::min(samples, at + 100);
            if (next < c.tones.size())
                end = std::min<size_t>(end, c.tones[next].at * pc::headless::kSampleRate / 1000000u);
            pc::RenderAudio(played.data() + at, static_cast<uint32_t>(end - at), pc::headless::kSampleRate,
                            freq, phase);
            at = end;
        }
        EXPECT_EQ(captured, played);
        EXPECT_EQ(*std::max_element(captured.begin(), captured.end()), pc::kSpeakerLevel);
    }
}

} // namespace
