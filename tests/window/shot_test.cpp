// The screen shots F12 writes: the native picture with its pixels' shape in a pHYs chunk, and
// the 4:3 picture as the window shows it.
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "../support/scratch_directory.h"
#include "platform/display.h"
#include "platform/headless/headless.h"
#include "platform/present.h"

namespace {

enum class Mode { Layout, Mode13, Vesa, Text };

struct ModeCase {
    Mode mode;
    const char* name;
    int w, h;
    uint32_t across, down; // pHYs pixels per unit: 9:16 is a pixel 16:9 wide, 6:5 one 5:6 tall
};
const ModeCase kModes[] = {
    {Mode::Layout, "360x480 layout", 360, 480, 9, 16},
    {Mode::Mode13, "mode 0x13", 320, 200, 6, 5},
    {Mode::Vesa, "VESA 0x100", 640, 400, 6, 5},
    {Mode::Text, "text", 640, 400, 6, 5},
};

// Colours of the test picture: 1 a red backdrop, 2 a white column, 3 a green row.
void SetUpMode(Mode mode) {
    pc::headless::StartWith({}, {});
    switch (mode) {
    case Mode::Layout:
        pc::BiosSetMode(0x13);
        pc::SetPlanarLayout(360, 480, 360, 60);
        break;
    case Mode::Mode13:
        pc::BiosSetMode(0x13);
        break;
    case Mode::Vesa:
        pc::VesaSetMode(0x100);
        break;
    case Mode::Text:
        pc::BiosSetMode(3);
        return;
    }
    const uint8_t dac[] = {63, 0, 0, 63, 63, 63, 0, 63, 0};
    pc::LoadDac(1, 3, dac);
    const pc::DisplayState& d = pc::Display();
    for (int y = 0; y < d.height; ++y)
        for (int x = 0; x < d.width; ++x)
            pc::VideoMemory()[y * d.stride + x] = x == d.width / 4 ? 2 : y == d.height / 2 ? 3 : 1;
}

struct Png {
    bool ok = false;
    int width = 0, height = 0;
    bool hasPhys = false;
    png_uint_32 across = 0, down = 0;
    int unit = -1;
    std::vector<uint8_t> rgb;
};

// Read with libpng itself: a chunk with a bad CRC or in the wrong place is dropped and shows as
// no pHYs.
bool ReadHeader(FILE* f, Png& out) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) return false;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_init_io(png, f);
    png_read_info(png, info);
    out.width = static_cast<int>(png_get_image_width(png, info));
    out.height = static_cast<int>(png_get_image_height(png, info));
    int unit = 0;
    out.hasPhys = png_get_pHYs(png, info, &out.across, &out.down, &unit) != 0;
    out.unit = unit;
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

Png Load(const std::string& path) {
    Png out;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return out;
    const bool header = ReadHeader(f, out);
    std::fclose(f);
    if (!header) return out;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return out;
    image.format = PNG_FORMAT_RGB;
    out.rgb.resize(PNG_IMAGE_SIZE(image));
    out.ok = png_image_finish_read(&image, nullptr, out.rgb.data(), 0, nullptr) != 0;
    return out;
}

class Shot : public ::testing::Test {
  protected:
    std::string Path(const char* name) const { return (dir_ / name).string(); }
    testing_support::ScratchDirectory dir_{"shot"};
};

TEST_F(Shot, TheNativePictureIsUnchangedAndRecordsItsPixelShape) {
    for (const ModeCase& m : kModes) {
        SetUpMode(m.mode);
        std::string error;
        ASSERT_TRUE(pc::SavePng(Path("native.png"), error)) << m.name << ": " << error;
        const Png png = Load(Path("native.png"));
        ASSERT_TRUE(png.ok) << m.name;
        EXPECT_EQ(png.width, m.w) << m.name;
        EXPECT_EQ(png.height, m.h) << m.name;
        ASSERT_TRUE(png.hasPhys) << m.name;
        EXPECT_EQ(png.across, m.across) << m.name;
        EXPECT_EQ(png.down, m.down) << m.name;
        EXPECT_EQ(png.unit, PNG_RESOLUTION_UNKNOWN) << m.name;
        std::vector<uint8_t> rgb;
        int w = 0, h = 0;
        pc::RenderRgb(rgb, w, h);
        EXPECT_EQ(png.rgb, rgb) << m.name;
    }
}

// The white column and the green row of the test picture, seen along one row and one column of
// the 4:3 picture: each keeps its share of the width or height (the smooth pass neither loses
// nor adds light), and is enlarged sharply first: only the smooth pass's last step blends, so
// each of its two edges shows at most two in-between pixels (a plain bilinear stretch of the
// native frame would blend across four or more).
TEST_F(Shot, TheFourThreePictureIsTheWindowsView) {
    for (const ModeCase& m : kModes) {
        if (m.mode == Mode::Text) continue; // no test picture drawn in text mode
        SetUpMode(m.mode);
        std::string error;
        ASSERT_TRUE(pc::SavePngFourThree(Path("wide.png"), error)) << m.name << ": " << error;
        const Png png = Load(Path("wide.png"));
        ASSERT_TRUE(png.ok) << m.name;
        ASSERT_EQ(png.width, pc::kFourThreeWidth) << m.name;
        ASSERT_EQ(png.height, pc::kFourThreeHeight) << m.name;
        ASSERT_TRUE(png.hasPhys) << m.name;
        EXPECT_EQ(png.across, png.down) << m.name << ": square pixels";
        auto at = [&](int x, int y, int c) {
            return png.rgb[(static_cast<size_t>(y) * png.width + x) * 3 + c];
        };
        // The backdrop far from the lines, and the corners (edge pixels repeated, not faded).
        for (const auto& p : {std::pair{30, 30}, std::pair{0, 0}, std::pair{1439, 1079}, std::pair{1439, 0}})
            EXPECT_EQ((std::vector<int>{at(p.first, p.second, 0), at(p.first, p.second, 1),
                                        at(p.first, p.second, 2)}),
                      (std::vector<int>{255, 0, 0}))
                << m.name << " at " << p.first << "," << p.second;
        // Blue is only in the column, green in the row and the column.
        long columnLight = 0, rowLight = 0;
        int columnBlends = 0, rowBlends = 0;
        for (int x = 0; x < png.width; ++x) {
            const int b = at(x, 30, 2);
            columnLight += b;
            columnBlends += b > 8 && b < 247;
        }
        for (int y = 0; y < png.height; ++y) {
            const int g = at(30, y, 1);
            rowLight += g;
            rowBlends += g > 8 && g < 247;
        }
        const double columnWidth = double(pc::kFourThreeWidth) / m.w,
                     rowHeight = double(pc::kFourThreeHeight) / m.h;
        EXPECT_NEAR(columnLight / 255.0, columnWidth, 0.1) << m.name;
        EXPECT_NEAR(rowLight / 255.0, rowHeight, 0.1) << m.name;
        EXPECT_LE(columnBlends, 4) << m.name;
        EXPECT_LE(rowBlends, 4) << m.name;
        // Where the window shows the column: a quarter of the way across.
        EXPECT_EQ(at(pc::kFourThreeWidth / 4 + 1, 30, 2), 255) << m.name;
    }
}

} // namespace
