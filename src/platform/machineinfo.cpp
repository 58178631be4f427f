// The detection answers of this platform: a 486-class processor, and neither an
// expanded-memory manager nor an extended-memory driver.
#include "platform/machineinfo.h"

namespace pc {

uint8_t ProcessorClass() {
    return 4;
}

bool ExpandedMemoryPresent() {
    return false;
}

uint16_t ExpandedFreePages() {
    return 0;
}

bool ExtendedMemoryPresent() {
    return false;
}

uint16_t ExtendedLargestFreeKb() {
    return 0;
}

} // namespace pc
