// The module player's engine: libxmp renders the module at the device's rate into 8-bit mono, the way
// the card would play it; each device adds its own character (the Sound Source's output filter,
// the PC speaker's few levels), and the result is resampled to the audio output's rate there.
// The audio output pulls samples through RenderModule (the SDL audio thread, or the headless
// clock); the program's calls and the rendering meet under one lock, the channel volumes are
// plain stores that the rendering picks up before each block it mixes.
//
// Before a file reaches libxmp it passes CheckModule: a four-channel, 31-sample ProTracker module
// whose header, patterns and samples fit in the file (bytes after the samples are ignored). The title and the
// sample names are cleared in the copy libxmp gets, so that no other format's signature can stand at the
// start and the library's ProTracker loader is the one that reads it.
#include "platform/player.h"

#ifdef __EMSCRIPTEN__
// libxmp's header includes this one inside its extern "C" block, where C++ templates cannot be.
#include <emscripten.h>
#endif
#include <xmp.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>
#include <new>

#include "platform/modformat.h"
#include "platform/playerout.h"

namespace pc {

namespace {

constexpr uint16_t kPlayNoDevice = 3; // a device the kit does not drive, or a rate it cannot play
constexpr uint16_t kPlayModeLoop = 4;
constexpr uint32_t kMinRate = 4000, kMaxRate = 48000; // what libxmp mixes at
constexpr int kBlock = 100;                           // device samples mixed at a time
constexpr int kOutputScale = 192;                     // 8-bit sample to 16-bit output level

struct Player {
    std::mutex lock;
    xmp_context context = nullptr;
    std::vector<uint8_t> module; // the module's memory while it plays
    uint16_t device = 0;
    uint32_t deviceRate = 0;
    bool loops = true;
    bool ended = false; // a module played once has reached its end

    std::atomic<uint8_t> volumes[4] = {255, 255, 255, 255};
    int applied[4] = {-1, -1, -1, -1}; // libxmp volumes in force (0..100)

    int8_t block[kBlock] = {};
    int blockUsed = kBlock;
    double previous = 0, current = 0, phase = 0; // resampling to the output rate
    double filter1 = 0, filter2 = 0;             // the Sound Source's output filter
};

Player player;

bool KnownDevice(uint16_t device) {
    return device == kDevicePcSpeaker || device == kDeviceSoundBlaster || device == kDeviceSoundSource;
}

void Release() {
    if (player.context != nullptr) {
        xmp_end_player(player.context);
        xmp_release_module(player.context);
        xmp_free_context(player.context);
        player.context = nullptr;
    }
    player.module.clear();
    player.module.shrink_to_fit();
    player.ended = false;
    for (int& v : player.applied)
        v = -1;
}

// The next block from libxmp, with the volumes asked for since the last one.
void MixBlock() {
    for (int c = 0; c < 4; ++c) {
        const int wanted = (player.volumes[c].load(std::memory_order_relaxed) * 100 + 127) / 255;
        if (wanted != player.applied[c]) {
            xmp_channel_vol(player.context, c, wanted);
            player.applied[c] = wanted;
        }
    }
    if (player.ended || xmp_play_buffer(player.context, player.block, kBlock, player.loops ? 0 : 1) != 0) {
        // Played once to its end (or the library stopped): silence from here on.
        player.ended = true;
        std::fill(std::begin(player.block), std::end(player.block), int8_t{0});
    }
    player.blockUsed = 0;
}

// One sample as the device puts it out, -128..127. quirk(device-sounds)
double DeviceSample() {
    if (player.blockUsed == kBlock) MixBlock();
    const double x = player.block[player.blockUsed++];
    switch (player.device) {
    case kDevicePcSpeaker: {
        // Pulse-width playing through the speaker cone: eight levels survive.
        const int level = std::clamp((static_cast<int>(x) + 128) >> 5, 0, 7);
        return level * 32 - 112;
    }
    case kDeviceSoundSource: {
        // The Sound Source's output stage rolls off above about 3 kHz (two poles).
        const double a = 1.0 - std::exp(-2.0 * 3.14159265358979 * 3000.0 / player.deviceRate);
        player.filter1 += a * (x - player.filter1);
        player.filter2 += a * (player.filter1 - player.filter2);
        return player.filter2;
    }
    default:
        return x; // the Sound Blaster's 8-bit DAC as it is
    }
}

uint16_t LoadAndStart(std::vector<uint8_t> bytes, uint16_t device, uint16_t rate, uint16_t mode) {
    // quirk(player-result-3-play-once), then quirk(module-check-first)
    if (!KnownDevice(device) || rate < kMinRate || rate > kMaxRate) return kPlayNoDevice;
    if (CheckModule(bytes.data(), bytes.size()) != ModProblem::Ok) return kPlayNotAModule;

    std::fill(bytes.begin(), bytes.begin() + kModTitleSize, uint8_t{0});
    for (size_t s = 0; s < kModSampleCount; ++s) {
        auto name = bytes.begin() + static_cast<long>(kModSampleHeaderAt + s * kModSampleHeaderSize);
        std::fill(name, name + kModSampleNameSize, uint8_t{0});
    }
    xmp_context context = xmp_create_context();
    if (context == nullptr) return kPlayOutOfMemory;
    int r = xmp_load_module_from_memory(context, bytes.data(), static_cast<long>(bytes.size()));
    if (r == 0) {
        xmp_module_info info;
        xmp_get_module_info(context, &info);
        if (info.mod->chn != static_cast<int>(kModChannels) ||
            info.mod->ins != static_cast<int>(kModSampleCount)) {
            xmp_release_module(context);
            r = -XMP_ERROR_FORMAT;
        }
    }
    if (r == 0) {
        r = xmp_start_player(context, rate, XMP_FORMAT_8BIT | XMP_FORMAT_MONO);
        if (r != 0) xmp_release_module(context);
    }
    if (r != 0) {
        xmp_free_context(context);
        return r == -XMP_ERROR_SYSTEM ? kPlayOutOfMemory : kPlayNotAModule;
    }

    player.context = context;
    player.module = std::move(bytes);
    player.device = device;
    player.deviceRate = rate;
    // Any other mode plays once: quirk(player-result-3-play-once).
    player.loops = mode == kPlayModeLoop;
    player.ended = false;
    player.blockUsed = kBlock;
    player.previous = player.current = player.phase = 0;
    player.filter1 = player.filter2 = 0;
    for (int& v : player.applied)
        v = -1;
    return kPlayStarted;
}

} // namespace

void SetChannelVolumes(uint8_t channel1, uint8_t channel2, uint8_t channel3, uint8_t channel4) {
    player.volumes[0] = channel1;
    player.volumes[1] = channel2;
    player.volumes[2] = channel3;
    player.volumes[3] = channel4;
}

void StopModule() {
    std::lock_guard<std::mutex> hold(player.lock);
    Release();
}

uint16_t StartModuleBytes(std::vector<uint8_t> bytes, uint16_t device, uint16_t sampleRate, uint16_t mode) {
    std::lock_guard<std::mutex> hold(player.lock);
    if (player.context != nullptr) return kPlayAlreadyPlaying;
    try {
        return LoadAndStart(std::move(bytes), device, sampleRate, mode);
    } catch (const std::bad_alloc&) {
        return kPlayOutOfMemory;
    }
}

void RenderModule(int16_t* out, uint32_t frames, uint32_t rate) {
    std::lock_guard<std::mutex> hold(player.lock);
    if (player.context == nullptr || rate == 0) {
        std::fill(out, out + frames, int16_t{0});
        return;
    }
    const double step = static_cast<double>(player.deviceRate) / rate;
    for (uint32_t i = 0; i < frames; ++i) {
        player.phase += step;
        while (player.phase >= 1.0) {
            player.phase -= 1.0;
            player.previous = player.current;
            player.current = DeviceSample();
        }
        const double v = player.previous + (player.current - player.previous) * player.phase;
        out[i] = static_cast<int16_t>(std::lround(v * kOutputScale));
    }
}

bool ModulePlaying() {
    std::lock_guard<std::mutex> hold(player.lock);
    return player.context != nullptr;
}

uint16_t ModuleDevice() {
    std::lock_guard<std::mutex> hold(player.lock);
    return player.device;
}

void ChannelVolumes(uint8_t out[4]) {
    for (int c = 0; c < 4; ++c)
        out[c] = player.volumes[c].load();
}

void ResetPlayer() {
    std::lock_guard<std::mutex> hold(player.lock);
    Release();
    for (auto& v : player.volumes)
        v = 255;
}

} // namespace pc
