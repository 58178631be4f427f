// The clock and the PC speaker.
#include "platform/timing.h"

#include "platform/backend.h"
#include "platform/machine.h"

namespace pc {

void Delay(uint32_t ms) {
    CheckCloseRequest();
    backend::Sleep(ms);
}

uint32_t Millis() {
    return static_cast<uint32_t>((backend::NowMicros() - TheMachine().startMicros) / 1000);
}

void SpeakerOn(uint16_t freq) {
    TheMachine().speakerFreq = freq;
    backend::Speaker(freq);
}

void SpeakerOff() {
    TheMachine().speakerFreq = 0;
    backend::Speaker(0);
}

} // namespace pc
