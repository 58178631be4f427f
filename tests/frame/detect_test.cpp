// The detection lines and the expanded-memory figure.
#include <gtest/gtest.h>

#include "frame/detect.h"

namespace {
const std::string kWhite = "\xF9"
                           "F";
}

TEST(Detection, ProcessorLines) {
    EXPECT_EQ(CpuLine(1), kWhite + "8088 CPU Detected");
    EXPECT_EQ(CpuLine(2), kWhite + "80286 CPU Detected");
    EXPECT_EQ(CpuLine(3), kWhite + "80386 CPU Detected (32 Bit Code Enabled)");
    EXPECT_EQ(CpuLine(4), kWhite + "80486 CPU Detected (32 Bit Code Enabled)");
}

TEST(Detection, ExpandedKilobytesAreSixteenBitsWide) {
    const struct {
        uint16_t pages, kilobytes;
    } cases[] = {{0, 0}, {1, 16}, {64, 1024}, {4095, 65520}, {4096, 0}, {4097, 16}, {65535, 65520}};
    for (const auto& c : cases)
        EXPECT_EQ(ExpandedPagesToKilobytes(c.pages), c.kilobytes) << c.pages << " pages";
}

TEST(Detection, MemoryLines) {
    EXPECT_EQ(ExpandedMemoryLine(false, 1234), kWhite + "No Expanded Memory Found");
    EXPECT_EQ(ExpandedMemoryLine(true, ExpandedPagesToKilobytes(4097)),
              kWhite + "16k Expanded Memory Available");
    EXPECT_EQ(ExpandedMemoryLine(true, 65520), kWhite + "65520k Expanded Memory Available");
    EXPECT_EQ(ExtendedMemoryLine(false, 99), kWhite + "No Extended Memory Found");
    EXPECT_EQ(ExtendedMemoryLine(true, 0), kWhite + "0k Extended Memory Available");
    EXPECT_EQ(ExtendedMemoryLine(true, 15360), kWhite + "15360k Extended Memory Available");
}

TEST(Detection, MouseAndScreenShotLines) {
    EXPECT_EQ(MouseLine(true), kWhite + "Mouse Detected");
    EXPECT_EQ(MouseLine(false), kWhite + "No Mouse Detected");
    EXPECT_EQ(ScreenShotsLine(0), kWhite + "Screen Shots Are Off");
    EXPECT_EQ(ScreenShotsLine(1), kWhite + "Screen Shots Are On");
}
