// The module player: the check a file must pass, the results of PlayModule, and what the
// rendering puts out (looping, the channel volumes, the devices' characters).
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "../support/mod_fixture.h"
#include "platform/heap.h"
#include "platform/modformat.h"
#include "platform/player.h"
#include "platform/playerout.h"
#include "platform_fixture.h"

using testing_support::BuildTestModule;
using testing_support::PutWord;
using testing_support::SampleHeader;

namespace {

constexpr uint16_t kRate = 10000;
constexpr uint16_t kLoop = 4;

std::string AsString(const std::vector<uint8_t>& bytes) {
    return {bytes.begin(), bytes.end()};
}

std::vector<int16_t> Render(double seconds, uint32_t rate = kRate) {
    std::vector<int16_t> out(static_cast<size_t>(seconds * rate));
    pc::RenderModule(out.data(), static_cast<uint32_t>(out.size()), rate);
    return out;
}

double Rms(const std::vector<int16_t>& s, size_t from = 0, size_t to = SIZE_MAX) {
    to = std::min(to, s.size());
    double sum = 0;
    for (size_t i = from; i < to; ++i)
        sum += double(s[i]) * s[i];
    return to > from ? std::sqrt(sum / double(to - from)) : 0;
}

} // namespace

TEST(ModuleCheck, AcceptsOnlyWholeFourChannelModules) {
    struct Case {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> change;
        pc::ModProblem expected;
    };
    const std::vector<Case> cases = {
        {"as built", [](auto&) {}, pc::ModProblem::Ok},
        {"4CHN tag", [](auto& m) { m[pc::kModTagAt] = '4', m[1081] = 'C', m[1082] = 'H', m[1083] = 'N'; },
         pc::ModProblem::Ok},
        {"truncated by one byte", [](auto& m) { m.pop_back(); }, pc::ModProblem::LengthMismatch},
        {"one byte more", [](auto& m) { m.push_back(0); }, pc::ModProblem::Ok},
        {"cut inside the header", [](auto& m) { m.resize(1000); }, pc::ModProblem::TooShort},
        {"empty", [](auto& m) { m.clear(); }, pc::ModProblem::TooShort},
        {"eight channels",
         [](auto& m) { m[pc::kModTagAt] = '8', m[1081] = 'C', m[1082] = 'H', m[1083] = 'N'; },
         pc::ModProblem::NotFourChannel},
        {"no tag (15 samples)", [](auto& m) { m[pc::kModTagAt] = 0; }, pc::ModProblem::NotFourChannel},
        {"song length 0", [](auto& m) { m[pc::kModSongLengthAt] = 0; }, pc::ModProblem::BadSongLength},
        {"song length 129", [](auto& m) { m[pc::kModSongLengthAt] = 129; }, pc::ModProblem::BadSongLength},
        {"order names pattern 64", [](auto& m) { m[pc::kModOrderAt + 5] = 64; }, pc::ModProblem::BadOrder},
        {"order past the song names a missing pattern", [](auto& m) { m[pc::kModOrderAt + 100] = 3; },
         pc::ModProblem::LengthMismatch},
        {"absurd sample length",
         [](auto& m) { PutWord(m, SampleHeader(7) + pc::kModSampleLengthAt, 0xFFFF); },
         pc::ModProblem::LengthMismatch},
        {"loop past the sample's end",
         [](auto& m) { PutWord(m, SampleHeader(1) + pc::kModSampleLoopStartAt, 8); },
         pc::ModProblem::BadSample},
        {"volume 65", [](auto& m) { m[SampleHeader(1) + pc::kModSampleVolumeAt] = 65; },
         pc::ModProblem::BadSample},
        {"finetune 16", [](auto& m) { m[SampleHeader(1) + pc::kModSampleFinetuneAt] = 16; },
         pc::ModProblem::BadSample},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> m = BuildTestModule(2);
        c.change(m);
        EXPECT_EQ(pc::CheckModule(m.data(), m.size()), c.expected) << c.what;
    }
}

// A module as an editor keeps it: bytes after the last sample are a SAUCE record (with or
// without its comment block) or whatever a tracker appends. The check takes them and the player
// plays the module; a file cut inside its last sample is still refused.
TEST(ModuleCheck, TakesBytesAfterTheLastSample) {
    std::ifstream in(DM_MUSIC_MODULE, std::ios::binary);
    const std::vector<uint8_t> built{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ASSERT_GT(built.size(), pc::kModHeaderSize);
    ASSERT_EQ(pc::ModLayoutSize(built.data()), built.size()) << "the build writes nothing after its samples";

    std::string sauce = "SAUCE00" + std::string(121, ' ');
    sauce[94] = 4; // data type: audio
    const std::string comment = "COMNT" + std::string(64, 'c');
    std::string arbitrary;
    for (int i = 0; i < 1000; ++i)
        arbitrary += static_cast<char>((i * 37 + 11) & 0xFF);
    struct Case {
        const char* what;
        std::string appended;
        size_t cut; // bytes taken off the end of the module first
        pc::ModProblem expected;
    };
    const std::vector<Case> cases = {
        {"as built", "", 0, pc::ModProblem::Ok},
        {"a SAUCE record", sauce, 0, pc::ModProblem::Ok},
        {"a comment block and a SAUCE record", comment + sauce, 0, pc::ModProblem::Ok},
        {"1,000 arbitrary bytes", arbitrary, 0, pc::ModProblem::Ok},
        {"one byte short of the last sample", "", 1, pc::ModProblem::LengthMismatch},
        {"one byte short of the last sample, then a SAUCE record", sauce.substr(0, 127), 128,
         pc::ModProblem::LengthMismatch},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> m(built.begin(), built.end() - static_cast<long>(c.cut));
        m.insert(m.end(), c.appended.begin(), c.appended.end());
        EXPECT_EQ(pc::CheckModule(m.data(), m.size()), c.expected) << c.what;
        const uint16_t result = pc::StartModuleBytes(m, pc::kDeviceSoundBlaster, kRate, kLoop);
        if (c.expected == pc::ModProblem::Ok) {
            EXPECT_EQ(result, pc::kPlayStarted) << c.what;
            EXPECT_GT(Rms(Render(2.0)), 1.0) << c.what << ": the module sounds";
        } else {
            EXPECT_EQ(result, pc::kPlayNotAModule) << c.what;
        }
        pc::StopModule();
    }
}

class Player : public ScratchDir {};

TEST_F(Player, PlayModuleResults) {
    uint16_t result = 99;
    pc::PlayModule(result, pc::kDeviceSoundBlaster, kRate, 0, kLoop, "VOK93-10.MUS");
    EXPECT_EQ(result, pc::kPlayNotAModule) << "missing file";

    std::filesystem::create_directory("DIR.MUS");
    pc::PlayModule(result, pc::kDeviceSoundBlaster, kRate, 0, kLoop, "DIR.MUS");
    EXPECT_EQ(result, pc::kPlayNotAModule) << "a directory";

    WriteFile("REAL.MUS", AsString(BuildTestModule()));
    std::filesystem::create_symlink("REAL.MUS", "LINK.MUS");
    pc::PlayModule(result, pc::kDeviceSoundBlaster, kRate, 0, kLoop, "LINK.MUS");
    EXPECT_EQ(result, pc::kPlayNotAModule) << "a link is never followed";

    WriteFile("TEXT.MUS", std::string(4000, 'x'));
    pc::PlayModule(result, pc::kDeviceSoundBlaster, kRate, 0, kLoop, "TEXT.MUS");
    EXPECT_EQ(result, pc::kPlayNotAModule) << "not a module";
    EXPECT_FALSE(pc::ModulePlaying());

    pc::StopModule(); // idle: harmless
    pc::PlayModule(result, pc::kDeviceSoundBlaster, kRate, 0, kLoop, "REAL.MUS");
    EXPECT_EQ(result, pc::kPlayStarted);
    EXPECT_TRUE(pc::ModulePlaying());

    pc::PlayModule(result, pc::kDeviceSoundSource, kRate, 0, kLoop, "REAL.MUS");
    EXPECT_EQ(result, pc::kPlayAlreadyPlaying);
    EXPECT_EQ(pc::ModuleDevice(), pc::kDeviceSoundBlaster) << "the second start changes nothing";

    pc::StopModule();
    EXPECT_FALSE(pc::ModulePlaying());
    pc::StopModule();
    pc::PlayModule(result, pc::kDevicePcSpeaker, kRate, 0, kLoop, "REAL.MUS");
    EXPECT_EQ(result, pc::kPlayStarted) << "after a stop a module starts again";
    EXPECT_EQ(pc::ModuleDevice(), pc::kDevicePcSpeaker);
    pc::StopModule();

    pc::PlayModule(result, 3, kRate, 0, kLoop, "REAL.MUS");
    EXPECT_NE(result, pc::kPlayStarted) << "a device the player does not drive";
    EXPECT_FALSE(pc::ModulePlaying());
}

TEST_F(Player, ModuleMemoryIsWhatTheHeapLeaves) {
    const std::vector<uint8_t> module = BuildTestModule();
    WriteFile("VOK93-10.MUS", AsString(module));
    struct Case {
        uint32_t heapCap;
        uint16_t result;
    };
    const uint32_t fits =
        pc::kDosMemoryBesideProgram - pc::kPlayerOverhead - static_cast<uint32_t>(module.size());
    const Case cases[] = {
        {pc::kDefaultHeapCap, pc::kPlayStarted},
        {fits & ~7u, pc::kPlayStarted},
        {(fits + 8) & ~7u, pc::kPlayOutOfMemory},
        {pc::kDosMemoryBesideProgram + 8000, pc::kPlayOutOfMemory},
    };
    for (const Case& c : cases) {
        pc::HeapReset(c.heapCap);
        uint16_t result = 99;
        pc::PlayModule(result, pc::kDeviceSoundBlaster, kRate, 0, kLoop, "VOK93-10.MUS");
        EXPECT_EQ(result, c.result) << "heap cap " << c.heapCap;
        pc::StopModule();
    }
}

TEST_F(Player, RenderingLoopsAndFollowsTheVolumes) {
    EXPECT_EQ(Rms(Render(0.5)), 0) << "idle";
    ASSERT_EQ(pc::StartModuleBytes(BuildTestModule(), pc::kDeviceSoundBlaster, kRate, kLoop),
              pc::kPlayStarted);
    const std::vector<int16_t> first = Render(1.0);
    const double full = Rms(first);
    EXPECT_GT(full, 1000);
    // One pattern lasts 7.68 s: ten seconds in, the module has started again.
    Render(9.0);
    EXPECT_NEAR(Rms(Render(1.0)), full, full * 0.3) << "looped";

    pc::SetChannelVolumes(0, 0, 0, 0);
    Render(0.05); // the block mixed before the change
    EXPECT_EQ(Rms(Render(1.0)), 0) << "muted";
    EXPECT_TRUE(pc::ModulePlaying());
    pc::SetChannelVolumes(55, 55, 55, 55);
    Render(0.05);
    const double low = Rms(Render(1.0));
    EXPECT_GT(low, full * 0.1);
    EXPECT_LT(low, full * 0.35);
    pc::SetChannelVolumes(255, 0, 0, 0);
    Render(0.05);
    const double one = Rms(Render(1.0));
    EXPECT_GT(one, full * 0.1);
    EXPECT_LT(one, full * 0.6) << "one channel of four";

    pc::StopModule();
    EXPECT_EQ(Rms(Render(0.5)), 0) << "stopped";
}

TEST_F(Player, AModulePlayedOnceEndsInSilence) {
    ASSERT_EQ(pc::StartModuleBytes(BuildTestModule(), pc::kDeviceSoundBlaster, kRate, 0), pc::kPlayStarted);
    EXPECT_GT(Rms(Render(1.0)), 1000);
    Render(7.5);
    EXPECT_EQ(Rms(Render(1.0)), 0);
    EXPECT_TRUE(pc::ModulePlaying());
}

TEST_F(Player, EachDeviceHasItsCharacter) {
    // At the device's own rate the output is the device's samples: the speaker's few levels,
    // the Sound Blaster's 8-bit DAC and the Sound Source's filtered one.
    auto levels = [](uint16_t device) {
        pc::StopModule();
        EXPECT_EQ(pc::StartModuleBytes(BuildTestModule(), device, kRate, kLoop), pc::kPlayStarted);
        const std::vector<int16_t> s = Render(2.0);
        return std::set<int16_t>(s.begin(), s.end()).size();
    };
    EXPECT_LE(levels(pc::kDevicePcSpeaker), 8u);
    EXPECT_GT(levels(pc::kDeviceSoundBlaster), 8u);
    EXPECT_GT(levels(pc::kDeviceSoundSource), levels(pc::kDeviceSoundBlaster)) << "the filter smooths";
    pc::StopModule();
}
