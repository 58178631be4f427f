// The review screen's pictures: indexed PNG reading and writing, the checks, the generator
// and the generated C++.
#include "review.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "screen/bevelframepieces.h"

namespace datagen {

PictureError::PictureError(const std::string& file, const std::string& message)
    : std::runtime_error(file + ": " + message) {}

// ---------------------------------------------------------------------------------------------
// Indexed PNG files

IndexedPicture ReadIndexedPng(const std::string& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        throw PictureError(path, std::string("not a readable PNG file (") + image.message + ")");
    if ((image.format & PNG_FORMAT_FLAG_COLORMAP) == 0) {
        png_image_free(&image);
        throw PictureError(path, "not an indexed-colour PNG; save it with a palette (colour type 3)");
    }
    IndexedPicture picture;
    picture.width = static_cast<int>(image.width);
    picture.height = static_cast<int>(image.height);
    picture.pixels.resize(static_cast<size_t>(image.width) * image.height);
    // For a palette file the simplified reader keeps the file's indices and gives its palette as
    // the colour map (composited on black where the file has transparency).
    image.format = PNG_FORMAT_RGB_COLORMAP;
    if (!png_image_finish_read(&image, nullptr, picture.pixels.data(), 0, picture.palette.data()))
        throw PictureError(path, std::string("cannot be decoded (") + image.message + ")");
    picture.paletteEntries = static_cast<int>(image.colormap_entries);
    return picture;
}

bool WriteIndexedPng(const std::string& path, const IndexedPicture& picture, std::string& error) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(picture.width);
    image.height = static_cast<png_uint_32>(picture.height);
    image.format = PNG_FORMAT_RGB_COLORMAP;
    image.colormap_entries = static_cast<png_uint_32>(picture.paletteEntries);
    if (!png_image_write_to_file(&image, path.c_str(), 0, picture.pixels.data(), picture.width,
                                 picture.palette.data())) {
        error = path + ": " + image.message;
        return false;
    }
    return true;
}

uint8_t Level8(int level6) {
    return static_cast<uint8_t>((level6 << 2) | (level6 >> 4));
}

uint8_t Level6(int level8) {
    return static_cast<uint8_t>((level8 * 63 + 127) / 255);
}

// ---------------------------------------------------------------------------------------------
// Checks

namespace {

std::string Where(int x, int y) {
    return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ")";
}

void CheckSize(const IndexedPicture& picture, const std::string& file, int width, int height,
               const char* what) {
    if (picture.width != width || picture.height != height)
        throw PictureError(file, "the picture is " + std::to_string(picture.width) + "x" +
                                     std::to_string(picture.height) + "; " + what + " is " +
                                     std::to_string(width) + "x" + std::to_string(height));
}

} // namespace

void CheckBackdrop(const IndexedPicture& picture, const std::string& file, ReviewArt& art) {
    CheckSize(picture, file, kBackdropWidth, kBackdropHeight, "the review backdrop");
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            const int v = picture.At(x, y);
            if (v != 0 && (v < kBackdropFirst || v >= kBackdropFirst + kBackdropColours))
                throw PictureError(file, Where(x, y) + " is index " + std::to_string(v) +
                                             "; the backdrop uses indices 68 to 130 (and 0)");
        }
    if (picture.paletteEntries < kBackdropFirst + kBackdropColours)
        throw PictureError(file, "the palette has " + std::to_string(picture.paletteEntries) +
                                     " entries; the backdrop's colours are entries 68 to 130");
    art.backdrop = picture.pixels;
    for (int i = 0; i < 3 * kBackdropColours; ++i)
        art.colours[i] = Level6(picture.palette[3 * kBackdropFirst + i]);
}

void CheckCorners(const IndexedPicture& picture, const std::string& file, ReviewArt& art) {
    CheckSize(picture, file, kCornerSheet, kCornerSheet, "the sheet of the four corner tiles");
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            const int v = picture.At(x, y);
            if (v < kFrameFirst || v > kFrameLast)
                throw PictureError(file, Where(x, y) + " is index " + std::to_string(v) +
                                             "; the corner tiles use indices 224 to 236");
        }
    // Top-left, top-right, bottom-right, bottom-left: where each tile sits on the sheet.
    constexpr int kAt[4][2] = {{0, 0}, {kTileSize, 0}, {kTileSize, kTileSize}, {0, kTileSize}};
    for (int t = 0; t < 4; ++t)
        for (int r = 0; r < kTileSize; ++r)
            for (int c = 0; c < kTileSize; ++c)
                art.corners[(t * kTileSize + r) * kTileSize + c] = picture.At(kAt[t][0] + c, kAt[t][1] + r);
}

ReviewArt ReadReviewArt(const std::string& backdropPng, const std::string& cornersPng) {
    ReviewArt art{};
    CheckBackdrop(ReadIndexedPng(backdropPng), backdropPng, art);
    CheckCorners(ReadIndexedPng(cornersPng), cornersPng, art);
    return art;
}

// ---------------------------------------------------------------------------------------------
// The generator. Only +, -, *, / and sqrt on doubles, which IEEE arithmetic rounds the same
// everywhere, so every run paints the same pixels.

namespace {

double Clamp01(double v) {
    return v < 0 ? 0 : (v > 1 ? 1 : v);
}
double Smooth(double t) {
    t = Clamp01(t);
    return t * t * (3 - 2 * t);
}

// A lattice value in [0, 1) for (x, y) and a seed.
double Lattice(int x, int y, uint32_t seed) {
    uint32_t h = seed * 0x9E3779B9u;
    h ^= static_cast<uint32_t>(x) * 0x85EBCA6Bu;
    h = (h ^ (h >> 13)) * 0xC2B2AE35u;
    h ^= static_cast<uint32_t>(y) * 0x27D4EB2Fu;
    h = (h ^ (h >> 16)) * 0x85EBCA6Bu;
    h ^= h >> 15;
    return static_cast<double>(h >> 8) / 16777216.0;
}

double ValueNoise(double x, double y, uint32_t seed) {
    const double fx = std::floor(x), fy = std::floor(y);
    const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    const double sx = Smooth(x - fx), sy = Smooth(y - fy);
    const double a = Lattice(ix, iy, seed), b = Lattice(ix + 1, iy, seed);
    const double c = Lattice(ix, iy + 1, seed), d = Lattice(ix + 1, iy + 1, seed);
    const double top = a + (b - a) * sx, bottom = c + (d - c) * sx;
    return top + (bottom - top) * sy;
}

// Four octaves, in [0, 1).
double Fbm(double x, double y, uint32_t seed) {
    double sum = 0, amp = 0.5, total = 0;
    for (int o = 0; o < 4; ++o) {
        sum += amp * ValueNoise(x, y, seed + static_cast<uint32_t>(o) * 101u);
        total += amp;
        x *= 2.03;
        y *= 2.03;
        amp *= 0.5;
    }
    return sum / total;
}

// The 4x4 ordered-dither thresholds, in (0, 1).
double Bayer(int x, int y) {
    static constexpr int kMatrix[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    return (kMatrix[y & 3][x & 3] + 0.5) / 16.0;
}

// A level 0..levels-1 for a value in [0, 1]: solid bands with dithered seams between them, as
// a hand-shaded ramp has.
int Banded(double v, int levels, int x, int y, double steepness) {
    const double scaled = Clamp01(v) * (levels - 1);
    const double base = std::floor(scaled);
    double frac = scaled - base;
    frac = Clamp01((frac - 0.5) * steepness + 0.5);
    const int level = static_cast<int>(base) + (frac > Bayer(x, y) ? 1 : 0);
    return std::min(level, levels - 1);
}

struct Rgb {
    double r, g, b;
};

// Palette layout of the backdrop.
constexpr int kSky = 68, kSkyLevels = 24;
constexpr int kCloud = 92, kCloudLevels = 24;
constexpr int kFarHills = 116, kFarLevels = 7;
constexpr int kNearHills = 123, kNearLevels = 8;
static_assert(kNearHills + kNearLevels == kBackdropFirst + kBackdropColours);

// The picture is shown 18 levels darker than stored; the ramps are designed as they are seen
// and stored 18 levels brighter.
constexpr int kDimming = 18;

void Ramp(IndexedPicture& p, int first, int count, const std::vector<Rgb>& keys) {
    for (int i = 0; i < count; ++i) {
        const double t = count == 1 ? 0 : static_cast<double>(i) / (count - 1) * (keys.size() - 1);
        const size_t k = std::min(static_cast<size_t>(t), keys.size() - 2);
        const double f = t - static_cast<double>(k);
        const double seen[3] = {keys[k].r + (keys[k + 1].r - keys[k].r) * f,
                                keys[k].g + (keys[k + 1].g - keys[k].g) * f,
                                keys[k].b + (keys[k + 1].b - keys[k].b) * f};
        for (int c = 0; c < 3; ++c) {
            const int stored = std::min(63, static_cast<int>(std::lround(seen[c])) + kDimming);
            p.palette[3 * (first + i) + c] = Level8(stored);
        }
    }
}

struct Puff {
    double x, y, r;
};

struct Cloud {
    double cx, base, halfWidth, height;
    int puffs;
    uint32_t seed;
};

// A small generator of its own, for the placing of the puffs.
struct Lcg {
    uint32_t state;
    double Next() {
        state = state * 1664525u + 1013904223u;
        return static_cast<double>(state >> 8) / 16777216.0;
    }
};

// Rows of the picture are shown twice, so a source pixel is about as tall as it is wide on
// the screen (16:18); puffs are squashed a little to look round.
constexpr double kSquash = 0.89;

// A cumulus heap: a row of puffs along the flat base, a row of larger ones above the middle
// and a few heads on top, each a little out of line.
std::vector<Puff> PuffsOf(const Cloud& c) {
    std::vector<Puff> puffs;
    Lcg rng{c.seed};
    struct Tier {
        double spread, radius, lift; // share of the half width, radius and centre height in cloud heights
        int share;                   // puffs per ten of c.puffs
    };
    constexpr Tier kTiers[3] = {{1.0, 0.32, 0.3, 5}, {0.7, 0.42, 0.55, 3}, {0.4, 0.34, 0.78, 2}};
    for (const Tier& t : kTiers) {
        const int n = std::max(1, c.puffs * t.share / 10);
        for (int k = 0; k < n; ++k) {
            const double u = n == 1 ? 0 : (-1 + 2.0 * k / (n - 1)) * t.spread + (rng.Next() - 0.5) * 0.18;
            const double dome = 1 - u * u;
            // Neighbours overlap, so a small cloud stays one heap rather than a row of beads.
            const double spacing = n == 1 ? 0 : 2 * t.spread * c.halfWidth / (n - 1);
            const double r = std::max(c.height * t.radius * (0.8 + 0.4 * rng.Next()) * (0.75 + 0.25 * dome),
                                      spacing * (0.8 + 0.2 * rng.Next()));
            const double y =
                c.base - c.height * t.lift * (0.7 + 0.3 * dome) + (rng.Next() - 0.5) * c.height * 0.12;
            puffs.push_back({c.cx + u * c.halfWidth, y, r});
        }
    }
    return puffs;
}

struct CloudSample {
    double cover = 0; // > 0 inside
    double light = 0; // 0 shadow .. 1 lit
};

// The smooth maximum of two values: no crease where two puffs meet.
double SmoothMax(double a, double b, double k) {
    const double h = std::max(k - std::abs(a - b), 0.0) / k;
    return std::max(a, b) + h * h * k * 0.25;
}

// The heap as a height field: each puff a dome (in units of the cloud's height), joined
// smoothly, with a cauliflower texture of noise on top.
double Height(const Cloud& c, const std::vector<Puff>& puffs, double x, double y) {
    double height = -1;
    for (const Puff& p : puffs) {
        const double dx = (x - p.x) / p.r, dy = (y - p.y) / (p.r * kSquash);
        const double d2 = dx * dx + dy * dy;
        const double dome = d2 < 1 ? std::sqrt(1 - d2) * p.r / c.height : (1 - d2) * p.r / c.height;
        height = SmoothMax(height, dome, 0.25);
    }
    return height + (Fbm(x / 5.0, y / 4.5, c.seed) - 0.5) * 0.08;
}

CloudSample SampleCloud(const Cloud& c, const std::vector<Puff>& puffs, double x, double y) {
    CloudSample s;
    const double h = Height(c, puffs, x, y);
    // The flat base: the cloud ends a few rows below it.
    const double below = (y - c.base) / 2.5;
    // The outline frays a little more than the surface is lumpy.
    s.cover = h - std::max(0.0, below) + (Fbm(x / 3.0, y / 2.7, c.seed + 5u) - 0.5) * 0.22;
    if (s.cover <= 0) return s;
    // The surface's slope from neighbouring heights, lit from the upper left and in front.
    const double gx = (Height(c, puffs, x + 1, y) - Height(c, puffs, x - 1, y)) * c.height * 0.5;
    const double gy = (Height(c, puffs, x, y + 1) - Height(c, puffs, x, y - 1)) * c.height * 0.5;
    const double nx = -gx, ny = -gy, nz = 1.0;
    const double norm = std::sqrt(nx * nx + ny * ny + nz * nz);
    const double lambert = (-0.5 * nx - 0.7 * ny + 0.5 * nz) / norm;
    double light = 0.2 + 0.8 * Clamp01(lambert);
    // The underside of the heap is in its own shadow.
    const double lift = Clamp01((c.base - y) / (c.height * 0.7));
    light *= 0.5 + 0.5 * lift;
    s.light = Clamp01(light);
    return s;
}

// The ridge line of a range of hills: its top row at column x.
double Ridge(double x, double row, double rise, double scale, uint32_t seed) {
    return row - rise * Fbm(x / scale, 0.5, seed) - rise * 0.35 * Fbm(x / (scale / 4), 3.5, seed + 3u);
}

} // namespace

IndexedPicture PaintReviewBackdrop() {
    IndexedPicture p;
    p.width = kBackdropWidth;
    p.height = kBackdropHeight;
    p.pixels.assign(static_cast<size_t>(p.width) * p.height, 0);

    // The colours as they are seen: a deep blue sky lightening towards the horizon, blue-grey
    // cumulus with lit tops, a hazy far range and a dark near range of hills.
    Ramp(p, kSky, kSkyLevels, {{0, 2, 12}, {2, 5, 16}, {6, 11, 23}});
    Ramp(p, kCloud, kCloudLevels, {{3, 5, 14}, {8, 10, 17}, {17, 17, 20}});
    Ramp(p, kFarHills, kFarLevels, {{4, 6, 13}, {1, 3, 7}});
    Ramp(p, kNearHills, kNearLevels, {{2, 4, 4}, {0, 1, 1}});

    // Large heaps high up, smaller and flatter ones towards the horizon.
    const std::vector<Cloud> clouds = {
        {78, 66, 52, 34, 20, 11u},  {232, 118, 66, 50, 24, 23u}, {168, 30, 30, 14, 14, 37u},
        {44, 150, 30, 9, 24, 41u},  {292, 24, 26, 12, 12, 53u},  {152, 156, 38, 8, 28, 67u},
        {268, 160, 20, 6, 20, 71u},
    };
    std::vector<std::vector<Puff>> puffs;
    puffs.reserve(clouds.size());
    for (const Cloud& c : clouds)
        puffs.push_back(PuffsOf(c));

    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const double fx = x, fy = y;
            const double farTop = Ridge(fx, 166, 26, 60, 5u);
            const double nearTop = Ridge(fx + 400, 180, 16, 40, 9u);
            int index;
            if (fy >= nearTop) {
                const double depth = (fy - nearTop) / 16.0 + (Fbm(fx / 3.0, fy / 2.0, 13u) - 0.5) * 0.5;
                index = kNearHills + Banded(depth, kNearLevels, x, y, 2.0);
            } else if (fy >= farTop) {
                const double depth = (fy - farTop) / 14.0 + (Fbm(fx / 6.0, fy / 3.0, 17u) - 0.5) * 0.3;
                index = kFarHills + Banded(depth, kFarLevels, x, y, 2.0);
            } else {
                const double t = Clamp01(fy / 162.0);
                index = kSky + Banded(0.55 * t + 0.45 * t * t, kSkyLevels, x, y, 2.5);
                // Thin streaks high up, drawn in the cloud ramp's dark end.
                const double streak = Fbm(fx / 70.0, fy / 5.0, 3u) * Clamp01((80 - fy) / 40.0);
                if (streak > 0.5 && (streak - 0.5) * 6 > Bayer(x, y))
                    index = kCloud + Banded((streak - 0.5) * 3, 6, x, y, 2.0);
                for (size_t k = 0; k < clouds.size(); ++k) {
                    const CloudSample s = SampleCloud(clouds[k], puffs[k], fx, fy);
                    if (s.cover <= 0) continue;
                    const double alpha = Clamp01(s.cover / 0.16);
                    if (alpha <= Bayer(x + 1, y + 2)) continue;
                    // Fringes thin out towards the sky's colour.
                    const double light = s.light * (0.55 + 0.45 * alpha);
                    index = kCloud + Banded(light, kCloudLevels, x, y, 2.0);
                }
            }
            p.pixels[static_cast<size_t>(y) * p.width + x] = static_cast<uint8_t>(index);
        }
    }
    return p;
}

IndexedPicture PaintFrameCorners() {
    IndexedPicture p;
    p.width = kCornerSheet;
    p.height = kCornerSheet;
    p.pixels.assign(static_cast<size_t>(p.width) * p.height, kFrameFirst);
    for (int i = 0; i < kFrameGreyCount * 3; ++i)
        p.palette[3 * kFrameGreyFirst + i] = Level8(kFrameGreyLevels[i]);
    // Entry 236 is not one of the frame's greys: the screen keeps whatever colour it has, the
    // interface palette's dark olive (16, 16, 11) on the review screen, black under the title
    // picture. The olive here.
    p.palette[3 * 236] = p.palette[3 * 236 + 1] = Level8(16);
    p.palette[3 * 236 + 2] = Level8(11);

    // Each corner is the mitred join of the two strips it meets: a pixel takes the value of the
    // strip whose outer edge is nearer. Both strips put their lines and bands at the same
    // distances from the outer edge, so the bands turn the corner along the tile's diagonal
    // (in tile rows, which the screen doubles: a slope of two on the screen). On the diagonal
    // itself the seam takes the grey between the two faces.
    const FrameStrip* horizontal[4] = {&kTopStrip, &kTopStrip, &kBottomStrip, &kBottomStrip};
    const FrameStrip* vertical[4] = {&kLeftStrip, &kRightStrip, &kRightStrip, &kLeftStrip};
    constexpr int kAt[4][2] = {{0, 0}, {kTileSize, 0}, {kTileSize, kTileSize}, {0, kTileSize}};
    const int last = kTileSize - 1;
    for (int t = 0; t < 4; ++t) {
        const bool right = t == 1 || t == 2, bottom = t == 2 || t == 3;
        for (int r = 0; r < kTileSize; ++r) {
            for (int c = 0; c < kTileSize; ++c) {
                // Distances from the outer edge of the horizontal strip (top or bottom) and of
                // the vertical one; the strips' own indices count from their first value.
                const int dh = bottom ? last - r : r;
                const int dv = right ? last - c : c;
                const uint8_t h = (*horizontal[t])[r];
                const uint8_t v = (*vertical[t])[c];
                uint8_t value;
                if (dh < dv)
                    value = h;
                else if (dv < dh)
                    value = v;
                else if (h > kFrameGreyFirst + kFrameGreyCount - 1 ||
                         v > kFrameGreyFirst + kFrameGreyCount - 1)
                    value = std::min(h, v);
                else
                    value = static_cast<uint8_t>((h + v + 1) / 2);
                p.pixels[static_cast<size_t>(kAt[t][1] + r) * p.width + kAt[t][0] + c] = value;
            }
        }
    }
    return p;
}

// ---------------------------------------------------------------------------------------------
// Generated C++

void AppendRows(std::string& out, const uint8_t* bytes, size_t count, size_t perLine) {
    char buf[8];
    for (size_t i = 0; i < count; ++i) {
        if (i % perLine == 0) out += "    ";
        std::snprintf(buf, sizeof buf, "%u,", bytes[i]);
        out += buf;
        if (i % perLine == perLine - 1 || i + 1 == count) out += "\n";
    }
}

std::string ReviewSource(const ReviewArt& art, const std::string& backdropFile,
                         const std::string& cornersFile) {
    std::string out = "// Generated by dm-datagen from " + backdropFile + " and " + cornersFile +
                      "; edit those, not this file.\n#include \"embedded/builtin.h\"\n\n";
    out += "const uint8_t kReviewBackdrop[63680] = {\n";
    AppendRows(out, art.backdrop.data(), art.backdrop.size(), 32);
    out += "};\n\nconst uint8_t kReviewBackdropPalette[189] = {\n";
    AppendRows(out, art.colours.data(), art.colours.size(), 21);
    out += "};\n\nconst uint8_t kFrameCorners[4][841] = {\n";
    for (int t = 0; t < 4; ++t) {
        out += "  {\n";
        AppendRows(out, &art.corners[static_cast<size_t>(t) * kTileSize * kTileSize], kTileSize * kTileSize,
                   kTileSize);
        out += "  },\n";
    }
    out += "};\n";
    return out;
}

} // namespace datagen
