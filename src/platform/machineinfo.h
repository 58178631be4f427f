// What the machine answers to the detection questions.
#pragma once
#include <cstdint>

namespace pc {

uint8_t ProcessorClass();     // 4 on this platform: 80486 or later
bool ExpandedMemoryPresent(); // false: no expanded-memory manager
uint16_t ExpandedFreePages();
bool ExtendedMemoryPresent(); // false: no extended-memory driver
uint16_t ExtendedLargestFreeKb();

} // namespace pc
