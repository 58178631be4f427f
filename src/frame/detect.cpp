#include "frame/detect.h"
#include "core/shared.h"
#include "platform/display.h"
#include "platform/machineinfo.h"

// This machine answers the processor question directly: there is no flags register to probe.
uint8_t DetectCpuClass() {
    return pc::ProcessorClass();
}

bool DetectExpandedMemory() {
    return pc::ExpandedMemoryPresent();
}

uint16_t ExpandedPagesToKilobytes(uint16_t pages) {
    return static_cast<uint16_t>(pages * 16u);
}

uint16_t FreeExpandedKilobytes() {
    return ExpandedPagesToKilobytes(pc::ExpandedFreePages());
}

bool DetectExtendedMemory() {
    return pc::ExtendedMemoryPresent();
}

uint16_t LargestFreeExtendedKilobytes() {
    return pc::ExtendedLargestFreeKb();
}

namespace {
const std::string kWhite = "\xF9"
                           "F";
}

std::string CpuLine(uint8_t cpuClass) {
    switch (cpuClass) {
    case 1:
        return kWhite + "8088 CPU Detected";
    case 2:
        return kWhite + "80286 CPU Detected";
    // Claimed although class 3 copies two bytes a step: quirk(class3-32-bit-banner).
    case 3:
        return kWhite + "80386 CPU Detected (32 Bit Code Enabled)";
    default:
        return kWhite + "80486 CPU Detected (32 Bit Code Enabled)";
    }
}

std::string ExpandedMemoryLine(bool present, uint16_t kilobytes) {
    if (!present) return kWhite + "No Expanded Memory Found";
    return kWhite + std::to_string(kilobytes) + "k Expanded Memory Available";
}

std::string ExtendedMemoryLine(bool present, uint16_t kilobytes) {
    if (!present) return kWhite + "No Extended Memory Found";
    return kWhite + std::to_string(kilobytes) + "k Extended Memory Available";
}

std::string MouseLine(bool present) {
    return kWhite + (present ? "Mouse Detected" : "No Mouse Detected");
}

std::string ScreenShotsLine(uint8_t available) {
    return kWhite + "Screen Shots Are " + std::string(OnOffNames[available ? 1 : 0].View());
}
