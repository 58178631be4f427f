// The machine's state and the host input the backends deliver into it.
#include "platform/machine.h"

#include <csignal>
#include <cstdlib>
#include <memory>
#include <signal.h>

#include "platform/backend.h"
#include "platform/heap.h"
#include "platform/playerout.h"
#include "platform/pointerscale.h"
#include "platform/textruns.h"

namespace pc {

namespace {

Machine theMachine;

volatile std::sig_atomic_t gotSigInt = 0;
volatile std::sig_atomic_t gotSigTerm = 0;

extern "C" void OnSigInt(int) {
    gotSigInt = 1;
}
extern "C" void OnSigTerm(int) {
    gotSigTerm = 1;
}

} // namespace

Machine& TheMachine() {
    return theMachine;
}

void ResetMachine() {
    // In place: the machine is too large for a temporary on the stack.
    std::destroy_at(&theMachine);
    std::construct_at(&theMachine);
    theMachine.startMicros = backend::NowMicros();
    // A signal that came before the reset (the handlers are installed first) is still taken.
    ResetTextRuns();
    BiosSetMode(3);
    HeapReset(kDefaultHeapCap);
    ResetPlayer();
    ResetDeviceProbes();
}

void PushKey(uint8_t ascii) {
    theMachine.keys.push_back(ascii);
}

void PushExtendedKey(uint8_t scanCode) {
    theMachine.keys.push_back(0);
    theMachine.keys.push_back(scanCode);
}

void SetMouseUnits(uint16_t cx, uint16_t dx) {
    theMachine.mouse.cx = cx > kMouseMaxX ? kMouseMaxX : cx;
    theMachine.mouse.dx = dx > kMouseMaxY ? kMouseMaxY : dx;
}

void AddMousePress() {
    if (theMachine.mouse.presses < 0xFFFF) ++theMachine.mouse.presses;
}

void RequestBreak() {
    theMachine.breakPending = true;
}

void RequestClose() {
    if (!theMachine.ending) theMachine.closePending = true;
}

void CheckCloseRequest() {
    TakeHostSignals();
    Machine& m = theMachine;
    // Taken only while allowed, from the end of the start-up on: quirk(close-is-orderly-shutdown).
    if (m.closePending && m.closeAllowed && !m.ending) {
        m.closePending = false;
        throw CloseRequest{};
    }
}

void InstallHostSignals() {
    // Without SA_RESTART (which std::signal would give): a call blocked on the host, such as a
    // read of a file that never delivers, returns on the signal instead of waiting on, so that a
    // SIGTERM still ends the program. quirk(signal-ends-host-wait)
    struct sigaction action {};
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;
    action.sa_handler = OnSigInt;
    sigaction(SIGINT, &action, nullptr);
    action.sa_handler = OnSigTerm;
    sigaction(SIGTERM, &action, nullptr);
    // A hang-up (the terminal or the session going away) ends the program as SIGTERM does.
    sigaction(SIGHUP, &action, nullptr);
    // A closed terminal or pipe on standard output or error: what is written there is lost,
    // nothing else.
    action.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &action, nullptr);
}

void TakeHostSignals() {
    if (gotSigInt) {
        gotSigInt = 0;
        RequestBreak();
    }
    if (gotSigTerm) {
        gotSigTerm = 0;
        RequestClose();
    }
}

bool HostSignalPending() {
    return gotSigInt || gotSigTerm;
}

namespace {

// The driver unit (0..maxUnit) that puts the pointer's hot spot nearest to target.
uint16_t NearestUnit(int target, uint16_t maxUnit, long double scale) {
    uint16_t best = 0;
    long bestDistance = -1;
    for (uint16_t u = 0; u <= maxUnit; ++u) {
        const long hotSpot = long{PointerPixel(u, scale)} + kPointerHotSpot;
        const long distance = std::labs(hotSpot - target);
        if (bestDistance < 0 || distance < bestDistance) {
            best = u;
            bestDistance = distance;
        }
    }
    return best;
}

} // namespace

void DriverUnitsForPixel(int x, int y, uint16_t& cx, uint16_t& dx) {
    cx = NearestUnit(x, kMouseMaxX, kPointerScaleX);
    dx = NearestUnit(y, kMouseMaxY, kPointerScaleY);
}

} // namespace pc
