// The application icon, painted from the logo mask.
#include "icons.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string_view>

namespace datagen {

namespace {

// How much of the icon pixel (x, y) the logo covers, 0..1: the mask, fitted into the tile's
// middle, sampled 4x4 times a pixel.
double LogoCover(const IndexedPicture& mask, int size, int x, int y) {
    const double logoW = size * 0.80, logoH = logoW * mask.height / mask.width;
    const double left = (size - logoW) / 2, top = (size - logoH) / 2;
    int inside = 0;
    for (int sy = 0; sy < 4; ++sy)
        for (int sx = 0; sx < 4; ++sx) {
            const double u = (x + (sx + 0.5) / 4 - left) / logoW, v = (y + (sy + 0.5) / 4 - top) / logoH;
            if (u < 0 || v < 0 || u >= 1 || v >= 1) continue;
            inside += mask.At(static_cast<int>(u * mask.width), static_cast<int>(v * mask.height)) != 0;
        }
    return inside / 16.0;
}

// At the small sizes the logo is drawn pixel by pixel: scaled down, its ring and drop fill the
// V's notch and the O's counter. Each row is the logo's columns, '#' for a lit pixel; the
// letters stand upright, at 32 pixels the O's counter is 3 pixels wide, and a dark column keeps
// the V off the tile's light rim.
struct HandDrawn {
    int size;
    int left, top;
    std::vector<std::string_view> rows;
    int scale = 1; // each '#' lights scale x scale pixels
};

const std::vector<std::string_view> kLogo24 = {
    "##..##..####..##..##", "##..##.##..##.##.##.", "##..##.##..##.####..",
    "##..##.##..##.###...", "##..##.##..##.###...", ".#..#..##..##.####..",
    ".####..##..##.##.##.", "..##...##..##.##..##", "..##....####..##..##"};

const HandDrawn kHandDrawn[] = {
    // At 16 the K is three columns wide, so that a dark column stands at both sides of the word.
    {16,
     2,
     5,
     {"#..#.####.#.#", "#..#.#..#.#.#", "#..#.#..#.##.", "#..#.#..#.##.", ".##..#..#.#.#", ".##..####.#.#"}},
    {24, 2, 7, kLogo24},
    // At 48 the scaled logo's V notch closes to a slit again: the 24-pixel drawing, doubled.
    {48, 4, 15, kLogo24, 2},
    {32,
     3,
     10,
     {"###...###..#######..###...##", "###...###.#########.###..###", "###...###.###...###.###.###.",
      ".###.###..###...###.######..", ".###.###..###...###.#####...", ".###.###..###...###.####....",
      "..#####...###...###.#####...", "..#####...###...###.######..", "..#####...###...###.###.###.",
      "...###....###...###.###..###", "...###....#########.###...##", "...###.....#######..###...##"}},
};

const HandDrawn* HandDrawnAt(int size) {
    for (const HandDrawn& h : kHandDrawn)
        if (h.size == size) return &h;
    return nullptr;
}

// Whether the hand-drawn logo lights pixel (x, y).
bool HandDrawnLit(const HandDrawn& h, int x, int y) {
    if (x < h.left || y < h.top) return false;
    const int row = (y - h.top) / h.scale, col = (x - h.left) / h.scale;
    if (row < 0 || col < 0 || row >= static_cast<int>(h.rows.size())) return false;
    const std::string_view line = h.rows[static_cast<size_t>(row)];
    return col < static_cast<int>(line.size()) && line[static_cast<size_t>(col)] == '#';
}

uint8_t Mix(double a, double b, double t) {
    return static_cast<uint8_t>(std::lround(a + (b - a) * std::clamp(t, 0.0, 1.0)));
}

} // namespace

std::vector<uint8_t> PaintIcon(const IndexedPicture& logoMask, int size) {
    std::vector<uint8_t> rgba(static_cast<size_t>(size) * size * 4, 0);
    const double radius = size * 0.16, bevel = std::max(1.0, size / 24.0);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // The rounded tile: distance outside the rounded corners.
            const double cx = std::clamp(x + 0.5, radius, size - radius),
                         cy = std::clamp(y + 0.5, radius, size - radius);
            const double out = std::hypot(x + 0.5 - cx, y + 0.5 - cy) - radius;
            const double alpha = std::clamp(0.5 - out, 0.0, 1.0);
            if (alpha <= 0) continue;
            const double t = (y + 0.5) / size;
            // Night blue to deep teal, a lighter rim at the top-left, a darker one at the bottom-right.
            double r = Mix(8, 0, t), g = Mix(20, 70, t), b = Mix(48, 84, t);
            if (out > -bevel - 0.5) {
                const bool lit = x + y < size;
                r = lit ? 90 : 0;
                g = lit ? 200 : 30;
                b = lit ? 210 : 40;
            }
            // Streaks across the tile, as in the title picture.
            const double streak = 0.5 + 0.5 * std::sin((x + 2.0 * y) * 6.2832 / std::max(6.0, size / 5.0));
            g += 18 * streak * (1 - t);
            b += 18 * streak * (1 - t);
            // The logo: white at the top to cyan at the bottom.
            const HandDrawn* hand = HandDrawnAt(size);
            const double cover =
                hand ? (HandDrawnLit(*hand, x, y) ? 1.0 : 0.0) : LogoCover(logoMask, size, x, y);
            // A hand-drawn logo casts a one-pixel shadow to the lower right, so it stands off the
            // streaks.
            if (hand && cover == 0 && HandDrawnLit(*hand, x - 1, y - 1)) {
                r *= 0.35;
                g *= 0.35;
                b *= 0.35;
            }
            r = Mix(r, Mix(235, 0, t * 1.3), cover);
            g = Mix(g, Mix(255, 200, t), cover);
            b = Mix(b, Mix(255, 215, t), cover);
            uint8_t* p = &rgba[(static_cast<size_t>(y) * size + x) * 4];
            p[0] = static_cast<uint8_t>(std::clamp(r, 0.0, 255.0));
            p[1] = static_cast<uint8_t>(std::clamp(g, 0.0, 255.0));
            p[2] = static_cast<uint8_t>(std::clamp(b, 0.0, 255.0));
            p[3] = static_cast<uint8_t>(std::lround(alpha * 255));
        }
    return rgba;
}

void WriteIcons(const IndexedPicture& logoMask, const std::string& outDir) {
    for (int size : kIconSizes) {
        const std::string dir = outDir + "/" + std::to_string(size) + "x" + std::to_string(size) + "/apps";
        std::filesystem::create_directories(dir);
        const std::vector<uint8_t> rgba = PaintIcon(logoMask, size);
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        image.width = static_cast<png_uint_32>(size);
        image.height = static_cast<png_uint_32>(size);
        image.format = PNG_FORMAT_RGBA;
        const std::string path = dir + "/diskmag.png";
        if (!png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), size * 4, nullptr))
            throw PictureError(path, "cannot be written");
    }
}

std::string WindowIconSource(const IndexedPicture& logoMask, const std::string& maskFile) {
    const std::vector<uint8_t> rgba = PaintIcon(logoMask, kWindowIconSize);
    std::string out = "// Generated by dm-datagen icons from " + maskFile +
                      "; edit that, not this file.\n#include \"app/window_icon.h\"\n\n"
                      "extern const int kWindowIconSize = " +
                      std::to_string(kWindowIconSize) + ";\nextern const unsigned char kWindowIconRgba[" +
                      std::to_string(rgba.size()) + "] = {\n";
    AppendRows(out, rgba.data(), rgba.size(), 32);
    out += "};\n";
    return out;
}

} // namespace datagen
