// The review screen's pictures: the PNG reader and its checks, the generator against the
// committed files, and the corner tiles against the strips they join.
#include <gtest/gtest.h>

#include <png.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "../support/scratch_directory.h"
#include "embedded/builtin.h"
#include "review.h"
#include "screen/bevelframepieces.h"

namespace fs = std::filesystem;
using datagen::IndexedPicture;
using datagen::PictureError;

namespace {

const std::string kDataDir = DM_DATA_DIR;

class ReviewPictures : public ::testing::Test {
  protected:
    std::string Write(const std::string& name, const IndexedPicture& picture) {
        const std::string path = (dir / name).string();
        std::string error;
        EXPECT_TRUE(datagen::WriteIndexedPng(path, picture, error)) << error;
        return path;
    }
    // The message a read and check of the file gives; fails the test when there is none.
    static std::string ErrorOf(const std::string& path, bool backdrop) {
        try {
            datagen::ReviewArt art{};
            const IndexedPicture picture = datagen::ReadIndexedPng(path);
            if (backdrop)
                datagen::CheckBackdrop(picture, path, art);
            else
                datagen::CheckCorners(picture, path, art);
        } catch (const PictureError& e) {
            return e.what();
        }
        ADD_FAILURE() << path << ": no error reported";
        return "";
    }
    testing_support::ScratchDirectory dir{"review"};
};

IndexedPicture Filled(int width, int height, uint8_t index, int paletteEntries = 256) {
    IndexedPicture p;
    p.width = width;
    p.height = height;
    p.pixels.assign(static_cast<size_t>(width) * height, index);
    p.paletteEntries = paletteEntries;
    for (int i = 0; i < 3 * paletteEntries; ++i)
        p.palette[i] = static_cast<uint8_t>(i * 7);
    return p;
}

void ExpectSamePicture(const IndexedPicture& a, const IndexedPicture& b, const std::string& what) {
    EXPECT_EQ(a.width, b.width) << what;
    EXPECT_EQ(a.height, b.height) << what;
    EXPECT_EQ(a.paletteEntries, b.paletteEntries) << what;
    EXPECT_EQ(a.palette, b.palette) << what;
    ASSERT_EQ(a.pixels.size(), b.pixels.size()) << what;
    size_t differ = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i)
        differ += a.pixels[i] != b.pixels[i];
    EXPECT_EQ(differ, 0u) << what << ": pixels that differ";
}

} // namespace

TEST_F(ReviewPictures, CommittedFilesAreWhatTheGeneratorPaints) {
    ExpectSamePicture(datagen::ReadIndexedPng(kDataDir + "/review/backdrop.png"),
                      datagen::PaintReviewBackdrop(), "backdrop.png");
    ExpectSamePicture(datagen::ReadIndexedPng(kDataDir + "/review/corners.png"), datagen::PaintFrameCorners(),
                      "corners.png");
}

TEST_F(ReviewPictures, TheProgramCarriesTheCommittedFiles) {
    const auto art =
        datagen::ReadReviewArt(kDataDir + "/review/backdrop.png", kDataDir + "/review/corners.png");
    EXPECT_TRUE(std::equal(art.backdrop.begin(), art.backdrop.end(), kReviewBackdrop));
    EXPECT_TRUE(std::equal(art.colours.begin(), art.colours.end(), kReviewBackdropPalette));
    EXPECT_TRUE(std::equal(art.corners.begin(), art.corners.end(), &kFrameCorners[0][0]));
}

TEST_F(ReviewPictures, WritingAndReadingKeepIndicesAndPalette) {
    IndexedPicture p = Filled(16, 16, 0, 256);
    for (int i = 0; i < 256; ++i)
        p.pixels[i] = static_cast<uint8_t>(255 - i);
    for (int i = 0; i < 768; ++i)
        p.palette[i] = static_cast<uint8_t>((i * 31 + 5) % 256);
    ExpectSamePicture(datagen::ReadIndexedPng(Write("all.png", p)), p, "all.png");
}

TEST_F(ReviewPictures, DacLevelsSurviveTheEightBitPalette) {
    for (int level = 0; level < 64; ++level)
        EXPECT_EQ(datagen::Level6(datagen::Level8(level)), level);
    EXPECT_EQ(datagen::Level8(63), 255);
    EXPECT_EQ(datagen::Level8(0), 0);
    EXPECT_EQ(datagen::Level6(130), 32); // an editor's colour between two levels: the nearer
}

TEST_F(ReviewPictures, CornerSheetSplitsIntoTheFourTilesAsTheyMeet) {
    IndexedPicture sheet = Filled(58, 58, 224);
    for (int y = 0; y < 58; ++y)
        for (int x = 0; x < 58; ++x)
            sheet.pixels[y * 58 + x] =
                static_cast<uint8_t>(x < 29 ? (y < 29 ? 224 : 227) : (y < 29 ? 225 : 226));
    sheet.pixels[29 * 58 + 28] = 236; // the bottom-left tile's top-right pixel
    datagen::ReviewArt art{};
    datagen::CheckCorners(sheet, "sheet", art);
    // Top-left, top-right, bottom-right, bottom-left.
    const uint8_t want[4] = {224, 225, 226, 227};
    for (int t = 0; t < 4; ++t)
        for (int i = 0; i < 841; ++i)
            if (!(t == 3 && i == 28)) {
                ASSERT_EQ(art.corners[t * 841 + i], want[t]) << t << " " << i;
            }
    EXPECT_EQ(art.corners[3 * 841 + 28], 236);
}

TEST_F(ReviewPictures, BackdropColoursAreTheDacLevelsOfEntries68To130) {
    IndexedPicture p = Filled(320, 199, 68);
    p.pixels[5] = 0; // a few black pixels are allowed
    p.palette[3 * 68] = datagen::Level8(40);
    p.palette[3 * 130 + 2] = datagen::Level8(63);
    p.palette[3 * 67] = 255; // entries outside 68..130 are not the picture's
    datagen::ReviewArt art{};
    datagen::CheckBackdrop(p, "sky", art);
    EXPECT_EQ(art.colours[0], 40);
    EXPECT_EQ(art.colours[188], 63);
    EXPECT_EQ(art.backdrop[5], 0);
    EXPECT_EQ(art.backdrop[6], 68);
}

namespace {

struct FaultCase {
    const char* name;
    bool backdrop;            // checked as the backdrop, else as the corner sheet
    int width, height;        // 0: not an indexed PNG (written as RGB)
    int badX, badY, badIndex; // one pixel set to badIndex (badX < 0: none)
    int paletteEntries;
    const char* message; // what follows "file: "
};

const FaultCase kFaults[] = {
    {"rgb", true, 0, 0, -1, 0, 0, 256, "not an indexed-colour PNG"},
    {"small", true, 10, 10, -1, 0, 0, 256, "the picture is 10x10; the review backdrop is 320x199"},
    {"tall", true, 320, 200, -1, 0, 0, 256, "the picture is 320x200; the review backdrop is 320x199"},
    {"above", true, 320, 199, 5, 7, 131, 256,
     "pixel (5, 7) is index 131; the backdrop uses indices 68 to 130"},
    {"below", true, 320, 199, 319, 198, 67, 256, "pixel (319, 198) is index 67"},
    {"one", true, 320, 199, 0, 0, 1, 256, "pixel (0, 0) is index 1"},
    {"short", true, 320, 199, -1, 0, 0, 130,
     "the palette has 130 entries; the backdrop's colours are entries 68"},
    {"tile", false, 29, 29, -1, 0, 0, 256,
     "the picture is 29x29; the sheet of the four corner tiles is 58x58"},
    {"grey", false, 58, 58, 57, 0, 223, 256,
     "pixel (57, 0) is index 223; the corner tiles use indices 224 to 236"},
    {"high", false, 58, 58, 3, 40, 237, 256, "pixel (3, 40) is index 237"},
    {"black", false, 58, 58, 30, 30, 0, 256, "pixel (30, 30) is index 0"},
};

} // namespace

TEST_F(ReviewPictures, FaultyFilesStopTheBuildNamingFileAndFault) {
    for (const FaultCase& f : kFaults) {
        std::string path;
        if (f.width == 0) {
            path = (dir / (std::string(f.name) + ".png")).string();
            png_image image{};
            image.version = PNG_IMAGE_VERSION;
            image.width = 320;
            image.height = 199;
            image.format = PNG_FORMAT_RGB;
            const std::vector<uint8_t> rgb(320 * 199 * 3, 90);
            ASSERT_TRUE(png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr));
        } else {
            IndexedPicture p = Filled(f.width, f.height, f.backdrop ? 100 : 230, f.paletteEntries);
            if (f.badX >= 0)
                p.pixels[static_cast<size_t>(f.badY) * f.width + f.badX] = static_cast<uint8_t>(f.badIndex);
            path = Write(std::string(f.name) + ".png", p);
        }
        const std::string error = ErrorOf(path, f.backdrop);
        EXPECT_EQ(error.rfind(path + ": ", 0), 0u) << f.name << ": " << error;
        EXPECT_NE(error.find(f.message), std::string::npos) << f.name << ": " << error;
    }
}

TEST_F(ReviewPictures, AFileThatIsNoPngIsNamed) {
    const std::string path = (dir / "notes.png").string();
    std::ofstream(path) << "a picture, honestly";
    const std::string error = ErrorOf(path, true);
    EXPECT_EQ(error.rfind(path + ": not a readable PNG file", 0), 0u) << error;
    const std::string missing = (dir / "missing.png").string();
    EXPECT_EQ(ErrorOf(missing, false).rfind(missing + ": not a readable PNG file", 0), 0u);
}

TEST_F(ReviewPictures, AcceptedEdgesOfTheRanges) {
    IndexedPicture sky = Filled(320, 199, 130, 131);
    sky.pixels[0] = 68;
    sky.pixels[1] = 0;
    IndexedPicture sheet = Filled(58, 58, 236);
    sheet.pixels[0] = 224;
    datagen::ReviewArt art{};
    EXPECT_NO_THROW(datagen::CheckBackdrop(datagen::ReadIndexedPng(Write("sky.png", sky)), "sky.png", art));
    EXPECT_NO_THROW(
        datagen::CheckCorners(datagen::ReadIndexedPng(Write("sheet.png", sheet)), "sheet.png", art));
}

// Where a corner tile meets a strip, the tile's edge row or column carries on the strip's bands
// value for value, so the bevel turns the corner without a step. The tiles are 29x29 as stored
// (each row shown twice); the strips' values count from their first.
TEST(FrameCorners, TileEdgesContinueTheStripsTheyMeet) {
    const auto tile = [](int t, int r, int c) { return kFrameCorners[t][r * 29 + c]; };
    for (int k = 0; k < 28; ++k) {
        // Top-left: its right column meets the top strip, its bottom row the left strip.
        EXPECT_EQ(tile(0, k, 28), kTopStrip[k]) << k;
        EXPECT_EQ(tile(0, 28, k), kLeftStrip[k]) << k;
        // Top-right: its left column meets the top strip, its bottom row the right strip.
        EXPECT_EQ(tile(1, k, 0), kTopStrip[k]) << k;
        EXPECT_EQ(tile(1, 28, k + 1), kRightStrip[k + 1]) << k;
        // Bottom-right: its left column meets the bottom strip, its top row the right strip.
        EXPECT_EQ(tile(2, k + 1, 0), kBottomStrip[k + 1]) << k;
        EXPECT_EQ(tile(2, 0, k + 1), kRightStrip[k + 1]) << k;
        // Bottom-left: its right column meets the bottom strip, its top row the left strip.
        EXPECT_EQ(tile(3, k + 1, 28), kBottomStrip[k + 1]) << k;
        EXPECT_EQ(tile(3, 0, k), kLeftStrip[k]) << k;
    }
}
