// The WAV writer of the audio capture. The speaker is a square wave switched by the program;
// the capture replays the recorded tone changes against the virtual clock, over the music that
// the module player rendered along it, with the wave the window and the page play.
#include "platform/headless/wav.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "platform/dosfile.h"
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

std::string Header(uint32_t riffSize, uint32_t dataSize) {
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
    return wav;
}

} // namespace

bool WavSizes(uint64_t samples, uint32_t& riffSize, uint32_t& dataSize) {
    if (samples > kWavMaxSamples) return false;
    dataSize = static_cast<uint32_t>(samples * 2);
    riffSize = 36 + dataSize;
    return true;
}

void WavAbandon(WavStream& wav) {
    if (wav.file) std::fclose(wav.file);
    if (!wav.temporary.empty()) unlink(wav.temporary.c_str());
    wav = WavStream{};
}

void WavBegin(WavStream& wav, const std::string& path, uint64_t maxSamples) {
    WavAbandon(wav);
    wav.path = path;
    wav.limit = std::min(maxSamples, kWavMaxSamples);
}

namespace {

// Makes the file when the first samples or the end come, so that a run that stops before
// either leaves nothing behind.
void Open(WavStream& wav) {
    if (wav.opened) return;
    wav.opened = true;
    const std::string& path = wav.path;
    // A device or a pipe takes the finished file as it comes; a file is made under a
    // temporary name beside it and renamed into place at the end.
    struct stat st {};
    if (stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        if (S_ISDIR(st.st_mode)) {
            wav.failure = EISDIR;
            return;
        }
        wav.file = std::tmpfile();
    } else {
        const int fd = CreateBeside(path, wav.temporary);
        if (fd < 0) {
            wav.failure = errno;
            wav.temporary.clear();
            return;
        }
        wav.file = fdopen(fd, "w+b");
        if (!wav.file) {
            const int err = errno;
            close(fd);
            unlink(wav.temporary.c_str());
            wav.temporary.clear();
            wav.failure = err;
            return;
        }
    }
    if (!wav.file) {
        wav.failure = errno;
        return;
    }
    uint32_t riffSize = 0, dataSize = 0;
    WavSizes(0, riffSize, dataSize);
    const std::string header = Header(riffSize, dataSize);
    if (std::fwrite(header.data(), 1, header.size(), wav.file) != header.size()) wav.failure = errno;
}

} // namespace

void WavTone(WavStream& wav, uint64_t at, uint16_t freq) {
    if (!wav.tones.empty() && wav.tones.back().at == at)
        wav.tones.back().freq = freq;
    else
        wav.tones.push_back({at, freq});
}

int16_t* WavMusic(WavStream& wav, uint32_t frames) {
    const size_t from = wav.music.size();
    wav.music.resize(from + frames);
    wav.rendered += frames;
    return wav.music.data() + from;
}

void WavWriteTo(WavStream& wav, uint64_t samples) {
    const uint64_t upTo = std::min(samples, wav.limit);
    // Sample i sounds at i * 1,000,000 / kSampleRate us, so a tone change at t us holds from
    // sample ceil(t * kSampleRate / 1,000,000) on. `music` begins at sample `written`.
    if (upTo > wav.written) Open(wav);
    const uint64_t musicFrom = wav.written;
    auto firstSampleAt = [](uint64_t at) { return (at * kSampleRate + 999999u) / 1000000u; };
    size_t change = 0;
    int16_t block[4096];
    uint8_t bytes[2 * std::size(block)];
    for (uint64_t i = wav.written; i < upTo;) {
        while (change < wav.tones.size() && firstSampleAt(wav.tones[change].at) <= i)
            wav.freq = wav.tones[change++].freq;
        uint64_t end = change < wav.tones.size() ? std::min(upTo, firstSampleAt(wav.tones[change].at)) : upTo;
        end = std::min<uint64_t>(end, i + std::size(block));
        const auto n = static_cast<uint32_t>(end - i);
        for (uint32_t k = 0; k < n; ++k) {
            const uint64_t at = i + k - musicFrom;
            block[k] = at < wav.music.size() ? wav.music[at] : int16_t{0};
        }
        AddSpeakerWave(block, n, kSampleRate, wav.freq, wav.phase);
        for (uint32_t k = 0; k < n; ++k) {
            bytes[2 * k] = static_cast<uint8_t>(block[k] & 0xFF);
            bytes[2 * k + 1] = static_cast<uint8_t>((static_cast<uint16_t>(block[k]) >> 8) & 0xFF);
        }
        if (wav.file && wav.failure == 0 && std::fwrite(bytes, 1, 2 * n, wav.file) != 2 * n)
            wav.failure = errno;
        i = end;
    }
    if (upTo > wav.written) wav.written = upTo;
    wav.tones.erase(wav.tones.begin(), wav.tones.begin() + static_cast<std::ptrdiff_t>(change));
    // Past the limit nothing more is written: the music and tones there are dropped as they come.
    const uint64_t drop = std::max(samples, wav.written) - musicFrom;
    if (samples >= wav.limit) {
        wav.tones.clear();
        wav.music.clear();
    } else if (drop >= wav.music.size()) {
        wav.music.clear();
    } else {
        wav.music.erase(wav.music.begin(), wav.music.begin() + static_cast<std::ptrdiff_t>(drop));
    }
}

bool WavEnd(WavStream& wav, uint64_t micros, std::string& error) {
    const uint64_t played = micros * kSampleRate / 1000000u;
    WavWriteTo(wav, played);
    Open(wav);
    const uint64_t samples = std::min(played, wav.limit);
    uint32_t riffSize = 0, dataSize = 0;
    WavSizes(samples, riffSize, dataSize);
    bool ok = wav.failure == 0 && wav.file;
    int err = wav.failure;
    if (ok) {
        const std::string header = Header(riffSize, dataSize);
        ok = std::fseek(wav.file, 0, SEEK_SET) == 0 &&
             std::fwrite(header.data(), 1, header.size(), wav.file) == header.size() &&
             std::fflush(wav.file) == 0;
        if (!ok) err = errno;
    }
    if (ok && wav.temporary.empty()) {
        // Into the device, as it comes.
        std::FILE* to = std::fopen(wav.path.c_str(), "wb");
        ok = to != nullptr && std::fseek(wav.file, 0, SEEK_SET) == 0;
        char chunk[65536];
        for (size_t n; ok && (n = std::fread(chunk, 1, sizeof chunk, wav.file)) > 0;)
            ok = std::fwrite(chunk, 1, n, to) == n;
        if (!ok) err = errno;
        if (to && std::fclose(to) != 0 && ok) {
            ok = false;
            err = errno;
        }
    }
    if (wav.file && std::fclose(wav.file) != 0 && ok) {
        ok = false;
        err = errno;
    }
    wav.file = nullptr;
    if (ok && !wav.temporary.empty() && rename(wav.temporary.c_str(), wav.path.c_str()) != 0) {
        ok = false;
        err = errno;
    }
    const std::string path = wav.path;
    if (!ok) {
        WavAbandon(wav);
        error = path + ": " + std::strerror(err);
        return false;
    }
    wav = WavStream{};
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

bool SaveAudio(const std::string& path, const std::vector<ToneChange>& tones,
               const std::vector<int16_t>& music, uint64_t micros, std::string& error, uint64_t maxSamples) {
    WavStream wav;
    WavBegin(wav, path, maxSamples);
    for (const ToneChange& t : tones)
        WavTone(wav, t.at, t.freq);
    if (!music.empty())
        std::copy(music.begin(), music.end(), WavMusic(wav, static_cast<uint32_t>(music.size())));
    return WavEnd(wav, micros, error);
}

} // namespace pc::headless
