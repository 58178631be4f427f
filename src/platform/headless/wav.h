// The audio capture: what the PC speaker played, as a WAV file.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace pc::headless {

// The speaker's tone from a moment on the virtual clock (microseconds); 0 Hz is off.
struct ToneChange {
    uint64_t at;
    uint16_t freq;
};

constexpr uint32_t kSampleRate = 22050;

// Everything the speaker played from the start to `micros`: a square wave while a tone is on,
// 16-bit mono at kSampleRate. Returns false with a one-line reason when the file cannot be written.
bool SaveAudio(const std::string& path, const std::vector<ToneChange>& tones, uint64_t micros,
               std::string& error);

} // namespace pc::headless
