// The 29 committed screen shots: each one as the magazine's viewer takes it (one plain image at
// (0, 0) in 320x200 or 640x400, a global colour table with black at 0, at most 64,000 bytes, a
// clean code stream), the set's spread of table sizes and interlacing, a second decoder's view of
// the same pixels, and the generator repainting every file byte for byte.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

#include "../support/scratch_directory.h"
#include "gif.h"
#include "gif_reading.h"
#include "shots.h"

namespace fs = std::filesystem;
using shots_test::CodeStream;
using shots_test::Decoded;

namespace {

constexpr int kShotCount = 29;

std::vector<uint8_t> ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

fs::path ShotPath(int number) {
    return fs::path(DM_SHOTS_DIR) / shotgen::ShotFileName(number);
}

TEST(ShotFiles, EachOneIsAPlainImageTheViewerTakes) {
    for (int n = 1; n <= kShotCount; ++n) {
        SCOPED_TRACE(ShotPath(n).string());
        const std::vector<uint8_t> bytes = ReadBytes(ShotPath(n));
        ASSERT_FALSE(bytes.empty());
        EXPECT_LE(bytes.size(), 64000U);
        const std::string version(bytes.begin(), bytes.begin() + 6);
        EXPECT_TRUE(version == "GIF87a" || version == "GIF89a") << version;

        const Decoded d = shots_test::DecodeWithGiflib(bytes);
        ASSERT_EQ(d.error, "");
        EXPECT_TRUE((d.width == 320 && d.height == 200) || (d.width == 640 && d.height == 400))
            << d.width << "x" << d.height;
        EXPECT_EQ(d.imageCount, 1);
        EXPECT_EQ(d.left, 0);
        EXPECT_EQ(d.top, 0);
        EXPECT_EQ(d.imageWidth, d.width);
        EXPECT_EQ(d.imageHeight, d.height);
        EXPECT_FALSE(d.localTable);
        EXPECT_EQ(d.extensionBlocks, 0);
        ASSERT_FALSE(d.colours.empty());
        EXPECT_EQ(d.colours[0].Red + d.colours[0].Green + d.colours[0].Blue, 0) << "colour 0 is not black";
        for (const uint8_t p : d.pixels)
            ASSERT_LT(p, d.colours.size()) << "a pixel outside the colour table";

        const CodeStream codes = shots_test::WalkCodes(bytes);
        EXPECT_EQ(codes.error, "");
        EXPECT_EQ(codes.minimumCodeSize, shotgen::MinimumCodeSize(static_cast<int>(d.colours.size())));
        EXPECT_EQ(codes.pixels, static_cast<long>(d.width) * d.height);
    }
}

TEST(ShotFiles, TheSetCoversEveryTableSizeAndInterlacingInBothModes) {
    std::set<size_t> tableSizes;
    int large = 0;
    bool interlacedSmall = false;
    bool interlacedLarge = false;
    int fullTableClears = 0;
    for (int n = 1; n <= kShotCount; ++n) {
        const std::vector<uint8_t> bytes = ReadBytes(ShotPath(n));
        const Decoded d = shots_test::DecodeWithGiflib(bytes);
        ASSERT_EQ(d.error, "") << ShotPath(n);
        tableSizes.insert(d.colours.size());
        if (d.width == 640) ++large;
        interlacedSmall = interlacedSmall || (d.interlaced && d.width == 320);
        interlacedLarge = interlacedLarge || (d.interlaced && d.width == 640);
        fullTableClears += shots_test::WalkCodes(bytes).fullTableClears;
    }
    EXPECT_EQ(tableSizes, (std::set<size_t>{2, 4, 8, 16, 32, 64, 128, 256}));
    EXPECT_GE(large, 4);
    EXPECT_LE(large, 6);
    EXPECT_TRUE(interlacedSmall);
    EXPECT_TRUE(interlacedLarge);
    // The viewer's decoder meets the table-full clear in the issue's own files, not only in tests.
    EXPECT_GT(fullTableClears, 0);
}

// ImageMagick's own GIF reader must see the same colours at every pixel as giflib.
TEST(ShotFiles, ImageMagickDecodesTheSamePixels) {
    const char* convert = "/usr/bin/convert";
    if (access(convert, X_OK) != 0) GTEST_SKIP() << convert << " is not installed";
    const testing_support::ScratchDirectory tmp("shots-data");
    for (int n = 1; n <= kShotCount; ++n) {
        SCOPED_TRACE(ShotPath(n).string());
        const fs::path raw = tmp.Path() / "shot.rgb";
        const std::string command =
            std::string(convert) + " '" + ShotPath(n).string() + "' -depth 8 'rgb:" + raw.string() + "'";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        const std::vector<uint8_t> rgb = ReadBytes(raw);
        const Decoded d = shots_test::DecodeWithGiflib(ReadBytes(ShotPath(n)));
        ASSERT_EQ(d.error, "");
        ASSERT_EQ(rgb.size(), d.pixels.size() * 3);
        size_t mismatches = 0;
        for (size_t i = 0; i < d.pixels.size(); ++i) {
            const GifColorType c = d.colours[d.pixels[i]];
            if (rgb[3 * i] != c.Red || rgb[3 * i + 1] != c.Green || rgb[3 * i + 2] != c.Blue) ++mismatches;
        }
        EXPECT_EQ(mismatches, 0U);
    }
}

TEST(ShotFiles, TheGeneratorRepaintsThemByteForByte) {
    const testing_support::ScratchDirectory tmp("shots-data");
    const std::string command = std::string(DM_SHOTGEN) + " '" + tmp.Path().string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    for (int n = 1; n <= kShotCount; ++n) {
        const std::string name = shotgen::ShotFileName(n);
        EXPECT_EQ(ReadBytes(tmp.Path() / name), ReadBytes(ShotPath(n)))
            << name << " differs from its repainting";
    }
    // Nothing more than the 29 shots.
    EXPECT_EQ(std::distance(fs::directory_iterator(tmp.Path()), fs::directory_iterator()), kShotCount);
}

} // namespace
