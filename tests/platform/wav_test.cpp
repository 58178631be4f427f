// The WAV writer of the audio capture at the format's size limit: its sizes are 32-bit, so a
// longer sound must stop at the limit and say so rather than wrap.
#include "platform/headless/wav.h"

#include <algorithm>
#include <filesystem>
#include <iterator>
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

// Written as the clock goes, a piece at a time as the headless clock hands them over (the
// music rendered up to each moment, then the speaker's changes made there), the capture is
// the file a save of the whole sound at once writes, at the limit too; it holds no more than
// a piece of music at a time, and the path holds nothing until the end.
TEST_F(WavFile, WrittenAsItPlaysTheFileIsTheOneSavedWhole) {
    using pc::headless::ToneChange;
    std::vector<int16_t> music(30000);
    for (size_t i = 0; i < music.size(); ++i)
        music[i] = static_cast<int16_t>((i * 37 % 2001) - 1000);
    // Changes on and off sample edges, two at one moment (the later holds), one past the music.
    const std::vector<ToneChange> moments = {{0, 700},     {12345, 0},  {50000, 1500},   {50000, 900},
                                             {333333, 40}, {900000, 0}, {1200000, 3000}, {1500000, 0}};
    const uint64_t end = 1600000; // 35,280 samples: the last ones without music
    struct Case {
        uint64_t limit;
        uint64_t step; // us the clock moves at a time
    };
    for (const Case& c : {Case{pc::headless::kWavMaxSamples, 1000}, Case{pc::headless::kWavMaxSamples, 77777},
                          Case{20000, 3000}, Case{1, 50000}}) {
        SCOPED_TRACE(c.step);
        std::vector<ToneChange> tones; // the changes as the whole save sees them (the later of a pair)
        for (const ToneChange& t : moments) {
            if (!tones.empty() && tones.back().at == t.at)
                tones.back() = t;
            else
                tones.push_back(t);
        }
        std::string wholeError;
        const bool wholeOk = pc::headless::SaveAudio("whole.wav", tones, music, end, wholeError, c.limit);
        const std::string whole = ReadFile("whole.wav");

        pc::headless::WavStream wav;
        pc::headless::WavBegin(wav, "piecewise.wav", c.limit);
        size_t next = 0;
        size_t mostMusicHeld = 0;
        for (uint64_t now = 0;;) {
            for (; next < moments.size() && moments[next].at <= now; ++next)
                pc::headless::WavTone(wav, moments[next].at, moments[next].freq);
            if (now == end) break;
            // The clock stops at each change, as the program's waits end where it makes them.
            uint64_t to = std::min(end, now + c.step);
            if (next < moments.size()) to = std::min(to, moments[next].at);
            now = to;
            const uint64_t upTo = to * pc::headless::kSampleRate / 1000000u;
            const auto n = static_cast<uint32_t>(upTo - wav.rendered);
            const uint64_t from = wav.rendered;
            int16_t* out = pc::headless::WavMusic(wav, n);
            for (uint32_t k = 0; k < n; ++k)
                out[k] = from + k < music.size() ? music[from + k] : int16_t{0};
            mostMusicHeld = std::max(mostMusicHeld, wav.music.size());
            pc::headless::WavWriteTo(wav, upTo);
            EXPECT_FALSE(std::filesystem::exists("piecewise.wav"));
        }
        std::string error;
        EXPECT_EQ(pc::headless::WavEnd(wav, end, error), wholeOk);
        EXPECT_EQ(error, wholeError.empty() ? "" : "piecewise" + wholeError.substr(5));
        const std::string piecewise = ReadFile("piecewise.wav");
        ASSERT_EQ(piecewise.size(), whole.size());
        const auto differ = std::mismatch(piecewise.begin(), piecewise.end(), whole.begin());
        EXPECT_EQ(differ.first - piecewise.begin(), static_cast<std::ptrdiff_t>(whole.size()))
            << "the files differ from this byte on";
        EXPECT_LE(mostMusicHeld, c.step * pc::headless::kSampleRate / 1000000u + 1);
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), {}), 2) << "a temporary file left";
        std::filesystem::remove("whole.wav");
        std::filesystem::remove("piecewise.wav");
    }
}
