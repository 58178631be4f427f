// Keyboard buffer and mouse driver over the machine's input state.
#include "platform/input.h"

#include "platform/backend.h"
#include "platform/console.h"
#include "platform/halt.h"
#include "platform/machine.h"

namespace pc {

// A user break noticed by the console driver: the keyboard buffer is emptied, "^C" and a line
// end are written, and the program stops with code 255.
[[noreturn]] void UserBreak() {
    Machine& m = TheMachine();
    m.breakPending = false;
    m.keys.clear();
    // The "^C" goes to the console only: a terminal has echoed the reader's own ^C already, and
    // the report follows on the text screen.
    struct EchoOff {
        Machine& m;
        bool was = m.echoGraphicsConsole;
        ~EchoOff() { m.echoGraphicsConsole = was; }
    } echoOff{m};
    m.echoGraphicsConsole = false;
    ConsoleWrite('^');
    ConsoleWrite('C');
    ConsoleLineEnd();
    Halt(kErrorUserBreak);
}

bool KeyPressed() {
    backend::PumpEvents();
    CheckCloseRequest();
    Machine& m = TheMachine();
    if ((m.breakPending && m.breakCheck) || !m.keys.empty()) return true;
    backend::Idle(backend::IdlePoll::Keys);
    return false;
}

uint8_t ReadKey() {
    backend::PumpEvents();
    Machine& m = TheMachine();
    for (;;) {
        CheckCloseRequest();
        if (m.breakPending && m.breakCheck) UserBreak();
        if (!m.keys.empty()) {
            const uint8_t b = m.keys.front();
            m.keys.pop_front();
            return b;
        }
        backend::Idle(backend::IdlePoll::Keys);
    }
}

bool MouseReset() {
    MouseState& mouse = TheMachine().mouse;
    if (!mouse.installed) return false;
    mouse.cx = 320;
    mouse.dx = 100;
    mouse.presses = 0;
    return true;
}

void MousePosition(uint16_t& cx, uint16_t& dx) {
    backend::PumpEvents();
    const MouseState& mouse = TheMachine().mouse;
    cx = mouse.cx;
    dx = mouse.dx;
}

uint16_t MouseLeftPresses() {
    backend::PumpEvents();
    CheckCloseRequest();
    MouseState& mouse = TheMachine().mouse;
    const uint16_t n = mouse.installed ? mouse.presses : 0;
    mouse.presses = 0;
    if (n == 0) backend::Idle(backend::IdlePoll::Mouse);
    return n;
}

void SetEscapeQuits(bool quits) {
    backend::EscapeQuits(quits);
}

} // namespace pc
