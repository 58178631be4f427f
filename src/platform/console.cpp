// The text console driver over text memory: the cursor is the BIOS cursor, the attribute the
// driver's own. Like the DOS console, it acts on bell (7, ignored here), backspace (8), line
// feed (10) and carriage return (13); every other byte is written as a glyph.
#include "platform/console.h"

#include <cstdio>
#include <cstring>

#include "platform/cp437.h"
#include "platform/machine.h"

namespace pc {

namespace {

void ScrollUp(Machine& m) {
    constexpr size_t kRowBytes = kTextColumns * 2;
    std::memmove(m.text.data(), m.text.data() + kRowBytes, kRowBytes * (kTextRows - 1));
    uint8_t* last = m.text.data() + kRowBytes * (kTextRows - 1);
    for (int col = 0; col < kTextColumns; ++col) {
        last[2 * col] = 0x20;
        last[2 * col + 1] = m.consoleAttr;
    }
}

void LineFeed(Machine& m) {
    if (m.cursorRow + 1 < kTextRows)
        ++m.cursorRow;
    else
        ScrollUp(m);
}

// A line written under the graphics screen goes to standard error too: quirk(console-echo-stderr).
void EchoByte(Machine& m, uint8_t c) {
    if (!m.echoGraphicsConsole || m.display.kind != DisplayKind::Graphics) return;
    AppendUtf8(m.echoLine, kCp437ToUnicode[c]);
}

void EchoLineEnd(Machine& m) {
    if (!m.echoLine.empty()) {
        std::fprintf(stderr, "diskmag: %s\n", m.echoLine.c_str());
        std::fflush(stderr);
    }
    m.echoLine.clear();
}

void BreakCheck() {
    TakeHostSignals();
    const Machine& m = TheMachine();
    if (m.breakPending && m.breakCheck) UserBreak();
}

} // namespace

void ConsoleInit() {
    Machine& m = TheMachine();
    m.consoleAttr = m.text[2 * (m.cursorRow * kTextColumns + m.cursorColumn) + 1] & 0x7F;
    m.breakCheck = true;
}

uint16_t ConsoleWrite(uint8_t c) {
    BreakCheck();
    Machine& m = TheMachine();
    switch (c) {
    case 7:
        break;
    case 8:
        if (m.cursorColumn > 0) --m.cursorColumn;
        break;
    case 10:
        LineFeed(m);
        m.consoleTranscript += '\n';
        EchoLineEnd(m);
        break;
    case 13:
        m.cursorColumn = 0;
        break;
    default: {
        uint8_t* cell = m.text.data() + 2 * (m.cursorRow * kTextColumns + m.cursorColumn);
        cell[0] = c;
        cell[1] = m.consoleAttr;
        AppendUtf8(m.consoleTranscript, kCp437ToUnicode[c]);
        EchoByte(m, c);
        if (++m.cursorColumn == kTextColumns) {
            m.cursorColumn = 0;
            LineFeed(m);
        }
    }
    }
    return 0;
}

uint16_t ConsoleLineEnd() {
    BreakCheck();
    Machine& m = TheMachine();
    m.cursorColumn = 0;
    LineFeed(m);
    m.consoleTranscript += '\n';
    EchoLineEnd(m);
    return 0;
}

void ConsoleGotoXY(uint8_t column, uint8_t row) {
    if (column < 1 || column > kTextColumns || row < 1 || row > kTextRows) return;
    TheMachine().cursorColumn = static_cast<uint8_t>(column - 1);
    TheMachine().cursorRow = static_cast<uint8_t>(row - 1);
}

uint8_t ConsoleColumn() {
    return static_cast<uint8_t>(TheMachine().cursorColumn + 1);
}

uint8_t ConsoleRow() {
    return static_cast<uint8_t>(TheMachine().cursorRow + 1);
}

uint8_t ConsoleAttr() {
    return TheMachine().consoleAttr;
}

void SetConsoleAttr(uint8_t attr) {
    TheMachine().consoleAttr = attr;
}

} // namespace pc
