// What the machine core needs from a backend (the SDL window or the headless harness).
// Only src/platform/ includes this header. Each backend executable links exactly one
// implementation of these functions.
#pragma once
#include <cstdint>

namespace pc::backend {

// Microseconds on the backend's clock (virtual in the headless backend).
uint64_t NowMicros();
// Which poll found nothing: a loop may poll both in one pass (the keys, then the mouse).
enum class IdlePoll { Keys, Mouse };
// A keyboard or mouse poll found nothing pending: hand pending host events to the machine,
// present if the frame changed, and wait a little (until the next event or refresh; the
// headless backend runs its script here and advances its clock a little). The window and the
// page tell by `poll` whether the program has kept time since that kind's previous poll (one
// that has not only waits for input, and sleeps until the next event); the headless backend
// waits the same for either.
void Idle(IdlePoll poll);
// Present the frame if it changed and wait until the next refresh begins.
void WaitRefresh();
// Wait ms milliseconds while still handling host events.
void Sleep(uint32_t ms);
// Hand pending host events to the machine without waiting.
void PumpEvents();
// PC speaker tone (freq 0 = off).
void Speaker(uint16_t freq);
// Whether an Esc read now would end the program (its top menus). Only the page acts on it.
void EscapeQuits(bool quits);

} // namespace pc::backend
