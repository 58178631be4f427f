// The WAV writer of the audio capture. The speaker is a square wave switched by the program;
// the capture replays the recorded tone changes against the virtual clock, over the music that
// the module player rendered along it, with the wave the window and the page play.
#include "platform/headless/wav.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "platform/present.h"
#include "platform/speakerwave.h"

namespace pc::headless {

namespace {

void Put16(std::string& out, uint32_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}

void Put32(std::string& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

} // namespace

bool WavSizes(uint64_t samples, uint32_t& riffSize, uint32_t& dataSize) {
    if (samples > kWavMaxSamples) return false;
    dataSize = static_cast<uint32_t>(samples * 2);
    riffSize = 36 + dataSize;
    return true;
}

bool SaveAudio(const std::string& path, const std::vector<ToneChange>& tones,
               const std::vector<int16_t>& music, uint64_t micros, std::string& error, uint64_t maxSamples) {
    const uint64_t played = micros * kSampleRate / 1000000u;
    const uint64_t samples = std::min({played, maxSamples, kWavMaxSamples});
    uint32_t riffSize = 0, dataSize = 0;
    WavSizes(samples, riffSize, dataSize);
    // The music with the speaker's wave over it, a block at a time. Sample i sounds at
    // i * 1,000,000 / kSampleRate us, so a tone change at t us holds from sample
    // ceil(t * kSampleRate / 1,000,000) on.
    auto firstSampleAt = [](uint64_t at) { return (at * kSampleRate + 999999u) / 1000000u; };
    std::string pcm;
    pcm.reserve(samples * 2);
    size_t change = 0;
    uint16_t freq = 0;
    double phase = 0;
    int16_t block[4096];
    for (uint64_t i = 0; i < samples;) {
        while (change < tones.size() && firstSampleAt(tones[change].at) <= i)
            freq = tones[change++].freq;
        uint64_t end = change < tones.size() ? std::min(samples, firstSampleAt(tones[change].at)) : samples;
        end = std::min<uint64_t>(end, i + std::size(block));
        const auto n = static_cast<uint32_t>(end - i);
        for (uint32_t k = 0; k < n; ++k)
            block[k] = i + k < music.size() ? music[i + k] : int16_t{0};
        AddSpeakerWave(block, n, kSampleRate, freq, phase);
        for (uint32_t k = 0; k < n; ++k)
            Put16(pcm, static_cast<uint16_t>(block[k]));
        i = end;
    }
    std::string wav = "RIFF";
    Put32(wav, riffSize);
    wav += "WAVEfmt ";
    Put32(wav, 16);
    Put16(wav, 1); // PCM
    Put16(wav, 1); // mono
    Put32(wav, kSampleRate);
    Put32(wav, kSampleRate * 2); // bytes a second
    Put16(wav, 2);               // bytes a frame
    Put16(wav, 16);              // bits a sample
    wav += "data";
    Put32(wav, dataSize);
    wav += pcm;
    if (!WriteWhole(path, wav.data(), wav.size(), error)) return false;
    if (samples < played) {
        char why[160];
        std::snprintf(
            why, sizeof why, "the sound is cut at %.3f s, the most one WAV file holds; %.3f s are lost",
            static_cast<double>(samples) / kSampleRate, static_cast<double>(played - samples) / kSampleRate);
        error = path + ": " + why;
        return false;
    }
    return true;
}

} // namespace pc::headless
