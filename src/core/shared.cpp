// Process-wide state shared by the subsystems, and the block copy and fill.
#include "core/shared.h"
#include "core/viewerlines.h"

SharedState Shared;
ReleaseRecord RecordBuffer;
ViewerLineBuffer ViewerLines;

void ResetShared() {
    Shared = SharedState{};
}

const PString<3> OnOffNames[2] = {MakePString<3>("Off"), MakePString<3>("On")};

// The 80486 moves four bytes a step, the older processors two; the bytes come out the same.
// quirk(class3-32-bit-banner)
void BlockCopy(const void* source, void* destination, uint16_t count) {
    const uint8_t* from = static_cast<const uint8_t*>(source);
    uint8_t* to = static_cast<uint8_t*>(destination);
    if (Shared.CpuClass == 4) {
        for (unsigned i = count / 4; i > 0; --i, from += 4, to += 4)
            std::memcpy(to, from, 4);
        for (unsigned i = count % 4; i > 0; --i)
            *to++ = *from++;
    } else {
        for (unsigned i = count / 2; i > 0; --i, from += 2, to += 2)
            std::memcpy(to, from, 2);
        if (count & 1) *to = *from;
    }
}

void BlockFill(void* destination, uint16_t count, uint8_t value) {
    uint8_t* to = static_cast<uint8_t*>(destination);
    if (Shared.CpuClass == 4) {
        const uint32_t word = value * 0x01010101u;
        for (unsigned i = count / 4; i > 0; --i, to += 4)
            std::memcpy(to, &word, 4);
        for (unsigned i = count % 4; i > 0; --i)
            *to++ = value;
    } else {
        const uint16_t word = static_cast<uint16_t>(value * 0x0101u);
        for (unsigned i = count / 2; i > 0; --i, to += 2)
            std::memcpy(to, &word, 2);
        if (count & 1) *to = value;
    }
}
