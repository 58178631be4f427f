// The built music module as the magazine's player gets it: libxmp loads it as a four-channel,
// 31-instrument ProTracker module, it plays for more than a minute before it comes round, every
// channel plays, and the mix is loud enough without clipping. Small modules made here show that
// the score's speed and tempo and its pitches come out of a player as written.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "../support/scratch_directory.h"
#include "modwriter.h"
#include "platform/modformat.h"
#include "render.h"
#include "score.h"

namespace fs = std::filesystem;
using namespace music_test;

namespace {

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The song once through, rendered once for all the tests here.
const Rendering& Song() {
    static const Rendering r = Render(DM_MUSIC_MODULE);
    return r;
}

TEST(BuiltModule, IsTheFourChannelModuleThePlayerTakes) {
    const std::string bytes = ReadBytes(DM_MUSIC_MODULE);
    ASSERT_GE(bytes.size(), pc::kModHeaderSize);
    EXPECT_LE(bytes.size(), 250000u);
    EXPECT_EQ(std::memcmp(bytes.data() + pc::kModTagAt, "M.K.", 4), 0);
    EXPECT_EQ(pc::CheckModule(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()),
              pc::ModProblem::Ok);
    const Rendering& r = Song();
    ASSERT_TRUE(r.loaded);
    EXPECT_EQ(r.channels, 4);
    EXPECT_EQ(r.instruments, 31);
}

TEST(BuiltModule, PlaysMoreThanAMinuteBeforeItComesRound) {
    const Rendering& r = Song();
    ASSERT_TRUE(r.loaded);
    EXPECT_GE(r.totalTimeMs, 60000);
    // What was rendered up to the loop agrees with libxmp's estimate.
    const double rendered = static_cast<double>(r.pcm.size()) / kPlayerRate;
    EXPECT_NEAR(rendered, r.totalTimeMs / 1000.0, 0.1);
    EXPECT_EQ(r.orderAt.front(), 0);
}

TEST(BuiltModule, SecondTimeRoundSoundsLikeTheFirst) {
    // Nothing of the song's end may hang on into its start (a held note on a channel the intro
    // leaves silent, a volume or tempo left changed): after the last notes' tails, the start of
    // the second pass is the start of the first, sample for sample.
    const Rendering r = Render(DM_MUSIC_MODULE, -1, 2);
    ASSERT_TRUE(r.loaded);
    ASSERT_GT(r.secondPass, 0u);
    const size_t firstOrderEnd = static_cast<size_t>(
        std::find_if(r.orderAt.begin(), r.orderAt.end(), [](int o) { return o != 0; }) - r.orderAt.begin());
    ASSERT_LT(firstOrderEnd, r.secondPass);
    double sum = 0;
    const size_t from = kPlayerRate; // a second in
    for (size_t i = from; i < firstOrderEnd; ++i) {
        const double d = (r.pcm[r.secondPass + i] - r.pcm[i]) / 32768.0;
        sum += d * d;
    }
    const double difference = std::sqrt(sum / static_cast<double>(firstOrderEnd - from));
    EXPECT_LT(Decibels(difference), -60) << "the second pass differs from the first";
}

TEST(BuiltModule, EveryChannelPlaysAndTheSongNeverFallsSilent) {
    const Rendering& r = Song();
    ASSERT_TRUE(r.loaded);
    for (size_t c = 0; c < 4; ++c) {
        EXPECT_GT(r.notesOn[c], 50) << "channel " << c + 1;
        const Rendering solo = Render(DM_MUSIC_MODULE, static_cast<int>(c));
        EXPECT_GT(Decibels(Measure(solo.pcm, 0, solo.pcm.size()).rms), -40) << "channel " << c + 1;
    }
    // No half second of the song is silent.
    const size_t window = kPlayerRate / 2;
    for (size_t at = 0; at + window <= r.pcm.size(); at += window / 2)
        EXPECT_GT(Decibels(Measure(r.pcm, at, at + window).peak), -40) << "at " << at / kPlayerRate << " s";
}

TEST(BuiltModule, MixPeaksNearMinusThreeDecibelsWithoutClipping) {
    const Rendering& r = Song();
    ASSERT_TRUE(r.loaded);
    const Level l = Measure(r.pcm, 0, r.pcm.size());
    EXPECT_GT(Decibels(l.peak), -5.0);
    EXPECT_LT(Decibels(l.peak), -1.0);
    EXPECT_GT(Decibels(l.rms), -22.0); // not a few loud hits in a quiet song
    // What a 10 kHz output could hold above 4 kHz is little of the sound: nothing aliases down.
    EXPECT_LT(EnergyAbove(r.pcm, 0, r.pcm.size(), 4000), 0.01);
}

// A small score made into a module file in a fresh folder.
class SmallModule : public ::testing::Test {
  protected:
    std::string Write(const std::string& score) {
        const auto m = modcompose::BuildModule(modcompose::ParseScore(score, "score.txt"));
        const fs::path path = dir_ / "small.mus";
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(m.bytes.data()),
                   static_cast<std::streamsize>(m.bytes.size()));
        return path.string();
    }
    testing_support::ScratchDirectory dir_{"music-module"};
};

TEST_F(SmallModule, SpeedAndTempoAreWhatThePlayerPlays) {
    struct Case {
        const char* head;
        double seconds; // two patterns of 64 rows, speed * 2.5 / tempo a row
    } cases[] = {
        {"", 2 * 64 * 6 * 2.5 / 125},
        {"speed 5\ntempo 140\n", 2 * 64 * 5 * 2.5 / 140},
        {"tempo 90\n", 2 * 64 * 6 * 2.5 / 90},
        {"speed 3\n", 2 * 64 * 3 * 2.5 / 125},
    };
    for (const Case& c : cases) {
        const std::string path =
            Write(std::string(c.head) + "instrument bass fm\ntrack t @bass\nA-1 . . . *16\nend\n" +
                  "pattern p t t - -\norder p p\n");
        const Rendering r = Render(path);
        ASSERT_TRUE(r.loaded) << c.head;
        EXPECT_NEAR(r.totalTimeMs / 1000.0, c.seconds, 0.05) << c.head;
    }
}

// The strongest frequency of a stretch, by scanning a Goertzel filter in 0.1% steps.
double StrongestHz(const std::vector<int16_t>& pcm, size_t begin, size_t end, double low, double high) {
    double best = 0, bestPower = -1;
    for (double f = low; f <= high; f *= 1.001) {
        const double w = 2 * 3.14159265358979323846 * f / kPlayerRate;
        const double coeff = 2 * std::cos(w);
        double s1 = 0, s2 = 0;
        for (size_t i = begin; i < end; ++i) {
            const double s = pcm[i] + coeff * s1 - s2;
            s2 = s1;
            s1 = s;
        }
        const double power = s1 * s1 + s2 * s2 - coeff * s1 * s2;
        if (power > bestPower) {
            bestPower = power;
            best = f;
        }
    }
    return best;
}

TEST_F(SmallModule, NotesSoundTheirPitchThroughThePlayer) {
    // A sine at base C4: A-2 is the A above middle C, E-1 and C-3 an octave and a half away.
    struct Case {
        const char* note;
        double hz;
    } cases[] = {{"A-2", 440.0}, {"E-1", 164.81}, {"C-3", 523.25}, {"A-1", 220.0}};
    for (const Case& c : cases) {
        const std::string path = Write("instrument a tone base=C4 wave=sine attack=0 sustain=1 hold=20\n"
                                       "track t @a\n" +
                                       std::string(c.note) + " . . . *16\nend\npattern p t - - -\norder p\n");
        const Rendering r = Render(path);
        ASSERT_TRUE(r.loaded) << c.note;
        ASSERT_GT(r.pcm.size(), static_cast<size_t>(kPlayerRate));
        const double got =
            StrongestHz(r.pcm, kPlayerRate / 10, kPlayerRate / 10 + 4000, c.hz * 0.9, c.hz * 1.1);
        // ProTracker's periods are whole numbers and players differ in their clock (PAL or NTSC
        // Amigas): within a fifth of a semitone.
        EXPECT_NEAR(1200 * std::log2(got / c.hz), 0, 20) << c.note;
    }
}

} // namespace
