// Key codes as the loops form them.
#include "screen/keyinput.h"

#include "platform/input.h"

uint16_t ReadKeyCode() {
    const uint8_t c = pc::ReadKey();
    if (c == 0) return static_cast<uint16_t>(pc::ReadKey() + 255);
    if (c >= 'a' && c <= 'z') return static_cast<uint16_t>(c - 'a' + 'A');
    return c;
}
