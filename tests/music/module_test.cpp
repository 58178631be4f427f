// The built music module as the magazine's player gets it: libxmp loads it as a four-channel,
// 31-instrument ProTracker module that fits the memory the program leaves it, it plays for three
// minutes before it comes round and comes round without a dip, every channel plays, and the mix is
// loud enough without clipping. Small modules made here show that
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
#include "platform/heap.h"
#include "platform/modformat.h"
#include "platform/playerout.h"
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
    // The generator's limit is what DOS leaves beside the program and its default heap, less the
    // player's buffers; the module fits it.
    EXPECT_EQ(modcompose::kMaxModuleBytes,
              pc::kDosMemoryBesideProgram - pc::kDefaultHeapCap - pc::kPlayerOverhead);
    EXPECT_LE(bytes.size(), modcompose::kMaxModuleBytes);
    EXPECT_EQ(std::memcmp(bytes.data() + pc::kModTagAt, "M.K.", 4), 0);
    EXPECT_EQ(pc::CheckModule(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()),
              pc::ModProblem::Ok);
    const Rendering& r = Song();
    ASSERT_TRUE(r.loaded);
    EXPECT_EQ(r.channels, 4);
    EXPECT_EQ(r.instruments, 31);
}

TEST(BuiltModule, PlaysThreeMinutesBeforeItComesRound) {
    const Rendering& r = Song();
    ASSERT_TRUE(r.loaded);
    EXPECT_GE(r.totalTimeMs, 180000);
    // What was rendered up to the loop agrees with libxmp's estimate.
    const double rendered = static_cast<double>(r.pcm.size()) / kPlayerRate;
    EXPECT_NEAR(rendered, r.totalTimeMs / 1000.0, 0.1);
    EXPECT_EQ(r.orderAt.front(), 0);
}

TEST(BuiltModule, SecondTimeRoundSoundsLikeTheFirstAtItsLevel) {
    // The song comes round to its restart position, past the intro. Nothing of the song's end may
    // hang on into it (a held note, a volume or tempo left changed): after the last notes' tails,
    // the second pass's first order is the first pass's, sample for sample.
    const Rendering r = Render(DM_MUSIC_MODULE, -1, 2);
    ASSERT_TRUE(r.loaded);
    ASSERT_GT(r.secondPass, 0u);
    const int restart = r.orderAt[r.secondPass];
    EXPECT_GT(restart, 0) << "the song comes round into its intro";
    const auto first = std::find(r.orderAt.begin(), r.orderAt.end(), restart);
    const auto firstEnd = std::find_if(first, r.orderAt.end(), [restart](int o) { return o != restart; });
    const size_t begin = static_cast<size_t>(first - r.orderAt.begin());
    const size_t length = static_cast<size_t>(firstEnd - first);
    ASSERT_GT(length, static_cast<size_t>(2 * kPlayerRate));
    ASSERT_LE(r.secondPass + length, r.pcm.size());
    double sum = 0;
    const size_t from = kPlayerRate; // a second in
    for (size_t i = from; i < length; ++i) {
        const double d = (r.pcm[r.secondPass + i] - r.pcm[begin + i]) / 32768.0;
        sum += d * d;
    }
    const double difference = std::sqrt(sum / static_cast<double>(length - from));
    EXPECT_LT(Decibels(difference), -60) << "the second pass differs from the first";
    // The two seconds before the loop point and the two after it are within 3 dB of each other.
    const size_t span = 2 * kPlayerRate;
    ASSERT_GE(r.secondPass, span);
    const double before = Decibels(Measure(r.pcm, r.secondPass - span, r.secondPass).rms);
    const double after = Decibels(Measure(r.pcm, r.secondPass, r.secondPass + span).rms);
    EXPECT_NEAR(before, after, 3.0) << "the level jumps where the song comes round";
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

TEST_F(SmallModule, RestartPositionIsWhereTheSongComesRound) {
    // Three patterns of 7.68 s; the second pass begins at the restart position, the first pass
    // is the whole order list either way, as libxmp and the generator's own count time it.
    const std::string song = "instrument bass fm\ntrack i @bass\nA-1 . . . *16\nend\n"
                             "track l @bass\nC-2 . . . *16\nend\npattern intro i - - -\n"
                             "pattern loop l - - -\npattern last l l - -\norder intro loop last\n";
    const double pass = 3 * 64 * 6 * 2.5 / 125;
    struct Case {
        const char* restart;
        int comesRoundTo;
    } cases[] = {{"", 0}, {"restart 0\n", 0}, {"restart 1\n", 1}, {"restart 2\n", 2}};
    for (const Case& c : cases) {
        const auto m = modcompose::BuildModule(modcompose::ParseScore(song + c.restart, "score.txt"));
        EXPECT_NEAR(m.seconds, pass, 0.01) << c.restart;
        const Rendering r = Render(Write(song + c.restart), -1, 2);
        ASSERT_TRUE(r.loaded) << c.restart;
        EXPECT_NEAR(r.totalTimeMs / 1000.0, pass, 0.05) << c.restart;
        ASSERT_GT(r.secondPass, 0u) << c.restart;
        EXPECT_EQ(r.orderAt[r.secondPass], c.comesRoundTo) << c.restart;
        const double second = static_cast<double>(r.pcm.size() - r.secondPass) / kPlayerRate;
        EXPECT_NEAR(second, pass * (3 - c.comesRoundTo) / 3, 0.1) << c.restart;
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
