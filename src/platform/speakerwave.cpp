/*
 * Mixes a square wave into the samples already in a buffer, with its phase kept by the caller.
 */
#include "platform/speakerwave.h"

#include <algorithm>
#include <cmath>

namespace pc {

void AddSpeakerWave(int16_t* out, uint32_t frames, uint32_t rate, uint16_t freq, double& phase) {
    if (freq == 0 || rate == 0) return;
    for (uint32_t i = 0; i < frames; ++i) {
        phase += double(freq) / rate;
        // A phase of 0.98 stepped by 0.05 wraps to 0.03.
        if (phase >= 1.0) phase -= std::floor(phase);
        out[i] = static_cast<int16_t>(
            std::clamp(out[i] + (phase < 0.5 ? kSpeakerLevel : -kSpeakerLevel), -32768, 32767));
    }
}

} // namespace pc
