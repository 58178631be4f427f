// The clock and the PC speaker.
#pragma once
#include <cstdint>

namespace pc {

// Pauses for ms milliseconds (virtual time in the headless backend). Window events go on.
void Delay(uint32_t ms);
// Milliseconds since the program started.
uint32_t Millis();

// PC speaker: a square-wave tone at freq Hz until SpeakerOff.
void SpeakerOn(uint16_t freq);
void SpeakerOff();

} // namespace pc
