// The control layer over the module player.
#include "music/music.h"

#include "core/consoleline.h"
#include "core/menumodel.h"
#include "core/shared.h"
#include "platform/player.h"

namespace {

// The rate the devices are asked to play at: quirk(device-sounds).
constexpr uint16_t kSampleRate = 10000;
constexpr uint16_t kOptionFlag = 0;
constexpr uint16_t kPlayModeLoop = 4; // after the last order, again from the first, endlessly

void AllChannels(uint8_t volume) {
    pc::SetChannelVolumes(volume, volume, volume, volume);
}

} // namespace

void StartMusic(std::string_view name, uint8_t device) {
    pc::DetectDevices();
    AllChannels(255);
    Shared.settings.musicVolume = 255;
    uint16_t result = pc::kPlayStarted;
    pc::PlayModule(result, device, kSampleRate, kOptionFlag, kPlayModeLoop, name);
    switch (result) {
    case pc::kPlayNotAModule:
        WriteConsoleLine("Not a mod");
        break;
    case pc::kPlayAlreadyPlaying:
        WriteConsoleLine("Already playing");
        break;
    case pc::kPlayOutOfMemory:
        WriteConsoleLine("Out of memory");
        break;
    default:
        break; // playing, or a result the program does not know
    }
}

void SetMusicVolume(uint8_t volume) {
    Shared.settings.musicVolume = volume;
    AllChannels(Shared.settings.musicOn ? volume : 0);
}

uint8_t MusicDevice(uint8_t choice) {
    switch (choice) {
    case kMusicSoundBlaster:
        return pc::kDeviceSoundBlaster;
    case kMusicSoundSource:
        return pc::kDeviceSoundSource;
    default:
        return pc::kDevicePcSpeaker;
    }
}
