// The PC speaker's square wave, as every audio output plays it: the window's and the page's
// (through RenderAudio) and the headless backend's audio capture.
#pragma once
#include <cstdint>

namespace pc {

// The wave's level either side of zero, on top of the music.
constexpr int kSpeakerLevel = 6000;

// Adds `frames` samples of the square wave at `freq` Hz (0: off, nothing is added), `rate`
// samples a second, to `out`, each sum clamped to 16 bits. `phase` (0 <= phase < 1) carries
// the wave from one call to the next: a change of tone, or a silence, goes on from where the
// wave was instead of starting it again.
void AddSpeakerWave(int16_t* out, uint32_t frames, uint32_t rate, uint16_t freq, double& phase);

} // namespace pc
