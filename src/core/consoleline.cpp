#include "core/consoleline.h"
#include "platform/console.h"
#include "platform/halt.h"
#include <cstdint>

namespace {

void SetForeground(uint8_t colour) {
    // Keeps the background, clears the blink bit.
    pc::SetConsoleAttr(static_cast<uint8_t>((pc::ConsoleAttr() & 0x70) | colour));
}

void SetBackground(uint8_t colour) {
    // Keeps the foreground (and the blink bit).
    pc::SetConsoleAttr(static_cast<uint8_t>((pc::ConsoleAttr() & 0x8F) | (colour << 4)));
}

} // namespace

void WriteConsoleLine(std::string_view text) {
    const size_t n = text.size() < 255 ? text.size() : 255;
    size_t i = 0;
    while (i < n) {
        const uint8_t c = static_cast<uint8_t>(text[i]);
        if (c != kConsoleForeground && c != kConsoleBackground) {
            PC_CHECK(pc::ConsoleWrite(c));
            ++i;
            continue;
        }
        // A code byte with no argument after it ends the line: quirk(console-code-at-end).
        if (i + 1 >= n) break;
        const uint8_t a = static_cast<uint8_t>(text[i + 1]);
        i += 2;
        // An unknown argument writes nothing and keeps the colour: quirk(console-code-at-end).
        if (c == kConsoleForeground) {
            if (a >= '0' && a <= '9')
                SetForeground(static_cast<uint8_t>(a - '0'));
            else if (a >= 'A' && a <= 'F')
                SetForeground(static_cast<uint8_t>(a - 'A' + 10));
            else if (a == kConsoleForeground)
                PC_CHECK(pc::ConsoleWrite(a));
        } else {
            if (a >= '0' && a <= '7')
                SetBackground(static_cast<uint8_t>(a - '0'));
            else if (a == kConsoleBackground)
                PC_CHECK(pc::ConsoleWrite(a));
        }
    }
    PC_CHECK(pc::ConsoleLineEnd());
}
