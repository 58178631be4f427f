// Role-playing games: Ashes of Corvane (a dungeon square by square, a hex battle seen at an angle)
// and Chronicles of Varn (a dungeon with the rune grid and the crown's heat gauge).
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>

#include "font.h"
#include "kit.h"
#include "painters.h"

namespace shotgen {
namespace {

void Flame(Image& img, int x, int y, int h, const Ramp& fire) {
    // A torch flame: stacked ellipses from a wide orange base to a white-yellow tip.
    for (int i = 0; i < h; ++i) {
        const double t = static_cast<double>(i) / h;
        const int half = static_cast<int>(std::lround((1.0 - t) * h / 4.0 + 0.5 * std::sin(t * 9.0)));
        for (int dx = -half; dx <= half; ++dx) {
            const double core = 1.0 - std::abs(dx) / (half + 1.0);
            img.Set(x + dx, y - i, fire.Dither(0.25 + 0.75 * core * (1.0 - t * 0.5), x + dx, y - i));
        }
    }
}

struct FrameColours {
    Ramp metal;
    uint8_t outline;
};

// A cast-bronze screen frame: the background plate and bevelled cut-outs.
void BronzeFrame(Image& img, const FrameColours& c) {
    img.FillRect(0, 0, img.Width(), img.Height(), [&](int x, int y) {
        const double t = 0.45 + 0.12 * std::sin(x * 0.09 + y * 0.04) + 0.06 * ((x * 7 + y * 13) % 5) / 4.0;
        return c.metal.Dither(t, x, y);
    });
}

void Inset(Image& img, int x, int y, int w, int h, const FrameColours& c) {
    img.Bevel(x - 2, y - 2, w + 4, h + 4, c.metal.At(0.15), c.metal.At(0.95), 2);
    img.FrameRect(x - 1, y - 1, w + 2, h + 2, c.outline);
}

// The Corvane party's busts: painted in oils by the look of them, a head lit from the upper left
// by a lamp and from the right by the torch, each face with its own skull, jaw, nose and hair.
struct CorvaneBust {
    Ramp skin;
    Ramp hair;
    Ramp cloth;
    Ramp backdrop;
    uint8_t outline;
    uint8_t eyeWhite;
    uint8_t iris;
    uint8_t lip;
    double headW; // half-width of the skull
    double headH; // half-height from crown to chin
    double jaw;   // how much the jaw narrows to the chin (0 square .. 0.6 pointed)
    double turn;  // the face turned towards the viewer's left (-) or right (+), in head widths
    int style;    // 0 cropped and bearded, 1 long parted hair, 2 bald with goggles and moustache,
                  // 3 hooded with a braid and freckles
};

void PaintCorvaneBust(Image& img, int x0, int y0, int w, int h, const CorvaneBust& b) {
    Image f(w, h);
    const double cx = w / 2.0 + 0.5;
    const double cy = h * 0.40;
    const double fx = cx + b.turn * b.headW; // the face's middle line
    auto litSphere = [](double ex, double ey, double rim) {
        const double nz = std::sqrt(std::max(0.0, 1.0 - ex * ex - ey * ey));
        const double key = -0.55 * ex - 0.45 * ey + 0.70 * nz;
        const double torch = std::max(0.0, ex * 0.9 - 0.2) * rim;
        return std::clamp(0.12 + 0.8 * key + torch, 0.0, 1.0);
    };
    // The backdrop: dark canvas warmed towards the upper left.
    f.FillRect(0, 0, w, h, [&](int x, int y) {
        const double d = std::hypot((x - w * 0.3) / w, (y - h * 0.25) / h);
        return b.backdrop.Dither(0.75 - 0.9 * d, x, y);
    });
    auto inHead = [&](double x, double y, double grow) {
        const double v = (y - cy) / (b.headH + grow);
        if (v < -1.0 || v > 1.0) return false;
        double half = (b.headW + grow) * std::sqrt(1.0 - v * v);
        if (v > 0.1) half *= 1.0 - b.jaw * (v - 0.1);
        return std::abs(x - cx) <= half;
    };
    // Hair or hood that falls behind the shoulders.
    if (b.style == 1)
        f.FillRect(0, 0, w, h, [&](int x, int y) {
            const double ex = (x - cx) / (b.headW + 4.0);
            const double ey = (y - cy - 4.0) / (b.headH + 6.0);
            if (ex * ex + ey * ey > 1.0 || y < cy) return f.At(x, y);
            const double strand = 0.08 * std::sin(x * 1.7);
            return b.hair.Dither(0.35 * litSphere(ex, ey * 0.5, 0.3) + strand, x, y);
        });
    if (b.style == 3)
        f.FillRect(0, 0, w, h, [&](int x, int y) {
            const double ex = (x - cx) / (b.headW + 5.0);
            const double ey = (y - cy + 1.0) / (b.headH + 5.0);
            if (ex * ex + ey * ey > 1.0) return f.At(x, y);
            const double fold = 0.1 * std::sin((x - cx) * 0.9 + ey * 3.0);
            return b.cloth.Dither(litSphere(ex, ey, 0.6) * 0.9 + fold, x, y);
        });
    // Shoulders and garment, with a fold from the neck and a collar.
    const double sy = cy + b.headH * 0.95;
    f.FillRect(0, 0, w, h, [&](int x, int y) {
        const double ex = (x - cx) / (w * 0.52);
        const double ey = (y - (sy + h * 0.42)) / (h * 0.42);
        if (ex * ex + ey * ey > 1.0) return f.At(x, y);
        const double fold = 0.12 * std::sin((x - cx) * 0.55) * std::min(1.0, (y - sy) / 6.0);
        const double neckShadow = std::abs(x - fx) < 5 && y < sy + 4 ? -0.25 : 0.0;
        return b.cloth.Dither(litSphere(ex, ey, 0.7) + fold + neckShadow, x, y);
    });
    // The neck, shadowed under the jaw.
    const double neckHalf = b.headW * 0.48;
    for (int y = static_cast<int>(cy + b.headH * 0.5); y < static_cast<int>(sy + 3); ++y)
        for (int x = static_cast<int>(fx - neckHalf); x <= static_cast<int>(fx + neckHalf); ++x) {
            const double ex = (x - fx) / (neckHalf + 1.0);
            const double under = y < cy + b.headH + 2 ? 0.25 : 0.0;
            f.Set(x, y, b.skin.Dither(0.55 - 0.35 * ex - under - 0.15 * std::abs(ex), x, y));
        }
    // Ears (under any hood they are hidden).
    if (b.style != 3)
        for (const int side : {-1, 1}) {
            const int ex = static_cast<int>(cx + side * (b.headW + 0.5));
            const int ey = static_cast<int>(cy + 1);
            f.FillEllipse(ex, ey, 2, 3, b.skin.At(side < 0 ? 0.55 : 0.3));
            f.Set(ex, ey, b.skin.At(side < 0 ? 0.3 : 0.15));
        }
    // The head itself.
    const double eyeY = cy - b.headH * 0.02;
    const double noseY = cy + b.headH * 0.36;
    const double mouthY = cy + b.headH * 0.60;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (!inHead(x, y, 0.0)) continue;
            const double ex = (x - cx) / (b.headW + 1.0);
            const double ey = (y - cy) / (b.headH + 1.0);
            double t = litSphere(ex, ey, 0.5);
            // Eye sockets, cheekbones and the shade under the lower lip and the jaw.
            for (const int side : {-1, 1}) {
                const double sx = (x - (fx + side * b.headW * 0.42)) / (b.headW * 0.32);
                const double syy = (y - eyeY) / (b.headH * 0.14);
                if (sx * sx + syy * syy < 1.0) t -= 0.18;
                const double kx = (x - (fx + side * b.headW * 0.52)) / (b.headW * 0.3);
                const double ky = (y - (cy + b.headH * 0.25)) / (b.headH * 0.12);
                if (side < 0 && kx * kx + ky * ky < 1.0) t += 0.12;
            }
            if (std::abs(x - fx) < b.headW * 0.3 && y > mouthY + 1 && y < mouthY + 3) t -= 0.12;
            if (!inHead(x, y + 2.0, 0.0)) t -= 0.2; // the jaw's underside
            f.Set(x, y, b.skin.Dither(t, x, y));
        }
    // A rim of the darkest skin round the head, the painter's drawn edge.
    for (int y = 1; y < h - 1; ++y)
        for (int x = 1; x < w - 1; ++x)
            if (inHead(x, y, 0.0) &&
                (!inHead(x - 1, y, 0.0) || !inHead(x + 1, y, 0.0) || !inHead(x, y - 1, 0.0)))
                f.Set(x, y, b.skin.At(x < cx ? 0.2 : 0.05));
    // The nose: a lit ridge, a shadowed side away from the lamp, a bright tip and nostrils.
    const int nx = static_cast<int>(std::lround(fx));
    for (int y = static_cast<int>(eyeY + 1); y <= static_cast<int>(noseY); ++y) {
        f.Set(nx, y, b.skin.At(0.8));
        f.Set(nx + 1, y, b.skin.At(0.35));
        if (y > noseY - 3) f.Set(nx + 2, y, b.skin.At(0.3));
    }
    f.Set(nx, static_cast<int>(noseY), b.skin.At(1.0));
    f.Set(nx - 1, static_cast<int>(noseY) + 1, b.skin.At(0.25));
    f.Set(nx + 2, static_cast<int>(noseY) + 1, b.skin.At(0.15));
    f.HLine(nx - 1, nx + 1, static_cast<int>(noseY) + 2, b.skin.At(0.3));
    // Eyes: lid line, white, iris with a catch-light, and brows in the hair's colour.
    const int ey = static_cast<int>(std::lround(eyeY));
    for (const int side : {-1, 1}) {
        const int ex = static_cast<int>(std::lround(fx + side * b.headW * 0.42));
        f.HLine(ex - 1, ex + 1, ey - 1, b.outline);
        f.Set(ex - 1, ey, b.eyeWhite);
        f.Set(ex + 1, ey, b.eyeWhite);
        f.Set(ex, ey, b.iris);
        f.Set(ex, ey + 1, b.skin.At(0.3));
        const int browY = ey - 3 - (b.style == 2 ? 1 : 0);
        const uint8_t brow = b.style == 2 ? b.hair.At(0.85) : b.hair.At(0.15);
        f.HLine(ex - 1 - (side < 0 ? 1 : 0), ex + 1 + (side > 0 ? 1 : 0), browY, brow);
        f.Set(ex + side * 2, browY + 1, brow);
    }
    // The mouth: a dark parting line, the upper lip in shade, the lower lip catching light.
    const int my = static_cast<int>(std::lround(mouthY));
    const int mw = b.style == 1 ? 3 : 2;
    f.HLine(nx - mw, nx + mw, my, b.skin.At(0.05));
    f.HLine(nx - mw + 1, nx + mw - 1, my - 1, b.lip);
    f.HLine(nx - mw + 1, nx + mw - 1, my + 1, b.style == 1 ? b.lip : b.skin.At(0.7));
    if (b.style == 1) f.Set(nx - 1, my + 1, b.skin.At(0.95));
    // Hair, cut by style.
    auto hairPixel = [&](int x, int y, double ex, double ey) {
        const double strand =
            0.12 * std::sin((x - cx) * 1.3 + ey * 2.0) + ((x * 3 + y) % 7 == 0 ? 0.15 : 0.0);
        return b.hair.Dither(litSphere(ex, ey, 0.4) + strand, x, y);
    };
    if (b.style == 0 || b.style == 1) {
        const double line = b.style == 0 ? 0.55 : 0.45; // where the hair meets the brow
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const double ex = (x - cx) / (b.headW + 2.0);
                const double ey = (y - cy + 1.0) / (b.headH + 2.0);
                if (ex * ex + ey * ey > 1.0) continue;
                double edge = -line + 0.25 * (ex * ex);
                if (b.style == 1) edge = std::abs(x - (fx - 2)) < 1 ? -0.8 : -0.35 + 0.5 * ex * ex;
                const bool side = b.style == 1 && std::abs(ex) > 0.78 && ey < 0.9;
                if (ey < edge || side) f.Set(x, y, hairPixel(x, y, ex, ey));
            }
    }
    if (b.style == 0) {
        // A short beard along the jaw and a moustache, with a scar through the left brow.
        for (int y = static_cast<int>(noseY + 2); y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (inHead(x, y, 0.5) && !(std::abs(x - fx) < 3 && y < mouthY + 1 && y > noseY + 2))
                    if ((x + y * 2) % 3 != 0 || y > mouthY + 1)
                        f.Set(x, y, hairPixel(x, y, (x - cx) / b.headW, (y - cy) / b.headH));
        f.HLine(nx - 2, nx + 2, static_cast<int>(noseY) + 3, b.hair.At(0.3));
        f.HLine(nx - 1, nx + 1, my, b.skin.At(0.05));
        const int sx = static_cast<int>(fx - b.headW * 0.42);
        f.Line(sx - 1, ey - 5, sx + 1, ey + 2, b.skin.At(0.95));
    }
    if (b.style == 2) {
        // The tinker: a bald dome with a high shine, white side hair, goggles on the brow and a
        // waxed moustache.
        f.FillEllipse(static_cast<int>(cx - b.headW * 0.35), static_cast<int>(cy - b.headH * 0.7), 2, 1,
                      b.skin.At(1.0));
        for (const int side : {-1, 1}) {
            const int hx = static_cast<int>(cx + side * b.headW);
            f.FillRect(hx - 1, static_cast<int>(cy - 3), 3, 6, b.hair.At(side < 0 ? 0.9 : 0.6));
            f.Set(hx, static_cast<int>(cy - 4), b.hair.At(0.7));
        }
        const int gy = static_cast<int>(cy - b.headH * 0.5);
        f.HLine(static_cast<int>(cx - b.headW), static_cast<int>(cx + b.headW), gy, b.outline);
        for (const int side : {-1, 1}) {
            const int gx = static_cast<int>(fx + side * b.headW * 0.42);
            f.FillEllipse(gx, gy, 3, 2, b.outline);
            f.FillEllipse(gx, gy, 2, 1, b.iris);
            f.Set(gx - 1, gy - 1, b.eyeWhite);
        }
        for (int i = 0; i <= 4; ++i) {
            f.Set(nx - i, static_cast<int>(noseY) + 3 - (i > 2 ? 1 : 0), b.hair.At(0.95 - 0.05 * i));
            f.Set(nx + 1 + i, static_cast<int>(noseY) + 3 - (i > 2 ? 1 : 0), b.hair.At(0.7 - 0.05 * i));
        }
        f.HLine(nx - 1, nx + 2, static_cast<int>(noseY) + 4, b.hair.At(0.8));
    }
    if (b.style == 3) {
        // The warden: the hood's edge over the brow, a red braid over the shoulder, freckles.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const double ex = (x - cx) / (b.headW + 2.5);
                const double ey = (y - cy + 1.0) / (b.headH + 2.5);
                if (ex * ex + ey * ey > 1.0) continue;
                if (ey < -0.5 + 0.3 * ex * ex || std::abs(ex) > 0.82)
                    f.Set(x, y, b.cloth.Dither(litSphere(ex, ey, 0.6) * 0.75 - 0.1, x, y));
            }
        const int hy = static_cast<int>(cy - b.headH * 0.45);
        for (int x = static_cast<int>(cx - b.headW + 2); x < cx + b.headW - 1; ++x)
            if ((x % 3) != 0) f.Set(x, hy + 1 + (x % 2), b.hair.At(0.55 + 0.1 * (x % 3)));
        for (int i = 0; i < 6; ++i) {
            const int bx = static_cast<int>(cx + b.headW * 0.9) - i / 3;
            const int by = static_cast<int>(cy + b.headH * 0.8) + i * 2;
            f.FillEllipse(bx, by, 1, 1, b.hair.At(0.55));
            f.Set(bx - 1, by, b.hair.At(0.85));
            f.Set(bx + 1, by + 1, b.hair.At(0.2));
        }
        for (const Point p : std::initializer_list<Point>{{-3, 3}, {-4, 4}, {-2, 4}, {3, 3}, {4, 4}, {2, 4}})
            f.Set(nx + p.x, ey + p.y, b.skin.At(0.35));
    }
    img.Blit(f, 0, 0, w, h, x0, y0);
}

} // namespace

void PaintCorvaneDungeon(Image& img, Palette& pal) {
    const Ramp bronze = pal.AddStops({{40, 24, 12}, {120, 78, 36}, {214, 168, 96}, {255, 236, 180}}, 24);
    const Ramp wall = pal.AddStops({{14, 10, 10}, {70, 54, 44}, {150, 120, 92}, {210, 182, 140}}, 36);
    const Ramp floor = pal.AddStops({{8, 8, 10}, {48, 44, 44}, {104, 96, 90}}, 24);
    const Ramp ceiling = pal.AddStops({{6, 5, 6}, {36, 30, 30}, {70, 60, 54}}, 16);
    const Ramp fire = pal.AddStops({{120, 20, 0}, {230, 90, 10}, {255, 200, 60}, {255, 255, 220}}, 16);
    const Ramp skin = pal.AddStops({{46, 20, 14}, {128, 70, 46}, {206, 140, 104}, {250, 214, 178}}, 16);
    const Ramp skin2 = pal.AddStops({{36, 18, 10}, {104, 62, 36}, {176, 120, 78}, {228, 186, 140}}, 12);
    const Ramp ruddy = pal.AddStops({{54, 18, 14}, {150, 70, 52}, {222, 140, 112}, {255, 220, 196}}, 10);
    const Ramp red = pal.AddRamp({40, 6, 6}, {200, 60, 40}, 10);
    const Ramp green = pal.AddRamp({10, 30, 14}, {90, 150, 70}, 10);
    const Ramp blue = pal.AddRamp({10, 14, 40}, {80, 110, 190}, 10);
    const Ramp purple = pal.AddRamp({30, 10, 36}, {150, 80, 170}, 10);
    const Ramp ember = pal.AddStops({{60, 10, 0}, {255, 110, 20}, {255, 240, 120}}, 8);
    const uint8_t outline = pal.Add({20, 12, 8});
    const uint8_t white = pal.Add({250, 244, 220});
    const uint8_t yellow = pal.Add({255, 214, 90});
    const uint8_t hpGreen = pal.Add({60, 200, 60});
    const uint8_t hpRed = pal.Add({210, 40, 30});
    const uint8_t slot = pal.Add({24, 18, 14});
    const Ramp hairBrown = pal.AddStops({{24, 12, 6}, {84, 50, 24}, {150, 104, 60}}, 7);
    const Ramp hairBlack = pal.AddStops({{10, 8, 14}, {40, 32, 44}, {96, 90, 120}}, 6);
    const Ramp hairRed = pal.AddStops({{60, 14, 4}, {160, 62, 20}, {236, 140, 70}}, 7);
    const Ramp hairWhite = pal.AddStops({{80, 76, 72}, {170, 166, 158}, {250, 248, 240}}, 6);
    const uint8_t eyeWhite = pal.Add({226, 214, 196});
    const uint8_t eyeBlue = pal.Add({70, 120, 200});
    const uint8_t eyeBrown = pal.Add({70, 40, 20});
    const uint8_t lipRose = pal.Add({170, 70, 70});
    const uint8_t lipDull = pal.Add({140, 76, 60});
    const uint8_t brass = pal.Add({200, 170, 60});

    const FrameColours frame{bronze, outline};
    BronzeFrame(img, frame);

    // The view: a corridor of the Kiln Chapel, a side passage on the left, a torch on the right.
    const int vx = 8, vy = 8, vw = 200, vh = 134;
    Corridor(img, vx, vy, vw, vh, 4, 0x2U, {wall, floor, ceiling, pal.Add({26, 20, 18})});
    Inset(img, vx, vy, vw, vh, frame);
    // The torch in its bracket on the near right wall, with its light on the stone.
    const int tx = 186, ty = 58;
    for (int y = ty - 30; y < ty + 36; ++y)
        for (int x = tx - 30; x < vx + vw; ++x) {
            const double d = std::hypot((x - tx) / 1.2, y - ty + 8);
            const uint8_t p = img.At(x, y);
            if (d < 30 && p >= wall.base && p < wall.base + wall.count && (x + y) % 2 == 0 &&
                p + 3 < wall.base + wall.count)
                img.Set(x, y, static_cast<uint8_t>(p + 3));
        }
    img.FillRect(tx - 2, ty, 5, 16, outline);
    img.FillRect(tx - 1, ty + 1, 3, 14, bronze.At(0.5));
    img.FillRect(tx - 4, ty - 2, 9, 3, bronze.At(0.7));
    Flame(img, tx, ty - 2, 18, fire);
    // A pile of glowing cinders on the floor ahead.
    for (int i = 0; i < 26; ++i) {
        const int cx = 96 + (i * 37) % 26;
        const int cy = 118 + (i * 11) % 6;
        img.FillEllipse(cx, cy, 2, 1, ember.At(0.3 + 0.1 * (i % 7)));
        img.Set(cx, cy, ember.At(0.9));
    }
    // The compass over the view.
    Panel(img, 96, 1, 28, 9, {bronze.At(0.35), bronze.At(0.8), bronze.At(0.1)});
    DrawText(img, 107, 2, "N", yellow);

    // The party: four painted busts with life and song bars.
    struct Member {
        const char* name;
        CorvaneBust bust;
        double life;
        double song;
    };
    const Ramp backdrop{bronze.base, 9};
    const Member party[4] = {
        {"HARROW",
         {skin2, hairBrown, red, backdrop, outline, eyeWhite, eyeBrown, lipDull, 9.5, 12.5, 0.12, -0.12, 0},
         0.8,
         0.0},
        {"MAREN",
         {skin, hairBlack, purple, backdrop, outline, eyeWhite, eyeBlue, lipRose, 8.0, 11.5, 0.45, 0.14, 1},
         0.55,
         0.7},
        {"TOBIN",
         {ruddy, hairWhite, blue, backdrop, outline, eyeWhite, eyeBlue, lipDull, 10.5, 11.5, 0.25, 0.0, 2},
         0.9,
         0.0},
        {"ISOLT",
         {skin, hairRed, green, backdrop, outline, eyeWhite, eyeBrown, lipRose, 7.5, 11.0, 0.5, -0.16, 3},
         0.35,
         0.0},
    };
    for (int i = 0; i < 4; ++i) {
        const int px = 218 + (i % 2) * 50;
        const int py = 8 + (i / 2) * 68;
        const int pw = 44, ph = 42;
        PaintCorvaneBust(img, px, py, pw, ph, party[i].bust);
        Inset(img, px, py, pw, ph, frame);
        const int nx = px + (pw - TextWidth(party[i].name)) / 2 + 1;
        DrawShadowText(img, nx, py + ph + 4, party[i].name, white, outline);
        Gauge(img, px, py + ph + 13, pw, 4, party[i].life, party[i].life < 0.4 ? hpRed : hpGreen, slot,
              outline);
        if (party[i].song > 0.0)
            Gauge(img, px, py + ph + 18, pw, 3, party[i].song, ember.At(0.7), slot, outline);
    }

    // Hand slots and the cinder purse under the portraits.
    for (int i = 0; i < 4; ++i) {
        const int sx = 218 + i * 24;
        Panel(img, sx, 146, 20, 20, {slot, bronze.At(0.1), bronze.At(0.9)}, true);
    }
    img.ThickLine(222, 162, 233, 150, 2, wall.At(0.9)); // a sword
    img.HLine(224, 230, 158, brass);
    img.FillEllipse(252, 156, 5, 6, brass); // a lute for the cantor
    img.ThickLine(253, 150, 258, 146, 2, hairBrown.At(0.6));
    img.FillEllipse(276, 158, 5, 4, ember.At(0.6)); // cinders
    img.FillEllipse(276, 157, 2, 2, ember.At(1.0));
    DrawText(img, 297, 153, "14", yellow);

    // The message scroll.
    const int mx = 8, my = 150, mw = 200, mh = 44;
    img.FillRect(mx, my, mw, mh, slot);
    Inset(img, mx, my, mw, mh, frame);
    DrawText(img, mx + 4, my + 4, "The Kiln Chapel, second level.", bronze.At(0.9));
    DrawText(img, mx + 4, my + 14, "Maren sifts 3 cinders from", white);
    DrawText(img, mx + 4, my + 23, "the ash. Something stirs to", white);
    DrawText(img, mx + 4, my + 32, "the west.", white);
    DrawText(img, 224, 174, "Ashfens  Day 12", bronze.At(0.95));
    DrawText(img, 224, 184, "Hour of Embers", bronze.At(0.7));
}

void PaintCorvaneBattle(Image& img, Palette& pal) {
    const Ramp ground = pal.AddStops({{30, 30, 24}, {84, 80, 62}, {140, 132, 104}}, 20);
    const Ramp rock = pal.AddStops({{36, 30, 28}, {100, 90, 80}, {170, 160, 140}}, 16);
    const Ramp sky = pal.AddStops({{40, 36, 48}, {120, 100, 96}, {200, 160, 120}}, 16);
    const Ramp troll = pal.AddStops({{20, 30, 20}, {70, 96, 60}, {140, 170, 110}}, 12);
    const Ramp skin = pal.AddRamp({110, 70, 46}, {236, 186, 146}, 6);
    const Ramp bronze = pal.AddStops({{40, 24, 12}, {120, 78, 36}, {214, 168, 96}}, 12);
    const Ramp song = pal.AddStops({{60, 40, 100}, {150, 120, 230}, {230, 220, 255}}, 8);
    const uint8_t outline = pal.Add({16, 14, 12});
    const uint8_t gridLine = pal.Add({56, 54, 42});
    const uint8_t moveLit = pal.Add({120, 150, 90});
    const uint8_t white = pal.Add({250, 246, 230});
    const uint8_t yellow = pal.Add({255, 210, 80});
    const uint8_t red = pal.Add({170, 40, 30});
    const uint8_t redShade = pal.Add({100, 20, 16});
    const uint8_t blue = pal.Add({60, 80, 170});
    const uint8_t blueShade = pal.Add({30, 40, 100});
    const uint8_t purple = pal.Add({120, 60, 140});
    const uint8_t purpleShade = pal.Add({70, 30, 84});
    const uint8_t green = pal.Add({60, 110, 50});
    const uint8_t greenShade = pal.Add({30, 64, 28});
    const uint8_t brown = pal.Add({90, 56, 30});
    const uint8_t dark = pal.Add({22, 18, 16});
    const uint8_t steel = pal.Add({180, 184, 190});

    // The sky over the Ashfens and a band of distant ruins.
    img.Gradient(0, 0, 320, 60, sky, 0.1, 0.9);
    for (int x = 0; x < 320; ++x) {
        const int h = 6 + static_cast<int>(5 * std::sin(x * 0.05) + 3 * std::sin(x * 0.17));
        const bool tower = (x / 9) % 7 == 3;
        img.VLine(x, 60 - h - (tower ? 10 : 0), 60, rock.At(0.15));
    }
    img.Gradient(0, 60, 320, 140, ground, 0.25, 0.8);

    // The hex board seen at an angle: rows squashed to half height.
    const int cols = 11, rows = 8;
    const double hexW = 30.0, rowH = 15.0;
    auto centre = [&](int c, int r) {
        return Point{static_cast<int>(std::lround(14 + c * hexW + (r % 2) * hexW / 2)),
                     static_cast<int>(std::lround(72 + r * rowH))};
    };
    auto hexPoints = [&](Point p, int lift) {
        return std::vector<Point>{{p.x, p.y - 10 - lift},     {p.x + 15, p.y - 5 - lift},
                                  {p.x + 15, p.y + 5 - lift}, {p.x, p.y + 10 - lift},
                                  {p.x - 15, p.y + 5 - lift}, {p.x - 15, p.y - 5 - lift}};
    };
    auto height = [](int c, int r) {
        return (c >= 6 && c <= 8 && r >= 1 && r <= 3 && !(c == 8 && r == 3)) ? 1 : 0;
    };
    auto inRange = [](int c, int r) { return std::abs(c - 3) + std::abs(r - 5) <= 2; };
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            const Point p = centre(c, r);
            const int lift = height(c, r) * 8;
            if (lift > 0) {
                // The raised ledge's front faces.
                std::vector<Point> side = {
                    {p.x - 15, p.y + 5 - lift}, {p.x, p.y + 10 - lift}, {p.x + 15, p.y + 5 - lift},
                    {p.x + 15, p.y + 5},        {p.x, p.y + 10},        {p.x - 15, p.y + 5}};
                img.FillPolygon(
                    side, [&](int x, int y) { return rock.Dither(0.3 - 0.15 * (x - p.x) / 15.0, x, y); });
            }
            const std::vector<Point> top = hexPoints(p, lift);
            img.FillPolygon(top, [&](int x, int y) {
                if (lift > 0) return rock.Dither(0.65 + 0.1 * ((c + r) % 2), x, y);
                if (inRange(c, r)) return ((x + y) % 2 == 0) ? moveLit : ground.Dither(0.6, x, y);
                return ground.Dither(0.45 + 0.08 * ((c * 3 + r) % 3) + 0.03 * (r - 4), x, y);
            });
            for (size_t i = 0; i < top.size(); ++i) {
                const Point a = top[i];
                const Point b = top[(i + 1) % top.size()];
                img.Line(a.x, a.y, b.x, b.y, gridLine);
            }
        }

    // The combatants, back rows first.
    const FigureColours sellsword{skin.At(0.6), brown, red, redShade, dark, outline, outline};
    const FigureColours warden{skin.At(0.8), brown, green, greenShade, brown, outline, outline};
    const FigureColours tinker{skin.At(0.7), skin.At(0.5), blue, blueShade, dark, outline, outline};
    const FigureColours cantor{skin.At(0.9), dark, purple, purpleShade, purpleShade, outline, outline};
    auto stand = [&](int c, int r, const FigureColours& fc, double reach, int facing) {
        const Point p = centre(c, r);
        const int lift = height(c, r) * 8;
        img.FillEllipse(p.x, p.y + 2 - lift, 8, 3, ground.At(0.1));
        const Pose pose = StandingPose(p.x, p.y + 2 - lift, 34, 0.18, reach, facing);
        Figure(img, pose, fc, 3, 4);
        return pose;
    };
    // Ash wights on the ledge, behind the troll.
    const FigureColours wight{rock.At(0.8),  rock.At(0.3), rock.At(0.35), rock.At(0.2),
                              rock.At(0.25), rock.At(0.1), outline};
    stand(6, 1, wight, 0.2, -1);
    stand(7, 2, wight, 0.5, -1);
    // The troll, rooted by the song: grey-green, twice a man's height, stone about its feet.
    {
        const Point p = centre(7, 4);
        img.FillEllipse(p.x, p.y + 3, 16, 5, ground.At(0.05));
        const Pose pose = StandingPose(p.x, p.y + 3, 62, 0.16, 0.7, -1);
        const FigureColours tc{troll.At(0.7),  troll.At(0.3),  troll.At(0.55), troll.At(0.35),
                               troll.At(0.45), troll.At(0.25), outline};
        Figure(img, pose, tc, 6, 7);
        for (int i = 0; i < 7; ++i) {
            const int sx = p.x - 13 + i * 4 + (i % 2) * 2;
            const int sy = p.y + 1 - (i % 3) * 3;
            img.FillEllipse(sx, sy, 4, 3, outline);
            img.FillEllipse(sx, sy - 1, 3, 2, rock.At(0.55 + 0.06 * (i % 4)));
        }
        img.Set(pose.head.x - 4, pose.head.y - 1, yellow);
        img.Set(pose.head.x - 1, pose.head.y - 1, yellow);
        // The hold of the song: rings of light around the troll.
        img.Ellipse(p.x, p.y, 22, 7, song.At(0.6));
        img.Ellipse(p.x, p.y - 24, 18, 5, song.At(0.8));
        img.Ellipse(p.x, p.y - 46, 12, 4, song.At(1.0));
    }
    Pose s = stand(5, 4, sellsword, 0.9, 1);
    img.ThickLine(s.handFront.x, s.handFront.y, s.handFront.x + 14, s.handFront.y - 10, 2, steel);
    stand(2, 5, tinker, 0.0, 1);
    stand(4, 6, warden, 0.3, 1);
    Pose c = stand(3, 6, cantor, 1.0, 1);
    // Notes rising from the singer.
    for (int i = 0; i < 3; ++i) {
        const int nx = c.head.x + 8 + i * 9;
        const int ny = c.head.y - 6 - i * 6;
        img.FillEllipse(nx, ny, 2, 1, song.At(1.0));
        img.VLine(nx + 2, ny - 6, ny, song.At(1.0));
    }

    // The initiative bar along the top.
    img.FillRect(0, 0, 320, 22,
                 [&](int x, int y) { return bronze.Dither(0.3 + 0.2 * std::sin(x * 0.1) * 0.2, x, y); });
    img.HLine(0, 319, 21, outline);
    const uint8_t faces[7] = {purple, troll.At(0.6), red, rock.At(0.6), blue, green, rock.At(0.6)};
    const char* marks[7] = {"M", "T", "H", "W", "B", "I", "W"};
    for (int i = 0; i < 7; ++i) {
        const int bx = 40 + i * 34;
        Panel(img, bx, 3, 26, 16, {faces[i], bronze.At(1.0), outline}, i != 0);
        DrawText(img, bx + 10, 7, marks[i], white);
        if (i == 0) img.FrameRect(bx - 2, 1, 30, 20, yellow);
    }
    DrawText(img, 4, 8, "TURN", yellow);
    DrawText(img, 276, 8, "ROUND", yellow);
    DrawText(img, 308, 8, "3", white);

    // The order line.
    img.FillRect(0, 182, 320, 18, bronze.At(0.15));
    img.HLine(0, 319, 182, bronze.At(0.7));
    DrawText(img, 6, 187, "Maren holds the Song of Standing Stone", white);
    Pointer(img, 232, 120, white, outline);
}

namespace {

// A hash of a few whole numbers, for the Archive's books and the golem's grain.
uint32_t Hash(int a, int b, int c = 0) {
    uint32_t h = static_cast<uint32_t>(a) * 0x8DA6B343U ^ static_cast<uint32_t>(b) * 0xD8163841U ^
                 static_cast<uint32_t>(c) * 0xCB1AB31FU;
    h ^= h >> 13;
    h *= 0x5BD1E995U;
    return h ^ (h >> 15);
}

struct ArchiveColours {
    Ramp wood;
    Ramp spines[4];
    Ramp parchment;
    Ramp flags;
    Ramp carpet;
    uint8_t night;
};

// The Archive's hall seen from low down, the eye a little left of the aisle: shelves of books
// and scroll racks rising out of sight on both sides, a carpet runner on the flags, the far end
// lost in the dark. Each pixel looks up what its ray meets first; `ember` lights it from the
// golem's seams.
void ArchiveHall(Image& img, int vx, int vy, int vw, int vh, const ArchiveColours& c) {
    const double focal = 118.0;
    const double cx = vx + 84.5, cy = vy + 94.5; // the vanishing point, low and left
    const double left = -2.3, right = 1.7, ground = -1.0, roof = 6.0, end = 22.0;
    const double emberX = 0.35, emberY = 0.6, emberZ = 4.4;
    for (int sy = vy; sy < vy + vh; ++sy)
        for (int sx = vx; sx < vx + vw; ++sx) {
            const double dx = (sx - cx) / focal;
            const double dy = -(sy - cy) / focal;
            double z = end;
            int what = 0; // 0 far end, 1 left shelves, 2 right shelves, 3 floor, 4 vault
            if (dx < 0 && left / dx < z) z = left / dx, what = 1;
            if (dx > 0 && right / dx < z) z = right / dx, what = 2;
            if (dy < 0 && ground / dy < z) z = ground / dy, what = 3;
            if (dy > 0 && roof / dy < z) z = roof / dy, what = 4;
            const double wx = dx * z, wy = dy * z;
            const double d2 = (wx - emberX) * (wx - emberX) + (wy - emberY) * (wy - emberY) * 0.6 +
                              (z - emberZ) * (z - emberZ);
            const double light = (0.3 + 0.95 * std::exp(-d2 / 5.0)) * std::exp(-z / 11.0) + 0.04;
            uint8_t out = c.night;
            if (what == 1 || what == 2) {
                // Bays 1.5 deep between uprights; shelves every 0.62, a plinth at the foot.
                const int side = what;
                const double bay = z / 1.5;
                const int b = static_cast<int>(std::floor(bay));
                const double inBay = bay - b;
                const double up = wy - ground;
                const int level = static_cast<int>(std::floor((up - 0.3) / 0.62));
                const double inLevel = (up - 0.3) / 0.62 - level;
                const bool scrolls = side == 1 ? b % 3 == 2 : level >= 5 && b % 2 == 1;
                if (inBay < 0.07 || up < 0.3) {
                    out = c.wood.Dither(light * (inBay < 0.035 ? 1.05 : 0.8), sx, sy); // uprights, plinth
                } else if (up > 5.2) {
                    out = c.wood.Dither(light * (std::fmod(up, 0.2) < 0.06 ? 0.9 : 0.55), sx, sy); // cornice
                } else if (inLevel > 0.9) {
                    out = c.wood.Dither(light * (inLevel > 0.96 ? 1.1 : 0.75), sx, sy); // the board's lip
                } else if (scrolls) {
                    // A rack of cubbies, each with a scroll's rolled end facing the aisle.
                    const double u = (inBay - 0.07) / 0.93 * 4.0, v = inLevel / 0.9 * 2.0;
                    const int cu = static_cast<int>(u), cv = static_cast<int>(v);
                    const double fu = u - cu - 0.5, fv = (v - cv - 0.5) * 0.9;
                    const double r = std::sqrt(fu * fu + fv * fv);
                    if (std::abs(fu) > 0.44 || std::abs(fv) > 0.4)
                        out = c.wood.Dither(light * 0.6, sx, sy);
                    else if (const uint32_t k = Hash(cu + b * 4, cv + level * 2, side);
                             r < 0.26 + (k % 5) * 0.025 && k % 6 != 0)
                        out = r < 0.07 ? c.wood.Dither(light * 0.2, sx, sy) // the roll's hollow
                                       : c.parchment.Dither(light * (1.0 - 0.9 * r - 0.35 * fu + 0.25 * fv) *
                                                                (std::fmod(r, 0.1) < 0.025 ? 0.7 : 1.0),
                                                            sx, sy);
                    else
                        out = c.wood.Dither(light * 0.15, sx, sy);
                } else {
                    // Books: each its own width, height and cloth, banded near head and foot.
                    const double along = (inBay - 0.07) / 0.93 * 13.0;
                    const int book = static_cast<int>(along);
                    const double across = along - book;
                    const uint32_t h = Hash(book + b * 13, level, side);
                    const double tall = 0.55 + (h % 37) / 100.0;
                    const bool gap = h % 23 == 0;
                    if (gap || inLevel / 0.9 > tall) {
                        out = c.wood.Dither(light * 0.12, sx, sy);
                    } else {
                        const double rel = inLevel / 0.9 / tall;
                        const bool band = (rel > 0.1 && rel < 0.16) || (rel > 0.78 && rel < 0.84);
                        const double round =
                            1.0 - 0.55 * std::abs(across - 0.4) - (across > 0.86 ? 0.4 : 0.0);
                        const double t = light * round * (0.8 + ((h >> 8) % 5) * 0.08);
                        out = band && (h >> 4) % 3 != 0 ? c.parchment.Dither(t * 0.95, sx, sy)
                                                        : c.spines[(h >> 12) % 4].Dither(t, sx, sy);
                    }
                }
            } else if (what == 3) {
                // Flagstones 0.9 square, the runner down the aisle.
                const bool runner = wx > -0.7 && wx < 0.75;
                const bool edge = std::abs(wx + 0.7) < 0.06 || std::abs(wx - 0.75) < 0.06;
                const double fx = wx / 0.9 - std::floor(wx / 0.9), fz = z / 0.9 - std::floor(z / 0.9);
                if (edge)
                    out = c.parchment.Dither(light * 0.55, sx, sy);
                else if (runner)
                    out = c.carpet.Dither(light * (std::fmod(z, 0.6) < 0.08 ? 0.7 : 0.95), sx, sy);
                else
                    out = c.flags.Dither(light * ((fx < 0.05 || fz < 0.05) ? 0.35 : 0.85 + 0.1 * (fx - fz)),
                                         sx, sy);
            } else if (what == 4) {
                // The vault's ribs crossing the dark every two paces.
                out = c.wood.Dither(light * (std::fmod(z, 2.0) < 0.25 ? 0.7 : 0.2), sx, sy);
            }
            img.Set(sx, sy, out);
        }
}

struct GolemColours {
    Ramp basalt;
    Ramp ember;
    uint8_t outline;
};

// One block of the golem: its front face (top left, top right, bottom right, bottom left), the
// top and right faces pushed back by (ex, ey), lit from the upper left; `lit` shifts the shade.
void GolemBlock(Image& img, const GolemColours& c, std::vector<Point> front, int ex, int ey, double lit) {
    const auto grain = [&](int x, int y, double t) {
        // Basalt: fine columnar jointing and the odd vesicle.
        if ((x * 3 + y / 3) % 7 == 0) t -= 0.06;
        if (Hash(x, y) % 29 == 0) t -= 0.14;
        return c.basalt.Dither(t, x, y);
    };
    const Point tl = front[0], tr = front[1], br = front[2], bl = front[3];
    const Point tl2{tl.x + ex, tl.y + ey}, tr2{tr.x + ex, tr.y + ey}, br2{br.x + ex, br.y + ey};
    const std::vector<Point> top = {tl, tl2, tr2, tr};
    const std::vector<Point> side = {tr, tr2, br2, br};
    img.FillPolygon(top, [&](int x, int y) { return grain(x, y, lit + 0.62); });
    img.FillPolygon(side, [&](int x, int y) { return grain(x, y, lit + 0.08 + 0.04 * (y - tr.y) / 10.0); });
    const int h = std::max(1, bl.y - tl.y);
    img.FillPolygon(front, [&](int x, int y) {
        const double down = static_cast<double>(y - tl.y) / h;
        const double across = static_cast<double>(x - tl.x) / std::max(1, tr.x - tl.x);
        // Darker to the right and below; a warm underside from the seams.
        return grain(x, y, lit + 0.4 - 0.18 * across - 0.14 * down);
    });
    img.Line(tl.x, tl.y, tr.x, tr.y, c.basalt.At(lit + 0.8));
    const Point outlinePath[] = {tl, tl2, tr2, br2, br, bl, tl};
    for (int i = 0; i + 1 < 7; ++i)
        img.Line(outlinePath[i].x, outlinePath[i].y, outlinePath[i + 1].x, outlinePath[i + 1].y, c.outline);
}

// A seam of ember light: a dim halo, a hot line and a white-hot core where it is widest.
void EmberSeam(Image& img, const GolemColours& c, std::initializer_list<Point> path, bool wide = true) {
    const std::vector<Point> p(path);
    for (size_t i = 0; i + 1 < p.size(); ++i)
        if (wide) img.ThickLine(p[i].x, p[i].y, p[i + 1].x, p[i + 1].y, 3, c.ember.At(0.3));
    for (size_t i = 0; i + 1 < p.size(); ++i)
        img.Line(p[i].x, p[i].y, p[i + 1].x, p[i + 1].y, c.ember.At(wide ? 0.75 : 0.55));
    if (wide && p.size() >= 2) {
        const Point m{(p[0].x + p[1].x) / 2, (p[0].y + p[1].y) / 2};
        img.Set(m.x, m.y, c.ember.At(1.0));
    }
}

// The basalt golem, feet at (gx, gy): stacked slabs and blocks, a heavy brow over ember eyes, the
// left fist hanging and the right raised above its head.
void BasaltGolem(Image& img, const GolemColours& c, int gx, int gy) {
    // The shadow it casts, and the glow it throws, on the runner.
    img.FillEllipse(gx + 4, gy + 1, 40, 5, c.outline);
    const int e = 4, f = -3; // the depth of every block
    auto block = [&](int x0, int y0, int x1, int y1, double lit, int taper = 0) {
        GolemBlock(img, c, {{x0, y0}, {x1, y0}, {x1 - taper, y1}, {x0 + taper, y1}}, e, f, lit);
    };
    // Legs: squat pillars on wedge feet, knee blocks between.
    block(gx - 30, gy - 8, gx - 6, gy, 0.02);
    block(gx + 4, gy - 8, gx + 28, gy, -0.02);
    block(gx - 26, gy - 22, gx - 9, gy - 9, 0.0);
    block(gx + 7, gy - 22, gx + 24, gy - 9, -0.04);
    block(gx - 28, gy - 34, gx - 7, gy - 23, 0.06, 1);
    block(gx + 5, gy - 34, gx + 26, gy - 23, 0.0, 1);
    // Pelvis and the narrow waist.
    block(gx - 30, gy - 45, gx + 28, gy - 35, 0.05, 3);
    block(gx - 20, gy - 58, gx + 18, gy - 46, 0.02);
    // The hanging arm (viewer's left): shoulder, upper arm, forearm, a fist by the knee.
    block(gx - 50, gy - 72, gx - 38, gy - 54, -0.04);
    block(gx - 52, gy - 53, gx - 38, gy - 36, 0.0);
    block(gx - 56, gy - 35, gx - 36, gy - 20, 0.08);
    for (int k = 0; k < 3; ++k)
        img.VLine(gx - 51 + k * 5, gy - 26, gy - 21, c.outline);
    // The raised arm: shoulder out, upper arm along, forearm up, the fist overhead.
    block(gx + 42, gy - 86, gx + 62, gy - 72, -0.02);
    block(gx + 50, gy - 104, gx + 64, gy - 87, 0.0);
    block(gx + 46, gy - 122, gx + 68, gy - 105, 0.1);
    for (int k = 0; k < 3; ++k)
        img.VLine(gx + 52 + k * 5, gy - 121, gy - 115, c.outline); // knuckles
    block(gx + 42, gy - 114, gx + 47, gy - 106, 0.0);              // the thumb
    // The chest: one broad slab wider at the shoulders, the shoulder blocks on it.
    GolemBlock(img, c, {{gx - 38, gy - 88}, {gx + 38, gy - 88}, {gx + 24, gy - 59}, {gx - 24, gy - 59}}, e, f,
               0.08);
    block(gx - 54, gy - 92, gx - 32, gy - 73, 0.12);
    block(gx + 32, gy - 93, gx + 54, gy - 74, 0.04);
    // The head sunk between the shoulders under a brow that juts over it.
    block(gx - 10, gy - 100, gx + 10, gy - 88, -0.08);
    block(gx - 16, gy - 106, gx + 15, gy - 98, 0.14, 2);
    img.HLine(gx - 8, gx + 8, gy - 97, c.outline);
    // Eyes in the brow's shadow, a mouth slot.
    img.FillRect(gx - 8, gy - 96, 5, 2, c.ember.At(0.55));
    img.FillRect(gx + 3, gy - 96, 5, 2, c.ember.At(0.55));
    img.HLine(gx - 7, gx - 5, gy - 96, c.ember.At(1.0));
    img.HLine(gx + 4, gx + 6, gy - 96, c.ember.At(1.0));
    img.HLine(gx - 4, gx + 4, gy - 91, c.ember.At(0.4));

    // Ember in the joints between the blocks and in the cracks across them.
    EmberSeam(img, c, {{gx - 23, gy - 59}, {gx - 8, gy - 60}, {gx + 6, gy - 58}, {gx + 23, gy - 59}});
    EmberSeam(img, c, {{gx - 20, gy - 46}, {gx - 2, gy - 45}, {gx + 18, gy - 46}});
    EmberSeam(
        img, c,
        {{gx - 2, gy - 87}, {gx - 4, gy - 80}, {gx + 2, gy - 74}, {gx - 1, gy - 66}, {gx + 4, gy - 60}});
    EmberSeam(img, c, {{gx - 4, gy - 80}, {gx - 14, gy - 76}, {gx - 20, gy - 70}}, false);
    EmberSeam(img, c, {{gx + 2, gy - 74}, {gx + 14, gy - 72}, {gx + 22, gy - 78}}, false);
    EmberSeam(img, c, {{gx - 26, gy - 23}, {gx - 8, gy - 23}});
    EmberSeam(img, c, {{gx + 6, gy - 23}, {gx + 25, gy - 23}});
    EmberSeam(img, c, {{gx - 50, gy - 36}, {gx - 39, gy - 36}});
    EmberSeam(img, c, {{gx + 51, gy - 105}, {gx + 64, gy - 105}});
    EmberSeam(img, c, {{gx + 48, gy - 118}, {gx + 56, gy - 114}, {gx + 60, gy - 116}}, false);
    EmberSeam(img, c, {{gx + 38, gy - 84}, {gx + 44, gy - 80}}, false);
    EmberSeam(img, c, {{gx - 48, gy - 88}, {gx - 42, gy - 82}, {gx - 44, gy - 78}}, false);
}

} // namespace

void PaintVarnRunes(Image& img, Palette& pal) {
    const uint8_t night = pal.Add({6, 6, 12});
    const Rgb dark{8, 7, 12};
    const Ramp wood = pal.AddStops({dark, {46, 26, 16}, {104, 64, 34}, {170, 118, 66}}, 24);
    const Ramp oxblood = pal.AddStops({dark, {70, 16, 18}, {150, 44, 36}, {214, 110, 80}}, 14);
    const Ramp moss = pal.AddStops({dark, {24, 50, 28}, {60, 110, 58}, {150, 190, 110}}, 14);
    const Ramp indigo = pal.AddStops({dark, {28, 30, 70}, {64, 76, 146}, {150, 160, 216}}, 14);
    const Ramp ochre = pal.AddStops({dark, {76, 54, 14}, {160, 120, 40}, {236, 200, 110}}, 14);
    const Ramp parchment = pal.AddStops({dark, {90, 76, 54}, {196, 176, 130}, {250, 240, 206}}, 16);
    const Ramp flags = pal.AddStops({dark, {34, 40, 38}, {80, 90, 84}, {150, 156, 140}}, 14);
    const Ramp carpet = pal.AddStops({dark, {60, 14, 30}, {126, 34, 52}, {200, 90, 90}}, 12);
    const Ramp basalt =
        pal.AddStops({{10, 10, 14}, {34, 34, 42}, {70, 70, 82}, {120, 122, 136}, {178, 180, 192}}, 24);
    const Ramp lava = pal.AddStops({{90, 10, 0}, {240, 100, 10}, {255, 220, 90}, {255, 255, 230}}, 20);
    const Ramp slate = pal.AddStops({{16, 14, 20}, {54, 50, 62}, {110, 104, 120}, {180, 174, 190}}, 20);
    const Ramp heat = pal.AddStops({{40, 40, 120}, {220, 180, 40}, {240, 40, 10}}, 16);
    const Ramp gold = pal.AddStops({{60, 36, 8}, {190, 140, 40}, {255, 230, 140}}, 12);
    const uint8_t outline = pal.Add({10, 8, 12});
    const uint8_t white = pal.Add({240, 240, 250});
    const uint8_t dim = pal.Add({130, 130, 150});
    const uint8_t hp = pal.Add({70, 190, 80});
    const uint8_t hpLow = pal.Add({200, 50, 40});
    const uint8_t slot = pal.Add({20, 18, 26});

    img.FillRect(0, 0, 320, 200, [&](int x, int y) {
        return slate.Dither(0.3 + 0.1 * std::sin(x * 0.21) * std::sin(y * 0.13), x, y);
    });
    // The view into the Basalt Archive, its golem one square ahead.
    const int vx = 6, vy = 6, vw = 196, vh = 140;
    ArchiveHall(img, vx, vy, vw, vh, {wood, {oxblood, moss, indigo, ochre}, parchment, flags, carpet, night});
    BasaltGolem(img, {basalt, lava, outline}, vx + 86, vy + 130);
    img.Bevel(vx - 2, vy - 2, vw + 4, vh + 4, slate.At(0.1), slate.At(0.9), 2);

    // The rune grid: nine dots, a rune being traced.
    const int rx = 212, ry = 6, rw = 102, rh = 102;
    img.FillRect(rx, ry, rw, rh,
                 [&](int x, int y) { return slate.Dither(0.12 + 0.08 * (y - ry) / rh, x, y); });
    img.Bevel(rx - 2, ry - 2, rw + 4, rh + 4, slate.At(0.1), slate.At(0.9), 2);
    auto dot = [&](int i) { return Point{rx + 19 + (i % 3) * 32, ry + 19 + (i / 3) * 32}; };
    const int traced[] = {6, 3, 1, 5, 8};
    for (int i = 0; i + 1 < 5; ++i) {
        const Point a = dot(traced[i]);
        const Point b = dot(traced[i + 1]);
        img.ThickLine(a.x, a.y, b.x, b.y, 5, lava.At(0.25));
        img.ThickLine(a.x, a.y, b.x, b.y, 3, lava.At(0.6));
        img.Line(a.x, a.y, b.x, b.y, lava.At(0.95));
    }
    // The stroke still following the pointer.
    const Point last = dot(8);
    img.Line(last.x, last.y, last.x - 20, last.y - 12, lava.At(0.5));
    for (int i = 0; i < 9; ++i) {
        const Point p = dot(i);
        img.FillEllipse(p.x, p.y, 4, 4, outline);
        img.FillEllipse(p.x, p.y, 3, 3,
                        [&](int x, int y) { return gold.Dither(1.0 - 0.15 * (x - p.x + y - p.y), x, y); });
    }
    Pointer(img, last.x - 20, last.y - 12, white, outline);
    DrawText(img, rx + 3, ry + rh + 4, "RUNE: KINDLE", gold.At(0.9));
    Gauge(img, rx, ry + rh + 14, rw, 5, 0.45, dim, slot, outline); // the tracing clock

    // The Ember Crown and its heat gauge.
    const int cx = 212, cy = 136;
    std::vector<Point> crown = {{cx, cy + 14},     {cx, cy + 2},      {cx + 5, cy + 8},  {cx + 10, cy},
                                {cx + 15, cy + 8}, {cx + 20, cy + 2}, {cx + 20, cy + 14}};
    img.FillPolygon(crown, [&](int x, int y) { return gold.Dither(0.9 - 0.05 * (y - cy), x, y); });
    img.Set(cx + 10, cy + 9, lava.At(1.0));
    img.Set(cx + 5, cy + 11, lava.At(0.8));
    img.Set(cx + 15, cy + 11, lava.At(0.8));
    img.FillRect(cx + 26, cy + 2, 76, 10, [&](int x, int y) {
        const double t = (x - cx - 26) / 76.0;
        return t < 0.82 ? heat.Dither(t, x, y) : slot;
    });
    img.FrameRect(cx + 25, cy + 1, 78, 12, outline);
    DrawText(img, cx, cy + 18, "HEAT", heat.At(1.0));
    DrawText(img, cx + 30, cy + 18, "Wearer:Kell", white);

    // The party strip.
    const char* names[4] = {"KELL", "ODA", "BRAM", "SIVVY"};
    const double life[4] = {0.42, 0.8, 0.65, 0.9};
    for (int i = 0; i < 4; ++i) {
        const int px = 6 + i * 50;
        Panel(img, px, 154, 46, 40, {slate.At(0.25), slate.At(0.6), slate.At(0.05)});
        DrawText(img, px + 4, 158, names[i], i == 0 ? lava.At(0.8) : white);
        Gauge(img, px + 4, 168, 38, 5, life[i], life[i] < 0.5 ? hpLow : hp, slot, outline);
        Gauge(img, px + 4, 175, 38, 4, 0.3 + 0.15 * i, indigo.At(0.85), slot, outline);
        if (i == 0)
            img.FillPolygon({{px + 36, 184}, {px + 36, 190}, {px + 42, 190}, {px + 42, 184}, {px + 39, 187}},
                            gold.At(0.8));
    }
    Panel(img, 212, 174, 102, 20, {slate.At(0.2), slate.At(0.6), slate.At(0.05)}, true);
    DrawText(img, 216, 181, "Archive, Vault 4", dim);
}

} // namespace shotgen
