// The committed screen shots, the default issue's 29 and issue 93-11's two: each one as the
// magazine's viewer takes it (one plain image at (0, 0) in 320x200 or 640x400, a global colour
// table with black at 0, at most 64,000 bytes, a clean code stream), the default set's spread of
// table sizes and interlacing, a second decoder's view of the same pixels, and the generator
// repainting every file byte for byte.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <string_view>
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

// A set of shots: the issue number dm-shotgen takes, the folder, the number of files.
struct ShotSet {
    const char* issue;
    const char* dir;
    int count;
};
constexpr ShotSet kDefaultSet = {"93-10", DM_SHOTS_DIR, 29};
constexpr ShotSet kSets[] = {kDefaultSet, {"93-11", DM_NOVEMBER_SHOTS_DIR, 2}};

std::vector<uint8_t> ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

fs::path ShotPath(const ShotSet& set, int number) {
    return fs::path(set.dir) / shotgen::ShotFileName(number);
}

TEST(ShotFiles, EachOneIsAPlainImageTheViewerTakes) {
    for (const ShotSet& set : kSets)
        for (int n = 1; n <= set.count; ++n) {
            SCOPED_TRACE(ShotPath(set, n).string());
            const std::vector<uint8_t> bytes = ReadBytes(ShotPath(set, n));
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
            EXPECT_EQ(d.colours[0].Red + d.colours[0].Green + d.colours[0].Blue, 0)
                << "colour 0 is not black";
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
    for (int n = 1; n <= kDefaultSet.count; ++n) {
        const std::vector<uint8_t> bytes = ReadBytes(ShotPath(kDefaultSet, n));
        const Decoded d = shots_test::DecodeWithGiflib(bytes);
        ASSERT_EQ(d.error, "") << ShotPath(kDefaultSet, n);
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
    for (const ShotSet& set : kSets)
        for (int n = 1; n <= set.count; ++n) {
            SCOPED_TRACE(ShotPath(set, n).string());
            const fs::path raw = tmp.Path() / "shot.rgb";
            const std::string command = std::string(convert) + " '" + ShotPath(set, n).string() +
                                        "' -depth 8 'rgb:" + raw.string() + "'";
            ASSERT_EQ(std::system(command.c_str()), 0) << command;
            const std::vector<uint8_t> rgb = ReadBytes(raw);
            const Decoded d = shots_test::DecodeWithGiflib(ReadBytes(ShotPath(set, n)));
            ASSERT_EQ(d.error, "");
            ASSERT_EQ(rgb.size(), d.pixels.size() * 3);
            size_t mismatches = 0;
            for (size_t i = 0; i < d.pixels.size(); ++i) {
                const GifColorType c = d.colours[d.pixels[i]];
                if (rgb[3 * i] != c.Red || rgb[3 * i + 1] != c.Green || rgb[3 * i + 2] != c.Blue)
                    ++mismatches;
            }
            EXPECT_EQ(mismatches, 0U);
        }
}

TEST(ShotFiles, TheGeneratorRepaintsThemByteForByte) {
    for (const ShotSet& set : kSets) {
        SCOPED_TRACE(set.dir);
        const testing_support::ScratchDirectory tmp("shots-data");
        // The default issue's set is painted when no issue is named, too.
        const std::string command =
            std::string(DM_SHOTGEN) + " '" + tmp.Path().string() + "'" +
            (std::string_view(set.issue) == kDefaultSet.issue ? "" : std::string(" ") + set.issue);
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        for (int n = 1; n <= set.count; ++n) {
            const std::string name = shotgen::ShotFileName(n);
            EXPECT_EQ(ReadBytes(tmp.Path() / name), ReadBytes(ShotPath(set, n)))
                << name << " differs from its repainting";
        }
        // Nothing more than the set's shots.
        EXPECT_EQ(std::distance(fs::directory_iterator(tmp.Path()), fs::directory_iterator()), set.count);
    }
}

// Each set's numbers run 1, 2, ... without a gap, the table behind each issue number.
TEST(ShotFiles, EachIssueNumberNamesItsOwnSet) {
    for (const ShotSet& set : kSets) {
        const std::vector<shotgen::ShotEntry>* shots = shotgen::IssueShots(set.issue);
        ASSERT_NE(shots, nullptr) << set.issue;
        ASSERT_EQ(static_cast<int>(shots->size()), set.count) << set.issue;
        for (int n = 1; n <= set.count; ++n)
            EXPECT_EQ((*shots)[n - 1].number, n) << set.issue;
    }
    EXPECT_EQ(shotgen::IssueShots("93-10"), &shotgen::Shots());
    EXPECT_EQ(shotgen::IssueShots("93-12"), nullptr);
}

} // namespace
