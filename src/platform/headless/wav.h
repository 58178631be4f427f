// The audio capture: what the PC speaker and the module player played, as a WAV file.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace pc::headless {

// The speaker's tone from a moment on the virtual clock (microseconds); 0 Hz is off.
struct ToneChange {
    uint64_t at;
    uint16_t freq;
};

constexpr uint32_t kSampleRate = 22050;

// A WAV file's RIFF chunk size is 32 bits and counts the 36 bytes of the format and data
// headers besides the samples: the most 16-bit samples one file holds (about 27 hours).
constexpr uint64_t kWavMaxSamples = (0xFFFFFFFFu - 36) / 2;

// The RIFF and data chunk sizes of a file of `samples` 16-bit samples; false when they do not
// fit their 32 bits.
bool WavSizes(uint64_t samples, uint32_t& riffSize, uint32_t& dataSize);

// A capture written as it plays, in constant memory: from its first samples on they go to a temporary file
// beside the path (or, for a device or a pipe, an anonymous one) behind a header whose sizes are those of an
// empty sound; the end patches them and renames the file into place (or copies it into the device), so that
// the path only ever holds a whole file.
struct WavStream {
    std::string path;
    std::string temporary; // the file beside `path`; empty for an anonymous one
    std::FILE* file = nullptr;
    bool opened = false; // the file has been made (or failed to be)
    int failure = 0;     // errno of the first failure to create or write the file
    uint64_t limit = kWavMaxSamples;
    uint64_t written = 0;          // samples in the file (at most `limit`)
    std::vector<ToneChange> tones; // speaker changes not yet reached by the written samples
    uint16_t freq = 0;             // the speaker's tone at sample `written`
    double phase = 0;
    std::vector<int16_t> music; // music from sample `written` on, not yet written
    uint64_t rendered = 0;      // music samples given so far
};

// Starts a capture into `path` that keeps at most `maxSamples` (at most kWavMaxSamples).
void WavBegin(WavStream& wav, const std::string& path, uint64_t maxSamples = kWavMaxSamples);
// Drops an unfinished capture and its temporary file.
void WavAbandon(WavStream& wav);
// The speaker's tone from `at` us on; a later change at the same moment replaces it. Changes
// come in time order, none before a moment already written (WavWriteTo).
void WavTone(WavStream& wav, uint64_t at, uint16_t freq);
// Room for the next `frames` music samples (sample `rendered` on), valid until the next call.
int16_t* WavMusic(WavStream& wav, uint32_t frames);
// Mixes and writes the samples before `samples`: no tone change may come for them any more
// (changes at `at` us hold from sample ceil(at * kSampleRate / 1,000,000)). Music not given
// for them is silence.
void WavWriteTo(WavStream& wav, uint64_t samples);
// Everything played to `micros`, then the file is finished; false with a one-line reason as
// SaveAudio gives it.
bool WavEnd(WavStream& wav, uint64_t micros, std::string& error);

// Everything played from the start to `micros`: the music (16-bit mono samples at kSampleRate
// from the start; missing ones are silence) with the speaker's square wave while a tone is on. Returns false
// with a one-line reason when the file cannot be written, or when the sound is longer than maxSamples (at
// most kWavMaxSamples): the file then holds its first maxSamples and the reason says how much is lost.
bool SaveAudio(const std::string& path, const std::vector<ToneChange>& tones,
               const std::vector<int16_t>& music, uint64_t micros, std::string& error,
               uint64_t maxSamples = kWavMaxSamples);

} // namespace pc::headless
