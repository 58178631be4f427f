// The music control over the player: the three start failures as console lines, the volume and
// the mute, and the way back from a mute through a second device choice.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <optional>
#include <string>

#include "../support/mod_fixture.h"
#include "../support/test_machine.h"
#include "core/menumodel.h"
#include "core/shared.h"
#include "music/music.h"
#include "platform/console.h"
#include "platform/heap.h"
#include "platform/machine.h"
#include "platform/player.h"
#include "platform/playerout.h"

namespace {

class MusicControl : public ::testing::Test {
  protected:
    void SetUp() override {
        testing_support::StartIdleMachine();
        ResetShared();
        pc::ConsoleInit();
        scratch.emplace("music");
    }
    void TearDown() override { scratch.reset(); }

    static void WriteModule() {
        const std::vector<uint8_t> m = testing_support::BuildTestModule();
        std::ofstream(std::string(kModuleFileName), std::ios::binary)
            .write(reinterpret_cast<const char*>(m.data()), static_cast<std::streamsize>(m.size()));
    }
    static std::string Console() { return pc::TheMachine().consoleTranscript; }
    static std::array<uint8_t, 4> Channels() {
        std::array<uint8_t, 4> v{};
        pc::ChannelVolumes(v.data());
        return v;
    }
    static std::array<uint8_t, 4> All(uint8_t v) { return {v, v, v, v}; }

    std::optional<testing_support::CurrentScratchDirectory> scratch;
};

} // namespace

TEST_F(MusicControl, FailedStartsAreOneConsoleLineEach) {
    struct Case {
        const char* what;
        bool moduleThere;
        uint32_t heapCap;
        bool startTwice;
        std::string line;
    };
    const Case cases[] = {
        {"no module", false, pc::kDefaultHeapCap, false, "Not a mod\n"},
        {"a heap that leaves DOS too little", true, pc::kDosMemoryBesideProgram - 1000, false,
         "Out of memory\n"},
        {"a second start", true, pc::kDefaultHeapCap, true, "Already playing\n"},
        {"a start that works", true, pc::kDefaultHeapCap, false, ""},
    };
    for (const Case& c : cases) {
        testing_support::StartIdleMachine();
        ResetShared();
        pc::ConsoleInit();
        std::remove(std::string(kModuleFileName).c_str());
        if (c.moduleThere) WriteModule();
        pc::HeapReset(c.heapCap);
        if (c.startTwice) StartMusic(kModuleFileName, pc::kDeviceSoundBlaster);
        pc::SetChannelVolumes(10, 10, 10, 10);
        Shared.settings.musicVolume = 10;
        StartMusic(kModuleFileName, pc::kDeviceSoundBlaster);
        EXPECT_EQ(Console(), c.line) << c.what;
        EXPECT_EQ(Channels(), All(255)) << c.what << ": the channels are set before the start";
        EXPECT_EQ(Shared.settings.musicVolume, 255) << c.what;
        EXPECT_EQ(pc::DeviceProbes(), c.startTwice ? 2u : 1u)
            << c.what << ": the devices are probed every time";
    }
}

TEST_F(MusicControl, VolumeFollowsTheMusicFlag) {
    struct Case {
        uint8_t musicOn, volume;
        uint8_t channels;
    };
    const Case cases[] = {{0, 200, 0}, {1, 200, 200}, {1, 0, 0}, {0, 255, 0}, {1, 255, 255}};
    for (const Case& c : cases) {
        Shared.settings.musicOn = c.musicOn;
        SetMusicVolume(c.volume);
        EXPECT_EQ(Shared.settings.musicVolume, c.volume);
        EXPECT_EQ(Channels(), All(c.channels)) << int(c.musicOn) << " " << int(c.volume);
    }
}

TEST_F(MusicControl, ADeviceChoiceAfterAMuteBringsTheFirstDeviceBackAtFullVolume) {
    WriteModule();
    Shared.settings.musicOn = 1;
    StartMusic(kModuleFileName, MusicDevice(kMusicSoundBlaster));
    ASSERT_TRUE(pc::ModulePlaying());
    // "No Music": the module runs on silently.
    Shared.settings.musicOn = 0;
    SetMusicVolume(0);
    EXPECT_EQ(Channels(), All(0));
    EXPECT_TRUE(pc::ModulePlaying());
    // "Disney Sound Source".
    Shared.settings.musicOn = 1;
    StartMusic(kModuleFileName, MusicDevice(kMusicSoundSource));
    EXPECT_EQ(Console(), "Already playing\n");
    EXPECT_EQ(Channels(), All(255));
    EXPECT_EQ(pc::ModuleDevice(), pc::kDeviceSoundBlaster);
}

TEST(MusicDevices, EachMenuChoiceHasItsDevice) {
    EXPECT_EQ(MusicDevice(kMusicSoundBlaster), 7);
    EXPECT_EQ(MusicDevice(kMusicSoundSource), 11);
    EXPECT_EQ(MusicDevice(kMusicSpeaker), 0);
}
