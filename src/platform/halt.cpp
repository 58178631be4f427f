// Termination and the program entry.
#include "platform/halt.h"

#include <cstdio>

#include "platform/backend.h"
#include "platform/dosfile.h"
#include "platform/machine.h"

namespace pc {

namespace {

void Record(const ProgramExit& e, bool isError) {
    Machine& m = TheMachine();
    m.exitCode = e.code;
    m.errorAddr = e.where;
    m.errorAddrSet = isError;
}

// From here on the program is ending: close requests are ignored.
void BeginEnding(Machine& m) {
    m.ending = true;
    m.closeAllowed = false;
    m.closePending = false;
}

// Runs the exit hooks of a termination in progress and gives the process exit code. A hook
// is removed before it runs; it ends with a termination of its own (normally Halt (0)), which
// becomes the termination in progress. Once no hook is left, a run-time or I/O error is
// reported the platform's way.
int Terminate() {
    Machine& m = TheMachine();
    BeginEnding(m);
    while (ExitHook hook = m.exitHook) {
        m.exitHook = nullptr;
        m.exitHookRan = true;
        try {
            hook();
        } catch (const ProgramExit&) {
            // Recorded by Halt or RunError already.
        }
    }
    if (m.errorAddrSet)
        std::fprintf(stderr, "Runtime error %d at %04X:%04X.\n", m.exitCode, m.errorAddr.segment,
                     m.errorAddr.offset);
    return static_cast<uint16_t>(m.exitCode) & 0xFF;
}

} // namespace

void Halt(int16_t code) {
    const ProgramExit e{code, ErrorLocation{}};
    Record(e, false);
    throw e;
}

void RunError(int16_t code, ErrorLocation where) {
    const ProgramExit e{code, where};
    Record(e, true);
    throw e;
}

void SetExitHook(ExitHook hook) {
    TheMachine().exitHook = hook;
}

ExitHook GetExitHook() {
    return TheMachine().exitHook;
}

int16_t ExitCode() {
    return TheMachine().exitCode;
}

bool ExitHookRan() {
    return TheMachine().exitHookRan;
}

ErrorLocation ErrorAddr() {
    return TheMachine().errorAddr;
}

void AllowCloseRequest(bool allow) {
    Machine& m = TheMachine();
    if (!m.ending) m.closeAllowed = allow;
}

int RunProgram(void (*body)(), void (*onClose)()) {
    Machine& m = TheMachine();
    int status = 0;
    try {
        body();
    } catch (const ProgramExit&) {
        status = Terminate();
    } catch (const CloseRequest&) {
        // The window's close button: the orderly shutdown, during which further close
        // requests are ignored. quirk(close-is-orderly-shutdown)
        BeginEnding(m);
        try {
            onClose();
        } catch (const ProgramExit&) {
            status = Terminate();
        }
    }
    LeaveCreatedFiles();
    m.speakerFreq = 0;
    backend::Speaker(0);
    return status;
}

} // namespace pc
