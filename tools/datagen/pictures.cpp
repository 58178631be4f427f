// The full-screen pictures: checks, the generator and the previews.
#include "pictures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <string_view>
#include <vector>

#include "hostfiles.h"
#include "screen/bevelframepieces.h"

namespace datagen {

// ---------------------------------------------------------------------------------------------
// Checks

namespace {

std::string At(int x, int y) {
    return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ")";
}

void ExpectSize(const IndexedPicture& picture, const std::string& file, int width, int height,
                const char* what) {
    if (picture.width != width || picture.height != height)
        throw PictureError(file, "the picture is " + std::to_string(picture.width) + "x" +
                                     std::to_string(picture.height) + "; " + what + " is " +
                                     std::to_string(width) + "x" + std::to_string(height));
}

int Dac(const IndexedPicture& p, int entry, int channel) {
    return Level6(p.palette[3 * entry + channel]);
}

} // namespace

int DacBrightness(int r, int g, int b) {
    return (30 * r + 59 * g + 11 * b) / 100;
}

void CheckTitlePicture(const IndexedPicture& picture, const std::string& file) {
    ExpectSize(picture, file, kPictureWidth, kTitleHeight, "the title picture");
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            const int v = picture.At(x, y);
            if (v < kTitleFirst || v > kTitleLast)
                throw PictureError(file, At(x, y) + " is index " + std::to_string(v) +
                                             "; the title picture uses indices 121 to 178");
        }
}

void CheckTitleMask(const IndexedPicture& picture, const std::string& file) {
    ExpectSize(picture, file, kMaskWidth, kMaskHeight, "the logo mask");
    int inside = 0;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            const int v = picture.At(x, y);
            if (v > 1)
                throw PictureError(file, At(x, y) + " is index " + std::to_string(v) +
                                             "; the mask holds 1 inside the logo and 0 elsewhere");
            if (v == 1 && (x >= kMaskUsedWidth || y >= kMaskUsedHeight))
                throw PictureError(file, At(x, y) + " is inside the logo; the last column and row are "
                                                    "never shown and must be 0");
            inside += v;
        }
    if (inside == 0) throw PictureError(file, "the mask holds no logo (no pixel is 1)");
}

void CheckAdvertisement(const IndexedPicture& picture, const std::string& file, int number) {
    ExpectSize(picture, file, kPictureWidth, kAdHeight[number - 1],
               number == 1 ? "the first advertisement" : "the second advertisement");
    if (picture.paletteEntries != 256)
        throw PictureError(file, "the palette has " + std::to_string(picture.paletteEntries) +
                                     " entries; an advertisement's palette has all 256");
    if (number != 1) return;
    for (int e = kRotateFirst; e < kRotateFirst + kRotateCount; ++e) {
        const int r = Dac(picture, e, 0), g = Dac(picture, e, 1), b = Dac(picture, e, 2);
        if (DacBrightness(r, g, b) < kMinRotatingBrightness)
            throw PictureError(file, "palette entry " + std::to_string(e) + " (" + std::to_string(r) + ", " +
                                         std::to_string(g) + ", " + std::to_string(b) +
                                         ") is too dark: entries 4 to 255 rotate through the ticker's "
                                         "colours and must read on black (brightness at least " +
                                         std::to_string(kMinRotatingBrightness) + ")");
    }
}

void CheckPictures(const std::string& dir, const std::string& adDir) {
    const auto path = [&](const char* name) { return (std::filesystem::path(dir) / name).string(); };
    const auto adPath = [&](const char* name) { return (std::filesystem::path(adDir) / name).string(); };
    CheckTitlePicture(ReadIndexedPng(path(kTitleFile)), path(kTitleFile));
    CheckTitleMask(ReadIndexedPng(path(kMaskFile)), path(kMaskFile));
    for (int n = 1; n <= 2; ++n)
        CheckAdvertisement(ReadIndexedPng(adPath(kAdFile[n - 1])), adPath(kAdFile[n - 1]), n);
}

PictureFonts LoadPictureFonts(const std::string& fontDir) {
    const auto load = [&](const char* name) {
        const std::string path = (std::filesystem::path(fontDir) / name).string();
        std::string text;
        if (!hosttool::ReadWholeFile(path, text)) throw std::runtime_error(path + ": cannot be read");
        return ParseFont(text, path);
    };
    return {load("font1.txt"), load("font2.txt"), load("font4.txt")};
}

// ---------------------------------------------------------------------------------------------
// Drawing helpers. Only +, -, *, / and floor on doubles (the sine is a series of them), which
// IEEE arithmetic rounds the same everywhere, so every run paints the same pixels.

namespace {

constexpr double kPi = 3.14159265358979323846;

double Sine(double t) {
    const double turns = std::floor(t / (2 * kPi) + 0.5);
    const double x = t - turns * 2 * kPi; // -pi .. pi
    const double x2 = x * x;
    double term = x, sum = x;
    for (int n = 1; n <= 8; ++n) {
        term *= -x2 / ((2.0 * n) * (2.0 * n + 1));
        sum += term;
    }
    return sum;
}

int Floor(double v) {
    return static_cast<int>(std::floor(v));
}

int Mod(int a, int m) {
    const int r = a % m;
    return r < 0 ? r + m : r;
}

IndexedPicture Blank(int width, int height, uint8_t index) {
    IndexedPicture p;
    p.width = width;
    p.height = height;
    p.pixels.assign(static_cast<size_t>(width) * height, index);
    p.paletteEntries = 256;
    return p;
}

void Colour(IndexedPicture& p, int entry, int r, int g, int b) {
    p.palette[3 * entry] = Level8(std::clamp(r, 0, 63));
    p.palette[3 * entry + 1] = Level8(std::clamp(g, 0, 63));
    p.palette[3 * entry + 2] = Level8(std::clamp(b, 0, 63));
}

void Put(IndexedPicture& p, int x, int y, int v) {
    if (x >= 0 && y >= 0 && x < p.width && y < p.height)
        p.pixels[static_cast<size_t>(y) * p.width + x] = static_cast<uint8_t>(v);
}

// A yes/no grid the size of a picture, for lettering, outlines and shapes.
struct Grid {
    int width = 0, height = 0;
    std::vector<uint8_t> cells;
    Grid(int w, int h) : width(w), height(h), cells(static_cast<size_t>(w) * h, 0) {}
    bool operator()(int x, int y) const {
        return x >= 0 && y >= 0 && x < width && y < height && cells[static_cast<size_t>(y) * width + x] != 0;
    }
    void Set(int x, int y) {
        if (x >= 0 && y >= 0 && x < width && y < height) cells[static_cast<size_t>(y) * width + x] = 1;
    }
};

// Every cell within `radius` of a set cell (a round brush).
Grid Dilate(const Grid& g, double radius) {
    Grid out(g.width, g.height);
    const int r = static_cast<int>(radius);
    for (int y = 0; y < g.height; ++y)
        for (int x = 0; x < g.width; ++x) {
            if (!g(x, y)) continue;
            for (int dy = -r; dy <= r; ++dy)
                for (int dx = -r; dx <= r; ++dx)
                    if (dx * dx + dy * dy <= radius * radius) out.Set(x + dx, y + dy);
        }
    return out;
}

Grid Shifted(const Grid& g, int dx, int dy) {
    Grid out(g.width, g.height);
    for (int y = 0; y < g.height; ++y)
        for (int x = 0; x < g.width; ++x)
            if (g(x, y)) out.Set(x + dx, y + dy);
    return out;
}

// Sets the lit pixels of `text` (code page 437 bytes) in a font, each font pixel sx by sy.
void Letter(Grid& g, const Font& font, int x, int y, std::string_view text, int sx = 1, int sy = 1) {
    for (size_t i = 0; i < text.size(); ++i) {
        const uint8_t* glyph = &font.glyphs[static_cast<size_t>(static_cast<uint8_t>(text[i])) * kGlyphRows];
        for (int row = 0; row < kGlyphRows; ++row)
            for (int col = 0; col < 8; ++col)
                if (glyph[row] & (0x80 >> col))
                    for (int j = 0; j < sy; ++j)
                        for (int k = 0; k < sx; ++k)
                            g.Set(x + (static_cast<int>(i) * 8 + col) * sx + k, y + row * sy + j);
    }
}

int TextWidth(std::string_view text, int sx = 1) {
    return static_cast<int>(text.size()) * 8 * sx;
}

// Lettering laid over a picture: the letters, a dark outline round them and a drop shadow.
struct Lettering {
    Grid letters, outline, shadow;
    explicit Lettering(const Grid& g, double outlineRadius, int shadowX, int shadowY)
        : letters(g), outline(Dilate(g, outlineRadius)),
          shadow(Shifted(Dilate(g, outlineRadius), shadowX, shadowY)) {}
};

// An even-odd polygon test.
bool InPolygon(const std::vector<std::array<double, 2>>& poly, double x, double y) {
    bool inside = false;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const double xi = poly[i][0], yi = poly[i][1], xj = poly[j][0], yj = poly[j][1];
        if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) inside = !inside;
    }
    return inside;
}

bool InRoundedBox(double x, double y, double left, double top, double right, double bottom, double radius) {
    if (x < left || x > right || y < top || y > bottom) return false;
    const double dx = std::max({left + radius - x, x - (right - radius), 0.0});
    const double dy = std::max({top + radius - y, y - (bottom - radius), 0.0});
    return dx * dx + dy * dy <= radius * radius;
}

// The 4x4 ordered-dither thresholds, in (0, 1).
double Bayer(int x, int y) {
    static constexpr int kMatrix[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    return (kMatrix[y & 3][x & 3] + 0.5) / 16.0;
}

// A value in [0, 1) for an integer and a seed.
double Hash(int a, int b, uint32_t seed) {
    uint32_t h = seed * 0x9E3779B9u ^ static_cast<uint32_t>(a) * 0x85EBCA6Bu;
    h = (h ^ (h >> 13)) * 0xC2B2AE35u;
    h ^= static_cast<uint32_t>(b) * 0x27D4EB2Fu;
    h = (h ^ (h >> 16)) * 0x85EBCA6Bu;
    h ^= h >> 15;
    return static_cast<double>(h >> 8) / 16777216.0;
}

// ---------------------------------------------------------------------------------------------
// The logo: "VOK" in thick italic letters with a slab-cut V and K, a ring round them and a
// drop to the lower right. Classes per mask pixel: 0 outside, 1 letter, 2 ring, 3 drop.

constexpr int kLogoLetter = 1, kLogoRing = 2, kLogoDrop = 3;

struct Logo {
    std::vector<uint8_t> cls = std::vector<uint8_t>(static_cast<size_t>(kMaskWidth) * kMaskHeight, 0);
    int top = 0, height = 0;
    int At(int n, int m) const {
        if (n < 0 || m < 0 || n >= kMaskWidth || m >= kMaskHeight) return 0;
        return cls[static_cast<size_t>(m) * kMaskWidth + n];
    }
};

Logo MakeLogo() {
    Logo logo;
    constexpr double kTop = 8, kHeight = 80, kSlant = 0.22, kLeft = 4;
    constexpr double kWidth = 38, kGap = 7;
    logo.top = static_cast<int>(kTop);
    logo.height = static_cast<int>(kHeight);
    using Poly = std::vector<std::array<double, 2>>;
    // The V's notch and the O's counter are cut wide enough that they stay open once the ring
    // and the drop have grown into them.
    const Poly v = {{0, 0}, {10, 0}, {19, 58}, {28, 0}, {38, 0}, {27, 80}, {11, 80}};
    const Poly kArm = {{12, 32}, {24, 0}, {38, 0}, {12, 64}};
    const Poly kLeg = {{17, 42}, {38, 80}, {23, 80}, {11, 56}};
    const auto inLetter = [&](int letter, double u, double w) {
        switch (letter) {
        case 0:
            return InPolygon(v, u, w);
        case 1:
            return InRoundedBox(u, w, 0, 0, kWidth, kHeight, 14) && !InRoundedBox(u, w, 9, 11, 29, 69, 5);
        default:
            return (u >= 0 && u <= 14 && w >= 0 && w <= kHeight) || InPolygon(kArm, u, w) ||
                   InPolygon(kLeg, u, w);
        }
    };
    // The V's notch and the O's counter: the ring outlines them, the drop stays out of them.
    const Poly notch = {{10, -8}, {28, -8}, {28, 0}, {19, 58}, {10, 0}};
    const auto inHole = [&](double base, double w) {
        return InPolygon(notch, base, w) || InRoundedBox(base - (kWidth + kGap), w, 9, 11, 29, 69, 5);
    };
    Grid letters(kMaskWidth, kMaskHeight), holes(kMaskWidth, kMaskHeight);
    for (int m = 0; m < kMaskUsedHeight; ++m)
        for (int n = 0; n < kMaskUsedWidth; ++n) {
            const double w = m + 0.5 - kTop;
            const double base = n + 0.5 - kLeft - kSlant * (kHeight - w);
            for (int letter = 0; letter < 3; ++letter)
                if (inLetter(letter, base - letter * (kWidth + kGap), w)) letters.Set(n, m);
            if (inHole(base, w)) holes.Set(n, m);
        }
    const Grid ring = Dilate(letters, 2.3);
    const Grid drop = Dilate(Shifted(letters, 3, 4), 2.3);
    for (int m = 0; m < kMaskUsedHeight; ++m)
        for (int n = 0; n < kMaskUsedWidth; ++n) {
            uint8_t c = 0;
            if (letters(n, m))
                c = kLogoLetter;
            else if (ring(n, m))
                c = kLogoRing;
            else if (drop(n, m) && !holes(n, m))
                c = kLogoDrop;
            logo.cls[static_cast<size_t>(m) * kMaskWidth + n] = c;
        }
    return logo;
}

// The title's frame: the picture's outer 29 columns and rows lie over the bevel.
constexpr int kFrameBand = 29;
constexpr int kTitleShownRows = 199;

} // namespace

IndexedPicture PaintTitleMask() {
    const Logo logo = MakeLogo();
    IndexedPicture p = Blank(kMaskWidth, kMaskHeight, 0);
    Colour(p, 1, 63, 63, 63);
    for (int m = 0; m < kMaskHeight; ++m)
        for (int n = 0; n < kMaskWidth; ++n)
            if (logo.At(n, m) != 0) Put(p, n, m, 1);
    return p;
}

IndexedPicture PaintTitlePicture() {
    const Logo logo = MakeLogo();
    IndexedPicture p = Blank(kPictureWidth, kTitleHeight, kTitleFirst);
    // For an editor: the colours at the start of the cycle, entry 120 + i at level i.
    for (int i = 0; i <= kTitleLast - 120; ++i)
        Colour(p, 120 + i, 0, i, i);
    constexpr int kPhases = kTitleLast - kTitleFirst + 1; // 58
    for (int y = 0; y < kTitleHeight; ++y)
        for (int x = 0; x < kPictureWidth; ++x) {
            // Row 199 is carried but never shown; it takes the bottom row's band.
            const int edge = std::min({x, kPictureWidth - 1 - x, y, std::max(0, kTitleShownRows - 1 - y)});
            int phase;
            const int cls = logo.At(x - kMaskLeft, y - kMaskTop);
            // Chrome: a ramp down the letters with a slight lean, so the bands roll through
            // them from top to bottom; the ring round them a part of the cycle behind, the drop
            // further still, so the three never light alike.
            const double w = static_cast<double>(y - kMaskTop - logo.top) / logo.height;
            const int chrome = std::clamp(Floor(57 - w * 50 + (x - kMaskLeft) * 0.04), 0, 57);
            if (cls == kLogoLetter) {
                phase = chrome;
            } else if (cls == kLogoRing) {
                phase = Mod(chrome - 24, kPhases);
            } else if (cls == kLogoDrop) {
                phase = Mod(chrome - 40, kPhases);
            } else if (edge < kFrameBand) {
                // Over the bevel: bands that follow the frame, slowly sinking into it.
                phase = 57 - 2 * edge;
            } else {
                // The field: diagonal streaks, slanting down to the left, that bend in slow waves.
                const double along = 2.0 * x - y;
                const double s = x + 2.0 * y + 7 * Sine(along / 53.0) + 4 * Sine(along / 23.0 + y / 31.0);
                phase = Mod(Floor(s), kPhases);
            }
            Put(p, x, y, kTitleFirst + phase);
        }
    return p;
}

// ---------------------------------------------------------------------------------------------
// The Lamplit Vault: a brass lantern in a halo of rings at the left, the board's name in
// flowing colours, the number, and a panel of particulars framed by chasing lights.

namespace {

constexpr int kCream = 2, kUmber = 3;

int Rot(int k) {
    return kRotateFirst + Mod(k, kRotateCount);
}

// A colour of the rotating stretch: red, green, blue levels.
struct Key {
    double r, g, b;
};

// Entries kRotateFirst.. of an advertisement's rotating stretch: four keys once round the 252
// entries, blended from one to the next; each stretch of 63 rises over `rise` of its length to a
// crest (shade `shadeBase` + `shadeGain` at the top, glowing towards `crest`) and falls back over
// `fall`.
void RotatingColours(IndexedPicture& p, const Key (&keys)[4], Key crest, double rise, double fall,
                     double shadeBase, double shadeGain) {
    for (int k = 0; k < kRotateCount; ++k) {
        const double h = k * 4.0 / kRotateCount;
        const int a = Floor(h) % 4, b = (a + 1) % 4;
        const double f = h - std::floor(h);
        const double t = Mod(k, 63) / 63.0; // 0 .. 1 along the stretch
        const double top = t < rise ? t / rise : (1 - t) / fall;
        const double shade = shadeBase + shadeGain * top, glow = top * top * top;
        const auto mix = [&](double ka, double kb, double kc) {
            const double base = (ka + (kb - ka) * f) * shade;
            return Floor(base + (kc - base) * glow + 0.5);
        };
        Colour(p, kRotateFirst + k, mix(keys[a].r, keys[b].r, crest.r), mix(keys[a].g, keys[b].g, crest.g),
               mix(keys[a].b, keys[b].b, crest.b));
    }
}

// The particulars' panel of an advertisement: black inside, framed `border` pixels deep by lights
// in the rotating colours that chase round it clockwise from the top-left corner.
void ChasingLightsPanel(IndexedPicture& p, int left, int top, int right, int bottom, int border) {
    int around = 0;
    const auto lights = [&](int x, int y) { Put(p, x, y, Rot(around / 2)); };
    for (int x = left; x <= right; ++x, ++around)
        for (int k = 0; k < border; ++k)
            lights(x, top + k);
    for (int y = top; y <= bottom; ++y, ++around)
        for (int k = 0; k < border; ++k)
            lights(right - k, y);
    for (int x = right; x >= left; --x, ++around)
        for (int k = 0; k < border; ++k)
            lights(x, bottom - k);
    for (int y = bottom; y >= top; --y, ++around)
        for (int k = 0; k < border; ++k)
            lights(left + k, y);
    for (int y = top + border; y <= bottom - border; ++y)
        for (int x = left + border; x <= right - border; ++x)
            Put(p, x, y, 0);
}

void LampPalette(IndexedPicture& p) {
    Colour(p, 0, 0, 0, 0);
    Colour(p, kPulseEntry, 0, 0, 0);
    Colour(p, kCream, 63, 58, 42);
    Colour(p, kUmber, 22, 11, 4);
    // Four warm keys once round the 252 entries; each stretch of 63 rises from a mellow shade
    // to a pale crest and falls back, so bands stand out. Never dark: the ticker takes its
    // colours from whatever stretch the rotation has brought to entries 4..19.
    constexpr Key kKeys[4] = {{63, 34, 6}, {63, 52, 12}, {62, 42, 30}, {62, 30, 16}};
    RotatingColours(p, kKeys, {63, 63, 52}, 0.7, 0.3, 0.8, 0.2);
}

} // namespace

IndexedPicture PaintLamplitVault(const PictureFonts& fonts) {
    IndexedPicture p = Blank(kPictureWidth, kAdHeight[0], 0);
    LampPalette(p);
    const int w = p.width, h = p.height;

    // The back: bands that wander in a slow zigzag, every row the one above moved a place.
    const auto zig = [](int y) {
        const int t = Mod(y, 48);
        return t < 24 ? t : 48 - t;
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            Put(p, x, y, Rot(x + y + 2 * zig(y)));

    // The lantern's halo: rings that open outwards from the flame.
    constexpr int kLampX = 44, kLampY = 58;
    constexpr double kHalo = 42;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double dx = x - kLampX, dy = y - kLampY;
            const double r2 = dx * dx + dy * dy;
            if (r2 > kHalo * kHalo) continue;
            const double r = std::sqrt(r2);
            Put(p, x, y, r > kHalo - 2 ? kUmber : Rot(Floor(r * 2.5)));
        }

    // The lantern: a ring and chain, a cap, a glass that pulses, a base.
    for (int y = 10; y < 22; ++y)
        Put(p, kLampX, y, kUmber);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double dx = x - kLampX, dy = y - 24;
            const double d = std::sqrt(dx * dx + dy * dy);
            if (d >= 2.5 && d <= 4.5) Put(p, x, y, kUmber);
        }
    const auto span = [&](int y, int half, int v) {
        for (int x = kLampX - half; x <= kLampX + half; ++x)
            Put(p, x, y, v);
    };
    for (int y = 28; y < 38; ++y)
        span(y, 4 + (y - 28) * 13 / 10, kUmber); // the cap, widening down
    span(37, 17, kCream);
    for (int y = 38; y < 78; ++y) {
        span(y, 13, kUmber);
        span(y, 10, kPulseEntry); // the glass
    }
    // The flame: its colours rise through it.
    for (int y = 46; y < 74; ++y) {
        const double t = (y - 46) / 28.0;
        const int half = Floor(1 + 5 * Sine(t * kPi * 0.85) + 0.3);
        for (int x = kLampX - half; x <= kLampX + half; ++x)
            Put(p, x, y, Rot(3 * y + 7 * std::abs(x - kLampX)));
    }
    for (int y = 40; y < 76; ++y) // the glass's bars
        for (int x : {kLampX - 8, kLampX + 8})
            Put(p, x, y, kUmber);
    for (int y = 78; y < 86; ++y)
        span(y, 15 - (y - 78), kUmber);
    span(78, 15, kCream);
    span(86, 6, kUmber);
    span(87, 4, kUmber);

    // The name: "THE LAMPLIT" over "VAULT BBS", in flowing colours, with a dark outline and an
    // umber drop.
    Grid name(w, h);
    Letter(name, fonts.display, 104, 6, "THE LAMPLIT", 2, 2);
    Letter(name, fonts.display, 120, 42, "VAULT BBS", 2, 2);
    const Lettering title(name, 1.5, 3, 3);
    // The number, in cream.
    Grid number(w, h);
    const std::string phone = "(555) 014-2293";
    Letter(number, fonts.display, 90, 80, phone, 2, 2);
    const Lettering dial(number, 1.0, 2, 2);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (title.letters(x, y))
                Put(p, x, y, Rot(126 - 3 * y)); // colours run down through the letters
            else if (dial.letters(x, y))
                Put(p, x, y, kCream);
            else if (title.outline(x, y) || dial.outline(x, y))
                Put(p, x, y, 0);
            else if (title.shadow(x, y) || dial.shadow(x, y))
                Put(p, x, y, kUmber);
        }

    // The particulars: a black panel framed by lights that chase round it.
    constexpr int kLeft = 8, kTop = 116, kRight = 311, kBottom = 178, kBorder = 3;
    ChasingLightsPanel(p, kLeft, kTop, kRight, kBottom, kBorder);
    constexpr int kInTop = kTop + kBorder, kInBottom = kBottom - kBorder;

    // Four lines, cream with the particulars themselves in the flowing colours.
    struct Piece {
        const char* text;
        bool flowing;
    };
    const std::vector<std::vector<Piece>> lines = {
        {{"Sysop: ", false}, {"Corwin Ashby", true}},
        {{"4", true},
         {" nodes \xF9 ", false},
         {"24", true},
         {" hours \xF9 ", false},
         {"14,400 v.32bis", true}},
        {{"1.2 GB", true}, {" online \xF9 new warez daily", false}},
        {{"Demos \xF9 all ", false}, {"VOK", true}, {" issues", false}},
    };
    Grid cream(w, h), flowing(w, h);
    for (size_t i = 0; i < lines.size(); ++i) {
        int x = 18;
        const int y = kInTop + 1 + static_cast<int>(i) * 14;
        for (const Piece& piece : lines[i]) {
            Letter(piece.flowing ? flowing : cream, fonts.plain, x, y, piece.text);
            x += TextWidth(piece.text);
        }
    }
    for (int y = kInTop; y <= kInBottom; ++y)
        for (int x = 0; x < w; ++x) {
            if (cream(x, y))
                Put(p, x, y, kCream);
            else if (flowing(x, y))
                Put(p, x, y, Rot(40 - 2 * Mod(y - kInTop - 1, 14)));
        }
    // The lamp that tells the board is up: pulsing, its word cut out of it.
    Grid online(w, h);
    Letter(online, fonts.bold, 249, kInTop - 1, "ONLINE");
    for (int y = kInTop + 1; y < kInTop + 14; ++y)
        for (int x = 243; x < 305; ++x)
            Put(p, x, y, online(x, y) ? 0 : kPulseEntry);

    // The ticker's band: blacked by the program, black here too.
    for (int y = kTickerFirstRow; y <= kTickerLastRow; ++y)
        for (int x = 0; x < w; ++x)
            Put(p, x, y, 0);
    return p;
}

// ---------------------------------------------------------------------------------------------
// Grey Harbour: a lighthouse on a headland at dusk, its beam over the bay, a jetty and a boat,
// the sun going down into the sea, and the board's particulars in the sky.

namespace {

// Palette layout.
constexpr int kSky = 16, kSkyLevels = 32; // top down to the horizon
constexpr int kBeam = 48;                 // the sky seen through the beam, kSkyLevels of them
constexpr int kSea = 80, kSeaLevels = 16; // horizon down to the shore
constexpr int kGlitter = 96;              // the sun's path on the water, 4 levels
constexpr int kSun = 104, kSunLevels = 8;
constexpr int kLand = 112;  // headland, jetty, boat: 0 darkest .. 3
constexpr int kTower = 120; // white, shade, red, dark red, lantern, glow, roof
constexpr int kText = 128;  // pale, shadow, accent
constexpr int kStar = 132;
constexpr int kCloud = 136; // 4 levels, shadow to lit

struct Rgb {
    double r, g, b;
};

void Ramp(IndexedPicture& p, int first, int count, const std::vector<Rgb>& keys, double lighten = 0) {
    for (int i = 0; i < count; ++i) {
        const double t = count == 1 ? 0 : static_cast<double>(i) / (count - 1) * (keys.size() - 1);
        const size_t k = std::min(static_cast<size_t>(t), keys.size() - 2);
        const double f = t - static_cast<double>(k);
        const Rgb c = {keys[k].r + (keys[k + 1].r - keys[k].r) * f,
                       keys[k].g + (keys[k + 1].g - keys[k].g) * f,
                       keys[k].b + (keys[k + 1].b - keys[k].b) * f};
        const Rgb towards = {63, 60, 44};
        Colour(p, first + i, Floor(c.r + (towards.r - c.r) * lighten + 0.5),
               Floor(c.g + (towards.g - c.g) * lighten + 0.5),
               Floor(c.b + (towards.b - c.b) * lighten + 0.5));
    }
}

constexpr int kHorizon = 124;

} // namespace

IndexedPicture PaintGreyHarbour(const PictureFonts& fonts) {
    IndexedPicture p = Blank(kPictureWidth, kAdHeight[1], 0);
    const int w = p.width, h = p.height;
    const std::vector<Rgb> sky = {{3, 3, 14},   {10, 6, 24},  {24, 10, 30},
                                  {44, 18, 30}, {58, 32, 18}, {63, 48, 22}};
    Ramp(p, kSky, kSkyLevels, sky);
    Ramp(p, kBeam, kSkyLevels, sky, 0.35);
    Ramp(p, kSea, kSeaLevels, {{26, 14, 26}, {12, 8, 22}, {4, 4, 12}});
    Ramp(p, kGlitter, 4, {{48, 24, 18}, {63, 52, 26}});
    Ramp(p, kSun, kSunLevels, {{63, 60, 40}, {63, 44, 14}});
    Ramp(p, kLand, 4, {{2, 1, 5}, {10, 6, 12}});
    Colour(p, kTower + 0, 56, 54, 56);
    Colour(p, kTower + 1, 30, 26, 36);
    Colour(p, kTower + 2, 50, 10, 10);
    Colour(p, kTower + 3, 26, 5, 10);
    Colour(p, kTower + 4, 63, 63, 48);
    Colour(p, kTower + 5, 63, 52, 24);
    Colour(p, kTower + 6, 8, 5, 10);
    Colour(p, kText + 0, 56, 58, 62);
    Colour(p, kText + 1, 2, 2, 8);
    Colour(p, kText + 2, 63, 50, 20);
    Colour(p, kStar, 48, 48, 56);
    Ramp(p, kCloud, 4, {{14, 8, 22}, {48, 24, 28}});

    // Sky and sea: a level a row, dithered in a small pattern between neighbouring levels.
    const auto skyLevel = [&](int x, int y) {
        const double t = y * (kSkyLevels - 1.0) / kHorizon;
        const int base = Floor(t);
        return std::min(base + ((t - base) > Bayer(x, y) ? 1 : 0), kSkyLevels - 1);
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (y <= kHorizon) {
                Put(p, x, y, kSky + skyLevel(x, y));
            } else {
                const double t = (y - kHorizon) * (kSeaLevels - 1.0) / (h - kHorizon);
                const int base = Floor(t);
                Put(p, x, y, kSea + std::min(base + ((t - base) > Bayer(x, y) ? 1 : 0), kSeaLevels - 1));
            }
        }
    // A few stars in the dark top.
    for (int i = 0; i < 40; ++i) {
        const int x = Floor(Hash(i, 1, 7u) * w), y = Floor(Hash(i, 2, 7u) * Hash(i, 3, 7u) * 70);
        Put(p, x, y, kStar);
    }
    // Long low clouds, lit from below by the sun.
    struct Streak {
        double cx, cy, half, thick;
    };
    const Streak streaks[] = {{60, 96, 70, 3.5}, {150, 104, 60, 2.5}, {230, 88, 50, 3}, {40, 110, 40, 2}};
    for (const Streak& s : streaks)
        for (int y = Floor(s.cy - s.thick); y <= Floor(s.cy + s.thick); ++y)
            for (int x = Floor(s.cx - s.half); x <= Floor(s.cx + s.half); ++x) {
                const double u = (x - s.cx) / s.half, v = (y - s.cy) / s.thick;
                if (u * u + v * v > 1) continue;
                Put(p, x, y, kCloud + std::clamp(Floor((v + 1) * 2), 0, 3));
            }
    // The sun, half down.
    constexpr int kSunX = 110, kSunR = 16;
    for (int y = kHorizon - kSunR; y <= kHorizon; ++y)
        for (int x = kSunX - kSunR; x <= kSunX + kSunR; ++x) {
            const int dx = x - kSunX, dy = y - (kHorizon + 3);
            if (dx * dx + dy * dy <= kSunR * kSunR)
                Put(p, x, y, kSun + std::min(kSunLevels - 1, (y - (kHorizon - kSunR)) / 2));
        }
    // Its path on the water: dashes, wider and fewer nearer the shore.
    for (int y = kHorizon + 1; y < h; ++y) {
        const int d = y - kHorizon;
        const int half = 6 + d / 2;
        for (int k = 0; k < 3; ++k) {
            if (Hash(y, k, 11u) < 0.35) continue;
            const int spread = 3 + d / 6; // longer dashes nearer the shore
            const int len = 2 + Floor(Hash(y, k + 5, 11u) * spread);
            const int x0 = kSunX - half + Floor(Hash(y, k + 9, 11u) * (2 * half - len));
            const int level = std::clamp(3 - d / 20, 0, 3);
            for (int x = x0; x < x0 + len; ++x)
                Put(p, x, y, kGlitter + level);
        }
    }

    // The headland, the lighthouse on it.
    constexpr int kTowerX = 268;
    const auto ridge = [&](int x) {
        const double t = (x - 200) / 120.0;
        return kHorizon + 12 - 34 * std::max(0.0, std::min(t * 1.8, 1.0)) + 3 * Sine(x / 7.0) +
               2 * Sine(x / 3.1);
    };
    for (int x = 196; x < w; ++x)
        for (int y = Floor(ridge(x)); y < h; ++y)
            if (y > 0) Put(p, x, y, kLand + (y < ridge(x) + 2 ? 1 : 0));
    // The beam, reaching left across the sky.
    constexpr int kLanternY = 42;
    for (int y = 0; y < kHorizon; ++y)
        for (int x = 0; x < kTowerX - 6; ++x) {
            const double dx = kTowerX - x, dy = y - (kLanternY + 2);
            const double slope = dy / dx; // rising to the left
            if (slope > -0.20 && slope < -0.04 && p.At(x, y) >= kSky && p.At(x, y) < kSky + kSkyLevels)
                Put(p, x, y, p.At(x, y) - kSky + kBeam);
        }
    // The tower: tapering, banded white and red, lit from the west.
    for (int y = kLanternY + 12; y < 108; ++y) {
        const int half = 6 + (y - kLanternY - 12) / 9;
        const bool red = ((y - kLanternY - 12) / 11) % 2 == 1;
        for (int x = kTowerX - half; x <= kTowerX + half; ++x)
            Put(p, x, y, kTower + (red ? 2 : 0) + (x > kTowerX + half / 3 ? 1 : 0));
    }
    for (int x = kTowerX - 10; x <= kTowerX + 10; ++x) { // the gallery
        Put(p, x, kLanternY + 11, kLand);
        Put(p, x, kLanternY + 10, kLand + 2);
    }
    for (int y = kLanternY; y < kLanternY + 10; ++y) // the lantern
        for (int x = kTowerX - 5; x <= kTowerX + 5; ++x)
            Put(p, x, y, (x == kTowerX - 5 || x == kTowerX + 5 || x == kTowerX) ? kLand : kTower + 4);
    for (int y = kLanternY - 6; y < kLanternY; ++y) // the roof
        for (int x = kTowerX - (y - kLanternY + 7); x <= kTowerX + (y - kLanternY + 7); ++x)
            Put(p, x, y, kTower + 6);
    Put(p, kTowerX, kLanternY - 7, kTower + 6);
    Put(p, kTowerX, kLanternY - 8, kTower + 6);
    // A keeper's cottage at its foot.
    for (int y = 100; y < 114; ++y)
        for (int x = 236; x < 256; ++x)
            Put(p, x, y,
                (y > 105 && y < 110 && (x == 241 || x == 242 || x == 249 || x == 250)) ? kTower + 5 : kLand);
    for (int y = 94; y < 100; ++y) // its roof, sloping down to the west
        for (int x = 236 + 2 * (100 - y); x < 256; ++x)
            Put(p, x, y, kLand);

    // The jetty on its posts, and its reflection.
    constexpr int kDeck = 150;
    for (int x = 0; x < 132; ++x) {
        Put(p, x, kDeck, kLand + 2);
        for (int y = kDeck + 1; y < kDeck + 4; ++y)
            Put(p, x, y, kLand);
    }
    for (int x = 4; x < 132; x += 14)
        for (int y = kDeck + 4; y < h; ++y) {
            const bool reflection = y > kDeck + 20;
            if (!reflection || (y / 2) % 2 == 0) {
                Put(p, x, y, kLand);
                Put(p, x + 1, y, kLand);
                Put(p, x + 2, y, reflection ? kLand : kLand + 1);
            }
        }
    // A boat moored off the end: hull, cabin, mast.
    for (int y = 160; y < 170; ++y) {
        const int inset = (y - 160) * 2 / 3;
        for (int x = 150 + inset; x < 196 - inset / 2; ++x)
            Put(p, x, y, y == 160 ? kLand + 3 : kLand);
    }
    for (int y = 152; y < 160; ++y)
        for (int x = 162; x < 176; ++x)
            Put(p, x, y, (y == 155 && x > 164 && x < 173 && x % 3 != 0) ? kTower + 5 : kLand);
    for (int y = 118; y < 160; ++y)
        Put(p, 180, y, kLand);

    // The board's name and particulars, in the dark of the sky.
    Grid name(w, h), small(w, h), accent(w, h);
    Letter(name, fonts.display, 12, 6, "GREY HARBOUR", 2, 2);
    Letter(accent, fonts.display, 12 + TextWidth("GREY HARBOUR ", 2), 6, "BBS", 2, 2);
    Letter(accent, fonts.bold, 14, 44, "(555) 017-8841");
    Letter(small, fonts.bold, 14, 62, "Sysop: Maren Coldwell");
    Letter(small, fonts.bold, 14, 78, "2 nodes \xFA 24 hours");
    Letter(small, fonts.bold, 14, 94, "14,400 v.32bis \xFA 900 MB");
    Grid all(w, h);
    for (size_t i = 0; i < all.cells.size(); ++i)
        all.cells[i] = name.cells[i] | small.cells[i] | accent.cells[i];
    const Lettering text(all, 1.0, 1, 2);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (name(x, y) || small(x, y))
                Put(p, x, y, kText);
            else if (accent(x, y))
                Put(p, x, y, kText + 2);
            else if (text.outline(x, y) || text.shadow(x, y))
                Put(p, x, y, kText + 1);
        }
    // What it carries, along the foot of the picture.
    Grid foot(w, h);
    const std::string carries = "Echomail \xFA ANSI art \xFA Doors \xFA All VOK";
    Letter(foot, fonts.bold, (w - TextWidth(carries)) / 2, 180, carries);
    const Lettering footText(foot, 1.0, 1, 1);
    for (int y = 176; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (foot(x, y))
                Put(p, x, y, kText);
            else if (footText.outline(x, y))
                Put(p, x, y, kText + 1);
        }
    return p;
}

// ---------------------------------------------------------------------------------------------
// The Frozen Orbit (the advertisement of issue 93-11): a ringed ice planet at the right, a
// small moon, a satellite and a starfield, the board's name in icy flowing colours, the number,
// and a panel of particulars framed by chasing lights.

namespace {

constexpr int kIce = 2, kNavy = 3;

void FrostPalette(IndexedPicture& p) {
    Colour(p, 0, 0, 0, 0);
    Colour(p, kPulseEntry, 0, 0, 0);
    Colour(p, kIce, 58, 62, 63);
    Colour(p, kNavy, 5, 7, 20);
    // Four cold keys once round the 252 entries (ice cyan, lavender, mint, sky blue); each
    // stretch of 63 rises from the key to a white crest and falls back. Every one reads on
    // black, as the ticker needs.
    constexpr Key kKeys[4] = {{22, 50, 63}, {44, 36, 63}, {26, 60, 48}, {30, 42, 63}};
    RotatingColours(p, kKeys, {60, 63, 63}, 0.6, 0.4, 0.82, 0.18);
}

// The planet and its ring, in the picture's coordinates.
constexpr double kPlanetX = 262, kPlanetY = 142, kPlanetR = 42;
constexpr double kTiltSin = -0.25708, kTiltCos = 0.96639; // the ring's lean, rising to the right
constexpr double kRingA = 92, kRingB = 18;                // the outer edge's half axes

} // namespace

IndexedPicture PaintFrozenOrbit(const PictureFonts& fonts) {
    IndexedPicture p = Blank(kPictureWidth, kAdHeight[0], 0);
    FrostPalette(p);
    const int w = p.width, h = p.height;

    // A thin haze of navy across the dark, dithered, from the lower left up to the moon.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double across = (x + 1.6 * y - 250) / 70.0;
            const double haze = 0.45 * (1 - across * across) + 0.08 * Sine(x / 9.0 + y / 13.0);
            if (haze > Bayer(x, y) + 0.05) Put(p, x, y, kNavy);
        }
    // Stars: most steady, some in the flowing colours, some pulsing with entry 1.
    for (int i = 0; i < 170; ++i) {
        const int x = Floor(Hash(i, 1, 23u) * w), y = Floor(Hash(i, 2, 23u) * kTickerFirstRow);
        const double kind = Hash(i, 3, 23u);
        const int v = kind < 0.55 ? kIce : kind < 0.85 ? Rot(Floor(Hash(i, 4, 23u) * 252)) : kPulseEntry;
        Put(p, x, y, v);
        if (Hash(i, 5, 23u) < 0.12) { // a few larger ones, as crosses
            Put(p, x - 1, y, v);
            Put(p, x + 1, y, v);
            Put(p, x, y - 1, v);
            Put(p, x, y + 1, v);
        }
    }

    // The planet's sphere: bands of ice that lean with the ring, stirred by slow waves, lit
    // from the upper left and dithered into navy and black towards the night side.
    const auto inPlanet = [&](double x, double y) {
        const double dx = x - kPlanetX, dy = y - kPlanetY;
        return dx * dx + dy * dy <= kPlanetR * kPlanetR;
    };
    // A point's place in the ring's plane: `along` the ring's long axis, and its distance from
    // the centre scaled so that the ring's outer edge is 1; `front` for the near half.
    struct RingPoint {
        double along, radius;
        bool front;
    };
    const auto ringPoint = [&](double x, double y) {
        const double dx = x - kPlanetX, dy = y - kPlanetY;
        const double u = dx * kTiltCos + dy * kTiltSin, v = -dx * kTiltSin + dy * kTiltCos;
        return RingPoint{u, std::sqrt((u / kRingA) * (u / kRingA) + (v / kRingB) * (v / kRingB)), v > 0};
    };
    // The ring's bands: three of them with gaps, between 0.56 and 1 of the outer edge.
    const auto ringBand = [](double r) {
        return (r >= 0.56 && r < 0.70) || (r >= 0.73 && r < 0.88) || (r >= 0.91 && r <= 1.0);
    };
    const auto ringColour = [&](const RingPoint& rp) { return Rot(Floor(rp.radius * 160 + rp.along * 0.6)); };

    for (int y = 0; y < kTickerFirstRow; ++y)
        for (int x = 0; x < w; ++x) {
            const double dx = x - kPlanetX, dy = y - kPlanetY;
            const double d2 = dx * dx + dy * dy;
            // The air round it, in the pulsing entry: the planet breathes.
            if (d2 > kPlanetR * kPlanetR) {
                if (d2 <= (kPlanetR + 3) * (kPlanetR + 3)) Put(p, x, y, kPulseEntry);
                continue;
            }
            const double nx = dx / kPlanetR, ny = dy / kPlanetR;
            const double nz = std::sqrt(std::max(0.0, 1 - nx * nx - ny * ny));
            const double light = -0.62 * nx - 0.48 * ny + 0.62 * nz;
            const double lat = -nx * kTiltSin + ny * kTiltCos;
            const int band = Floor(lat * 70 + 5 * Sine(nx * 7 + lat * 11) + 2 * Sine(nx * 23 - lat * 5));
            int v = Rot(band);
            if (light < 0.3 && (0.3 - light) / 0.3 > Bayer(x, y)) v = kNavy;
            if (light < 0 && -light / 0.25 > Bayer(x + 1, y + 2)) v = 0;
            Put(p, x, y, v);
        }
    // The ring: its far half only where the planet does not cover it, its near half over it;
    // the planet's shadow falls on the far half beside the disc, away from the light.
    for (int y = 0; y < kTickerFirstRow; ++y)
        for (int x = 0; x < w; ++x) {
            const RingPoint rp = ringPoint(x, y);
            if (!ringBand(rp.radius)) continue;
            if (!rp.front && inPlanet(x, y)) continue;
            int v = ringColour(rp);
            const bool shadowed = !rp.front && inPlanet(x - 9, y - 7);
            if (shadowed && Bayer(x, y) < 0.75) v = kNavy;
            Put(p, x, y, v);
        }

    // The moon, high at the right: pale, with navy craters, its night side dithered away.
    constexpr int kMoonX = 292, kMoonY = 28, kMoonR = 13;
    for (int y = kMoonY - kMoonR; y <= kMoonY + kMoonR; ++y)
        for (int x = kMoonX - kMoonR; x <= kMoonX + kMoonR; ++x) {
            const double nx = static_cast<double>(x - kMoonX) / kMoonR,
                         ny = static_cast<double>(y - kMoonY) / kMoonR;
            if (nx * nx + ny * ny > 1) continue;
            const double nz = std::sqrt(1 - nx * nx - ny * ny);
            const double light = -0.62 * nx - 0.48 * ny + 0.62 * nz;
            int v = kIce;
            const double craters[3][3] = {{-0.3, -0.2, 0.22}, {0.25, 0.35, 0.18}, {-0.05, 0.55, 0.12}};
            for (const auto& c : craters)
                if ((nx - c[0]) * (nx - c[0]) + (ny - c[1]) * (ny - c[1]) < c[2] * c[2]) v = kNavy;
            if (light < 0.25 && (0.25 - light) / 0.35 > Bayer(x, y)) v = light < 0 ? 0 : kNavy;
            Put(p, x, y, v);
        }
    // A satellite on its way round: solar wings that shimmer and a beacon that pulses.
    constexpr int kSatX = 226, kSatY = 62;
    for (int y = kSatY - 2; y <= kSatY + 2; ++y) {
        for (int x = kSatX - 15; x <= kSatX - 4; ++x)
            Put(p, x, y, (x - kSatX) % 3 == 0 ? kNavy : Rot(x * 3 + y * 5));
        for (int x = kSatX + 4; x <= kSatX + 15; ++x)
            Put(p, x, y, (x - kSatX) % 3 == 0 ? kNavy : Rot(x * 3 + y * 5));
    }
    for (int y = kSatY - 4; y <= kSatY + 4; ++y)
        for (int x = kSatX - 3; x <= kSatX + 3; ++x)
            Put(p, x, y, (y == kSatY - 4 || x == kSatX - 3) ? kIce : kNavy);
    for (int y = kSatY - 9; y < kSatY - 4; ++y)
        Put(p, kSatX, y, kIce);
    Put(p, kSatX, kSatY - 10, kPulseEntry);
    Put(p, kSatX - 1, kSatY - 10, kPulseEntry);
    Put(p, kSatX + 1, kSatY - 10, kPulseEntry);
    Put(p, kSatX, kSatY - 11, kPulseEntry);

    // The name in flowing colours, running down and across through the letters, with a black
    // outline and a navy drop; the number in ice white.
    Grid name(w, h), number(w, h);
    Letter(name, fonts.display, 10, 6, "THE FROZEN", 2, 2);
    Letter(name, fonts.display, 26, 40, "ORBIT BBS", 2, 2);
    Letter(number, fonts.display, 6, 78, "(555) 019-4470", 2, 2);
    const Lettering title(name, 1.5, 3, 3), dial(number, 1.0, 2, 2);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (title.letters(x, y))
                Put(p, x, y, Rot(190 - 3 * y + x / 4));
            else if (dial.letters(x, y))
                Put(p, x, y, kIce);
            else if (title.outline(x, y) || dial.outline(x, y))
                Put(p, x, y, 0);
            else if (title.shadow(x, y) || dial.shadow(x, y))
                Put(p, x, y, kNavy);
        }

    // The particulars: a black panel with lights chasing round its border and ice-white bolts
    // at its corners.
    constexpr int kLeft = 6, kTop = 116, kRight = 190, kBottom = 178, kBorder = 2;
    ChasingLightsPanel(p, kLeft, kTop, kRight, kBottom, kBorder);
    constexpr int kInTop = kTop + kBorder, kInBottom = kBottom - kBorder;
    for (const int cx : {kLeft + 1, kRight - 1})
        for (const int cy : {kTop + 1, kBottom - 1})
            for (int k = -1; k <= 1; ++k) {
                Put(p, cx + k, cy, kIce);
                Put(p, cx, cy + k, kIce);
            }
    struct Piece {
        const char* text;
        bool flowing;
    };
    const std::vector<std::vector<Piece>> lines = {
        {{"Sysop: ", false}, {"Tamsin Greaves", true}},
        {{"3", true}, {" nodes \xF9 ", false}, {"24", true}, {" hours", false}},
        {{"16,800 HST", true}, {" \xF9 ", false}, {"1.6 GB", true}},
        {{"Daily warez \xF9 all ", false}, {"VOK", true}},
    };
    Grid ice(w, h), flowing(w, h);
    for (size_t i = 0; i < lines.size(); ++i) {
        int x = 14;
        const int y = kInTop + 2 + static_cast<int>(i) * 14;
        for (const Piece& piece : lines[i]) {
            Letter(piece.flowing ? flowing : ice, fonts.plain, x, y, piece.text);
            x += TextWidth(piece.text);
        }
    }
    for (int y = kInTop; y <= kInBottom; ++y)
        for (int x = 0; x < w; ++x) {
            if (ice(x, y))
                Put(p, x, y, kIce);
            else if (flowing(x, y))
                Put(p, x, y, Rot(100 - 2 * Mod(y - kInTop - 2, 14)));
        }

    // The ticker's band: blacked by the program, black here too.
    for (int y = kTickerFirstRow; y <= kTickerLastRow; ++y)
        for (int x = 0; x < w; ++x)
            Put(p, x, y, 0);
    return p;
}

void WriteNovemberPictures(const std::string& dir, const PictureFonts& fonts) {
    std::string error;
    if (!WriteIndexedPng((std::filesystem::path(dir) / kAdFile[0]).string(), PaintFrozenOrbit(fonts), error))
        throw std::runtime_error(error);
}

void WritePictures(const std::string& dir, const std::string& adDir, const PictureFonts& fonts) {
    const auto write = [&](const std::string& in, const char* name, const IndexedPicture& picture) {
        std::string error;
        if (!WriteIndexedPng((std::filesystem::path(in) / name).string(), picture, error))
            throw std::runtime_error(error);
    };
    write(dir, kTitleFile, PaintTitlePicture());
    write(dir, kMaskFile, PaintTitleMask());
    write(adDir, kAdFile[0], PaintLamplitVault(fonts));
    write(adDir, kAdFile[1], PaintGreyHarbour(fonts));
}

// ---------------------------------------------------------------------------------------------
// Previews

namespace {

uint32_t Rgb8(int r6, int g6, int b6) {
    return static_cast<uint32_t>(Level8(r6) << 16 | Level8(g6) << 8 | Level8(b6));
}

} // namespace

Image TitleScreen(const IndexedPicture& title, const IndexedPicture& mask, int step) {
    Image img{360, 480, std::vector<uint8_t>(360 * 480 * 3, 0)};
    // The frame's greys by entry.
    const auto grey = [](int entry) {
        if (entry < kFrameGreyFirst || entry >= kFrameGreyFirst + kFrameGreyCount) return 0u;
        const int i = 3 * (entry - kFrameGreyFirst);
        return Rgb8(kFrameGreyLevels[i], kFrameGreyLevels[i + 1], kFrameGreyLevels[i + 2]);
    };
    // The frame at (20, 45), 262 by 280 inside its strips.
    const IndexedPicture corners = PaintFrameCorners();
    constexpr int fx = 20, fy = 45, fw = 262, fh = 280, t = kFrameTileSize;
    const int right = fx + t + fw, bottom = fy + 2 * t + fh;
    const int at[4][2] = {{fx, fy}, {right, fy}, {right, bottom}, {fx, bottom}};
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < t; ++r)
            for (int k = 0; k < t; ++k) {
                const int v = corners.At((c == 1 || c == 2 ? t : 0) + k, (c >= 2 ? t : 0) + r);
                img.Put(at[c][0] + k, at[c][1] + 2 * r, grey(v));
                img.Put(at[c][0] + k, at[c][1] + 2 * r + 1, grey(v));
            }
    for (int i = 0; i < fw; ++i)
        for (int k = 0; k < t; ++k)
            for (int d = 0; d < 2; ++d) {
                img.Put(fx + t + i, fy + 2 * k + d, grey(kTopStrip[k]));
                img.Put(fx + t + i, bottom + 2 * k + d, grey(kBottomStrip[k]));
            }
    for (int j = 0; j < fh; ++j)
        for (int k = 0; k < t; ++k) {
            img.Put(fx + k, fy + 2 * t + j, grey(kLeftStrip[k]));
            img.Put(right + k, fy + 2 * t + j, grey(kRightStrip[k]));
        }
    // The cycle table, rotated left 71 places before the first pass and once a pass after.
    std::array<int, kCycleLength> table{};
    for (int i = 0; i < kCycleLength; ++i)
        table[i] = i <= 58 ? i : kCycleLength - 1 - i;
    const auto colour = [&](int index) {
        const int v = table[(index - 120 + 71 + step) % kCycleLength];
        return Rgb8(0, v, v);
    };
    for (int r = 0; r < kTitleShownRows; ++r)
        for (int c = 0; c < kPictureWidth; ++c) {
            const uint32_t v = colour(title.At(c, r));
            img.Put(20 + c, 45 + 2 * r, v);
            const int n = c - kMaskLeft, m = r - kMaskTop;
            if (n >= 0 && m >= 0 && n < kMaskUsedWidth && m < kMaskUsedHeight && mask.At(n, m) != 0)
                img.Put(20 + c, 46 + 2 * r, v);
        }
    return img;
}

Image AdvertisementScreen(const IndexedPicture& ad, int rotation, int pulse, const std::string& ticker,
                          const Font& tickerFont) {
    IndexedPicture screen = ad;
    for (int y = kTickerFirstRow; y <= kTickerLastRow; ++y)
        for (int x = 0; x < screen.width; ++x)
            Put(screen, x, y, 0);
    // The ticker after 320 steps: its first 40 characters across the line.
    for (int col = 0; col < kPictureWidth && !ticker.empty(); ++col) {
        const uint8_t ch = static_cast<uint8_t>(ticker[static_cast<size_t>(col / 8) % ticker.size()]);
        for (int i = 1; i <= 16; ++i)
            if (tickerFont.glyphs[ch * 16u + i - 1] & (0x80 >> (col % 8)))
                Put(screen, col, 179 + i + 1, 2 + i + 1);
    }
    Image img{kPictureWidth, screen.height,
              std::vector<uint8_t>(static_cast<size_t>(kPictureWidth) * screen.height * 3)};
    for (int y = 0; y < screen.height; ++y)
        for (int x = 0; x < screen.width; ++x) {
            int e = screen.At(x, y);
            int r, g, b;
            if (e == kPulseEntry) {
                r = g = b = pulse;
            } else {
                if (e >= kRotateFirst) e = kRotateFirst + Mod(e - kRotateFirst - rotation, kRotateCount);
                r = Level6(ad.palette[3 * e]);
                g = Level6(ad.palette[3 * e + 1]);
                b = Level6(ad.palette[3 * e + 2]);
            }
            img.Put(x, y, Rgb8(r, g, b));
        }
    return img;
}

Image StillScreen(const IndexedPicture& picture) {
    Image img{picture.width, picture.height,
              std::vector<uint8_t>(static_cast<size_t>(picture.width) * picture.height * 3)};
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            const int e = picture.At(x, y);
            img.Put(x, y,
                    static_cast<uint32_t>(picture.palette[3 * e] << 16 | picture.palette[3 * e + 1] << 8 |
                                          picture.palette[3 * e + 2]));
        }
    return img;
}

} // namespace datagen
