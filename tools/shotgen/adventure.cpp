// Graphic adventures: The Lighthouse at Merrow Point (the cliffs, the vicar and the topic list),
// Dr. Fennick's Clockwork Asylum (the gaslit corridor with its verbs, the engraved title) and Iron
// Lattice (two rendered views: along a girder in the rain, a winch and its load gauge).
#include <algorithm>
#include <cmath>
#include <string>

#include "font.h"
#include "kit.h"
#include "painters.h"

namespace shotgen {
namespace {

constexpr double kPi = 3.14159265358979;

// The asylum's own hand: everything shaded as a steel engraving, with parallel hatching that
// thickens into cross-hatching in the shadows, over a tint of the surface's colour.
uint8_t Engraved(const Ramp& tint, uint8_t ink, double t, int x, int y, bool vertical) {
    const double d = 1.0 - std::clamp(t, 0.0, 1.0);
    const int phase = (vertical ? x : y) % 3;
    if (d > 0.2 && phase == 0) return ink;
    if (d > 0.5 && phase == 1) return ink;
    if (d > 0.72 && (x + y) % 3 == 0) return ink;
    return tint.At(0.1 + 0.9 * std::clamp(t + 0.2, 0.0, 1.0));
}

struct FennickSitter {
    int look; // 0 the young patient with wild hair, 1 the fez and spectacles, 2 the Colonel
    uint8_t accent;
};

// An engraved cameo in an oval brass mount on green baize.
void FennickPortrait(Image& img, int x0, int y0, int w, int h, const FennickSitter& s, const Ramp& sepia,
                     const Ramp& baize, const Ramp& brass, uint8_t ink) {
    Image f(w, h);
    f.FillRect(0, 0, w, h, [&](int x, int y) { return baize.Dither(0.45 - 0.3 * y / h, x, y); });
    const double cx = w / 2.0 - 0.5, cy = h / 2.0;
    const double ox = w / 2.0 - 2.0, oy = h / 2.0 - 1.5;
    auto oval = [&](double x, double y, double grow) {
        const double ex = (x - cx) / (ox + grow), ey = (y - cy) / (oy + grow);
        return ex * ex + ey * ey <= 1.0;
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (oval(x, y, 1.2) && !oval(x, y, 0.0))
                f.Set(x, y, brass.At(x + y < w ? 0.9 : 0.35));
            else if (oval(x, y, 0.0))
                f.Set(x, y, Engraved(sepia, ink, 0.5 - 0.25 * (x - cx) / ox, x, y, false));
        }
    const double hx = cx + 0.5, hy = cy - 2.0; // the head
    const double rw = s.look == 2 ? 6.5 : 5.5, rh = 7.5;
    auto tone = [&](double ex, double ey) {
        const double nz = std::sqrt(std::max(0.0, 1.0 - ex * ex - ey * ey));
        return std::clamp(0.55 - 0.7 * ex - 0.3 * ey + 0.5 * nz, 0.0, 1.0);
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (!oval(x, y, 0.0)) continue;
            // Coat and collar: dark, cut by vertical hatching.
            const double bx = (x - hx) / 13.0, by = (y - (h + 3.0)) / 13.0;
            if (bx * bx + by * by <= 1.0) {
                f.Set(x, y, Engraved(sepia, ink, 0.12 - 0.3 * bx, x, y, true));
                if (std::abs(x - hx) < 2.5 && y > hy + rh - 1 && y < hy + rh + 6)
                    f.Set(x, y, s.look == 2 ? s.accent : sepia.At(1.0)); // the shirt front or tunic
            }
            const double ex = (x - hx) / rw, ey = (y - hy) / rh;
            double jaw = ey > 0.3 ? 1.0 + 0.5 * (ey - 0.3) : 1.0;
            if ((ex * jaw) * (ex * jaw) + ey * ey <= 1.0)
                f.Set(x, y, Engraved(sepia, ink, tone(ex, ey), x, y, false));
            if (std::abs(x - hx) < 2 && y >= hy + rh - 1 && y < hy + rh + 2)
                f.Set(x, y, Engraved(sepia, ink, 0.3, x, y, false));
        }
    // The head's contour drawn with the burin, heavier on the shadow side.
    for (int y = 1; y < h - 1; ++y)
        for (int x = 1; x < w - 1; ++x) {
            auto in = [&](int px, int py) {
                const double ex = (px - hx) / rw, ey = (py - hy) / rh;
                const double jaw = ey > 0.3 ? 1.0 + 0.5 * (ey - 0.3) : 1.0;
                return (ex * jaw) * (ex * jaw) + ey * ey <= 1.0;
            };
            if (in(x, y) && (!in(x + 1, y) || !in(x, y + 1) || (!in(x - 1, y) && y % 2 == 0)))
                f.Set(x, y, ink);
        }
    const int ix = static_cast<int>(std::lround(hx)), iy = static_cast<int>(std::lround(hy));
    // Eyes, brows, nose and mouth as engraver's strokes.
    for (const int side : {-1, 1}) {
        f.HLine(ix + side * 3 - 1, ix + side * 3, iy, ink);
        f.Set(ix + side * 3 + (side > 0 ? 1 : -1), iy - 2, ink);
        f.HLine(ix + side * 3 - 1, ix + side * 3 + 1, iy - 2, ink);
    }
    f.VLine(ix + 1, iy + 1, iy + 3, ink);
    f.Set(ix, iy + 4, ink);
    f.HLine(ix - 1, ix + 2, iy + 5 + (s.look == 0 ? 0 : 1), ink);
    if (s.look == 0) {
        // Ambrose: a dark shock of hair standing up in tufts, sidelocks, and a loose cravat.
        for (int y = iy - 12; y <= iy - 3; ++y)
            for (int x = ix - 7; x <= ix + 7; ++x) {
                const double ex = (x - ix) / 7.0, ey = (y - (iy - 5)) / 7.0;
                const bool tuft = y < iy - 8 && (x + 20) % 3 == 1 && y >= iy - 12 + std::abs(x - ix) / 2;
                if ((ex * ex + ey * ey <= 1.0 && y > iy - 9) || tuft)
                    f.Set(x, y, (x + y) % 4 == 0 ? sepia.At(0.55) : ink);
            }
        f.VLine(ix - 6, iy - 3, iy + 3, ink);
        f.VLine(ix + 6, iy - 3, iy + 2, ink);
        f.FillPolygon({{ix - 3, iy + 9}, {ix + 3, iy + 9}, {ix + 1, iy + 13}, {ix - 1, iy + 13}}, s.accent);
    } else if (s.look == 1) {
        // The fez with its tassel, round spectacles and a pointed beard.
        f.FillPolygon({{ix - 5, iy - 4}, {ix + 5, iy - 4}, {ix + 4, iy - 11}, {ix - 4, iy - 11}}, s.accent);
        for (int y = iy - 11; y <= iy - 4; ++y)
            for (int x = ix + 1; x <= ix + 5; ++x)
                if (x % 2 == 0) f.Set(x, y, ink);
        f.HLine(ix - 4, ix + 4, iy - 11, ink);
        f.Line(ix, iy - 11, ix - 5, iy - 7, ink);
        f.Set(ix - 5, iy - 6, brass.At(0.8));
        for (const int side : {-1, 1})
            f.Ellipse(ix + side * 3, iy, 2, 1, ink);
        f.FillPolygon({{ix - 3, iy + 6}, {ix + 4, iy + 6}, {ix + 1, iy + 11}}, ink);
        f.Line(ix - 1, iy + 7, ix + 1, iy + 10, sepia.At(0.6));
    } else {
        // The Colonel: bald and shining, great mutton-chop whiskers and a waxed moustache.
        f.Set(ix - 3, iy - 6, sepia.At(1.0));
        f.Set(ix - 2, iy - 6, sepia.At(1.0));
        for (const int side : {-1, 1}) {
            f.FillPolygon({{ix + side * 6, iy - 2},
                           {ix + side * 8, iy + 2},
                           {ix + side * 6, iy + 7},
                           {ix + side * 3, iy + 4}},
                          sepia.At(0.85));
            for (int y = iy - 1; y < iy + 7; y += 2)
                f.HLine(ix + side * 5, ix + side * 7, y, ink);
            f.Line(ix, iy + 4, ix + side * 6, iy + 3, ink);
            f.Set(ix + side * 7, iy + 2, ink);
        }
        f.HLine(ix - 2, ix + 2, iy + 5, sepia.At(1.0));
        // Epaulettes in the regiment's colour.
        f.FillEllipse(ix - 9, iy + 12, 3, 1, brass.At(0.8));
        f.FillEllipse(ix + 9, iy + 12, 3, 1, brass.At(0.5));
    }
    img.Blit(f, 0, 0, w, h, x0, y0);
}

// The automaton orderly: a riveted brass boiler of a body with a clock dial on its chest, a
// stove-pipe head with a grille and glowing lenses, jointed tin limbs and its winding key.
void FennickAutomaton(Image& img, int ax, int ay, const Ramp& tin, const Ramp& brass, const Ramp& walnut,
                      uint8_t ink, uint8_t eye, uint8_t card, uint8_t shadow) {
    auto cylinder = [&](int x, int y, int w, int h, const Ramp& r, double lift) {
        img.FillRect(x - 1, y - 1, w + 2, h + 2, ink);
        img.FillRect(x, y, w, h, [&](int px, int py) {
            const double u = (px - x + 0.5) / w * 2.0 - 1.0;
            const double t = std::sqrt(std::max(0.0, 1.0 - u * u)) * 0.8 - 0.35 * u + lift;
            return Engraved(r, ink, t, px, py, true);
        });
    };
    img.FillEllipse(ax, ay + 1, 18, 4, shadow);
    // Legs: thin jointed rods with round knees and spatted feet.
    for (const int side : {-1, 1}) {
        const int lx = ax + side * 6;
        cylinder(lx - 1, ay - 24, 3, 11, tin, 0.1);
        cylinder(lx - 1 + side, ay - 12, 3, 10, tin, 0.0);
        img.FillEllipse(lx, ay - 13, 2, 2, ink);
        img.FillEllipse(lx, ay - 13, 1, 1, brass.At(0.9));
        img.FillRect(lx - 4 + side, ay - 2, 8, 3, ink);
        img.HLine(lx - 3 + side, lx + 3 + side, ay - 1, walnut.At(0.6));
    }
    // The body: a boiler wider at the belly, banded, riveted.
    img.FillEllipse(ax, ay - 42, 16, 20, ink);
    img.FillEllipse(ax, ay - 42, 15, 19, [&](int px, int py) {
        const double ex = (px - ax) / 15.0, ey = (py - (ay - 42)) / 19.0;
        const double nz = std::sqrt(std::max(0.0, 1.0 - ex * ex - ey * ey));
        return Engraved(brass, ink, 0.2 - 0.55 * ex - 0.25 * ey + 0.65 * nz, px, py, true);
    });
    for (const int band : {-55, -30}) {
        img.HLine(ax - 14, ax + 14, ay + band, ink);
        for (int x = ax - 12; x <= ax + 12; x += 4)
            img.Set(x, ay + band - 1, tin.At(1.0));
    }
    // The clock dial on the chest: hands at ten to two.
    img.FillEllipse(ax - 1, ay - 43, 7, 7, ink);
    img.FillEllipse(ax - 1, ay - 43, 6, 6,
                    [&](int px, int py) { return tin.At(0.95 - 0.03 * (px - ax + py - ay + 43)); });
    for (int i = 0; i < 12; ++i) {
        const double a = i * kPi / 6.0;
        img.Set(ax - 1 + static_cast<int>(std::lround(5 * std::sin(a))),
                ay - 43 - static_cast<int>(std::lround(5 * std::cos(a))), ink);
    }
    img.Line(ax - 1, ay - 43, ax - 4, ay - 45, ink);
    img.Line(ax - 1, ay - 43, ax + 2, ay - 47, ink);
    // Arms: ball-jointed, the right one holding the punched card up.
    img.FillEllipse(ax - 15, ay - 53, 3, 3, ink);
    img.FillEllipse(ax - 15, ay - 53, 2, 2, brass.At(0.8));
    img.ThickLine(ax - 16, ay - 51, ax - 20, ay - 38, 4, ink);
    img.ThickLine(ax - 16, ay - 51, ax - 20, ay - 38, 2, tin.At(0.6));
    img.ThickLine(ax - 20, ay - 38, ax - 17, ay - 27, 4, ink);
    img.ThickLine(ax - 20, ay - 38, ax - 17, ay - 27, 2, tin.At(0.45));
    img.FillEllipse(ax + 15, ay - 53, 3, 3, ink);
    img.FillEllipse(ax + 15, ay - 53, 2, 2, brass.At(0.6));
    img.ThickLine(ax + 16, ay - 54, ax + 23, ay - 62, 4, ink);
    img.ThickLine(ax + 16, ay - 54, ax + 23, ay - 62, 2, tin.At(0.5));
    img.FillRect(ax + 20, ay - 73, 7, 9, ink);
    img.FillRect(ax + 21, ay - 72, 5, 7, card);
    for (int i = 0; i < 4; ++i)
        img.Set(ax + 22 + (i % 2) * 2, ay - 71 + i * 2, ink);
    // The neck collar and the stove-pipe head with its brim, grille and lenses.
    cylinder(ax - 4, ay - 64, 9, 3, brass, 0.0);
    cylinder(ax - 7, ay - 80, 15, 16, tin, 0.15);
    img.FillRect(ax - 10, ay - 82, 21, 3, ink);
    img.HLine(ax - 9, ax + 9, ay - 81, brass.At(0.8));
    img.FillRect(ax - 6, ay - 88, 13, 6, ink);
    img.FillRect(ax - 5, ay - 87, 11, 5,
                 [&](int px, int py) { return Engraved(tin, ink, 0.6 - 0.1 * (px - ax), px, py, true); });
    for (const int side : {-1, 1}) {
        img.FillEllipse(ax + side * 3, ay - 75, 2, 2, ink);
        img.Set(ax + side * 3, ay - 75, eye);
        img.Set(ax + side * 3 - 1, ay - 76, eye);
    }
    for (int x = ax - 4; x <= ax + 4; x += 2)
        img.VLine(x, ay - 70, ay - 67, ink);
    // The winding key in its back.
    img.ThickLine(ax - 15, ay - 40, ax - 22, ay - 40, 2, brass.At(0.7));
    img.FillEllipse(ax - 25, ay - 43, 2, 3, ink);
    img.FillEllipse(ax - 25, ay - 37, 2, 3, ink);
    img.Set(ax - 25, ay - 43, brass.At(0.9));
    img.Set(ax - 25, ay - 37, brass.At(0.9));
}

// A tapered lighthouse tower with red bands, gallery and lantern, base centre at (x, y).
void Lighthouse(Image& img, int x, int y, int h, const Ramp& white, const Ramp& red, uint8_t dark,
                uint8_t glass) {
    const int baseHalf = h / 6;
    const int topHalf = h / 9;
    const int top = y - h;
    for (int yy = top; yy <= y; ++yy) {
        const double f = static_cast<double>(yy - top) / h;
        const int half = static_cast<int>(std::lround(topHalf + (baseHalf - topHalf) * f));
        const int band = static_cast<int>(f * 5);
        const Ramp& ramp = (band == 1 || band == 3) ? red : white;
        for (int xx = x - half; xx <= x + half; ++xx) {
            const double u = (xx - x) / static_cast<double>(half + 1);
            img.Set(xx, yy, ramp.Dither(0.95 - 0.75 * (u + 1.0) / 2.0 - 0.1 * u * u, xx, yy));
        }
    }
    // Gallery, lantern room (dark glass: the light is out), cap and ventilator.
    img.FillRect(x - topHalf - 3, top - 2, 2 * topHalf + 7, 3, dark);
    for (int xx = x - topHalf - 3; xx <= x + topHalf + 3; xx += 2)
        img.VLine(xx, top - 6, top - 2, dark);
    img.HLine(x - topHalf - 3, x + topHalf + 3, top - 6, dark);
    img.FillRect(x - topHalf + 1, top - 14, 2 * topHalf - 1, 9, glass);
    for (int xx = x - topHalf + 1; xx < x + topHalf; xx += 3)
        img.VLine(xx, top - 14, top - 6, dark);
    img.FillPolygon({{x - topHalf - 1, top - 14}, {x, top - 20}, {x + topHalf + 1, top - 14}}, dark);
    img.FillEllipse(x, top - 21, 1, 1, dark);
    img.FillRect(x - 1, y - h / 6, 3, 5, dark); // a window
    img.FillRect(x - 2, y - 8, 4, 8, dark);     // the door
}

// The speech or narration band along the bottom of an adventure screen.
void NarrationBand(Image& img, int y, uint8_t face, uint8_t edge, uint8_t ink, std::string_view text) {
    img.FillRect(0, y, img.Width(), img.Height() - y, face);
    img.HLine(0, img.Width() - 1, y, edge);
    DrawWrapped(img, 6, y + 5, img.Width() - 12, text, ink, 9);
}

} // namespace

void PaintMerrowCliffs(Image& img, Palette& pal) {
    const Ramp sky = pal.AddStops({{36, 70, 160}, {90, 140, 210}, {190, 214, 236}, {240, 232, 214}}, 32);
    const Ramp cloud = pal.AddStops({{150, 160, 186}, {220, 224, 236}, {255, 255, 255}}, 12);
    const Ramp sea = pal.AddStops({{16, 50, 96}, {40, 96, 150}, {90, 150, 180}}, 20);
    const Ramp chalk = pal.AddStops({{90, 92, 96}, {170, 168, 160}, {236, 232, 218}, {255, 252, 240}}, 24);
    const Ramp grass = pal.AddStops({{30, 70, 20}, {80, 130, 40}, {150, 180, 70}}, 16);
    const Ramp gorse = pal.AddRamp({160, 130, 10}, {255, 230, 60}, 6);
    const Ramp towerWhite = pal.AddStops({{110, 110, 120}, {200, 200, 200}, {255, 255, 250}}, 16);
    const Ramp towerRed = pal.AddRamp({80, 10, 10}, {220, 50, 40}, 10);
    const Ramp rock = pal.AddRamp({20, 20, 24}, {100, 96, 90}, 10);
    const Ramp foam = pal.AddRamp({170, 200, 210}, {255, 255, 255}, 6);
    const Ramp slate = pal.AddRamp({40, 44, 56}, {110, 116, 130}, 6);
    const uint8_t dark = pal.Add({24, 22, 28});
    const uint8_t glass = pal.Add({50, 66, 80});
    const uint8_t hull = pal.Add({40, 24, 20});
    const uint8_t hullLight = pal.Add({90, 50, 36});
    const uint8_t path = pal.Add({200, 180, 130});
    const uint8_t band = pal.Add({26, 30, 54});
    const uint8_t bandEdge = pal.Add({150, 130, 80});
    const uint8_t ink = pal.Add({240, 226, 190});
    const uint8_t white = pal.Add({255, 255, 255});

    const int horizon = 96;
    img.Gradient(0, 0, 320, horizon, sky, 0.0, 1.0);
    Rng rng(1993);
    Cloud(img, 70, 26, 80, 18, cloud, rng);
    Cloud(img, 190, 14, 60, 12, cloud, rng);
    Cloud(img, 290, 40, 50, 10, cloud, rng);
    // The sea: darker towards the viewer, glints in rows.
    for (int y = horizon; y < 176; ++y)
        for (int x = 0; x < 320; ++x) {
            const double d = (y - horizon) / 80.0;
            double t = 0.9 - 0.7 * d;
            if (std::sin(x * (0.35 - d * 0.2) + y * 2.1) > 0.93 - d * 0.05) t += 0.25;
            img.Set(x, y, sea.Dither(t, x, y));
        }
    // The chalk cliffs of the point, their face lit from the west.
    std::vector<Point> cliff = {{140, 176}, {150, 150}, {160, 118}, {176, 96},
                                {200, 84},  {240, 78},  {320, 74},  {320, 176}};
    img.FillPolygon(cliff, [&](int x, int y) {
        const double stria = 0.12 * std::sin(x * 0.9 + std::sin(y * 0.2) * 2.0);
        const double t = 0.95 - (y - 80) / 140.0 - (x - 150) / 500.0 + stria;
        return chalk.Dither(t, x, y);
    });
    // Cracks and ledges in the chalk.
    for (int i = 0; i < 9; ++i)
        img.Line(170 + i * 17, 100 + (i % 3) * 20, 166 + i * 17, 130 + (i % 4) * 12, chalk.At(0.3));
    // Grass along the cliff top, the path, and gorse in flower.
    std::vector<Point> turf = {{176, 96}, {200, 84}, {240, 78}, {320, 74},
                               {320, 88}, {260, 90}, {210, 94}, {180, 100}};
    img.FillPolygon(turf, [&](int x, int y) { return grass.Dither(0.8 - (y - 74) / 30.0, x, y); });
    img.FillPolygon({{226, 84}, {236, 82}, {300, 88}, {290, 90}}, path);
    for (int i = 0; i < 16; ++i) {
        const int gx = 190 + (i * 41) % 125;
        const int gy = 86 + (i * 7) % 6 - (gx - 190) / 14;
        img.FillEllipse(gx, gy, 5, 3, grass.At(0.2));
        for (int k = 0; k < 6; ++k)
            img.Set(gx - 3 + (k * 5) % 7, gy - 2 + k % 3, gorse.At(0.4 + 0.1 * k));
    }
    // The keeper's cottage and the tower.
    img.FillRect(280, 72, 30, 16,
                 [&](int x, int y) { return towerWhite.Dither(0.9 - 0.02 * (x - 280), x, y); });
    img.FillPolygon({{277, 73}, {295, 62}, {313, 73}},
                    [&](int x, int y) { return slate.Dither(0.6 - 0.03 * (x - 295) / 2.0, x, y); });
    img.FillRect(303, 60, 4, 8, slate.At(0.3));
    img.FillRect(285, 78, 5, 5, glass);
    img.FillRect(298, 78, 5, 5, glass);
    Lighthouse(img, 254, 82, 64, towerWhite, towerRed, dark, glass);
    // Rocks off the point and the coal ship on them, heeled over, foam about her.
    for (int i = 0; i < 7; ++i) {
        const int rx = 96 + i * 14, ry = 162 + (i % 3) * 4;
        img.FillEllipse(rx, ry, 9, 5, [&](int x, int y) {
            return rock.Dither(0.8 - 0.08 * (x - rx) - 0.05 * (y - ry), x, y);
        });
    }
    img.FillPolygon({{70, 150}, {136, 138}, {140, 150}, {80, 164}},
                    [&](int x, int) { return x < 100 ? hull : hullLight; });
    img.FillPolygon({{86, 148}, {118, 141}, {120, 146}, {88, 152}}, dark);
    img.ThickLine(98, 145, 90, 104, 2, dark);
    img.ThickLine(120, 140, 118, 110, 2, dark);
    img.Line(90, 104, 118, 110, dark);
    img.Line(90, 112, 70, 150, dark);
    img.FillRect(104, 130, 6, 10, dark); // the funnel
    for (int i = 0; i < 18; ++i) {
        const int fx = 64 + (i * 23) % 92;
        const int fy = 158 + (i * 5) % 10;
        img.HLine(fx, fx + 4 + i % 5, fy, foam.At(0.3 + 0.04 * i));
    }
    // Gulls.
    for (const Point g : {Point{150, 44}, Point{168, 52}, Point{132, 58}}) {
        img.Line(g.x - 4, g.y - 2, g.x, g.y, white);
        img.Line(g.x, g.y, g.x + 4, g.y - 2, white);
    }
    NarrationBand(img, 176, band, bandEdge, ink,
                  "Merrow Point. The lamp has been dark since the night of the wreck.");
    // The one cursor: a ring with a dot, over the tower door.
    img.Ellipse(254, 77, 4, 4, white);
    img.Set(254, 77, white);
}

void PaintMerrowVicar(Image& img, Palette& pal) {
    const Ramp sky = pal.AddStops({{70, 120, 190}, {170, 200, 230}, {236, 230, 210}}, 16);
    const Ramp stone = pal.AddStops({{60, 56, 50}, {130, 122, 106}, {200, 190, 166}}, 24);
    const Ramp grass = pal.AddStops({{24, 60, 20}, {70, 120, 40}, {140, 170, 70}}, 16);
    const Ramp yew = pal.AddStops({{6, 22, 10}, {30, 64, 30}, {70, 110, 50}}, 12);
    const Ramp skin = pal.AddStops({{110, 60, 40}, {200, 140, 110}, {250, 210, 180}}, 12);
    const Ramp cassock = pal.AddRamp({10, 10, 16}, {70, 70, 84}, 10);
    const Ramp dress = pal.AddRamp({30, 60, 110}, {120, 160, 220}, 10);
    const Ramp parchment = pal.AddRamp({150, 120, 80}, {246, 232, 196}, 8);
    const uint8_t red = pal.Add({170, 30, 40});
    const uint8_t blue = pal.Add({40, 60, 170});
    const uint8_t gold = pal.Add({230, 190, 60});
    const uint8_t lead = pal.Add({30, 30, 34});
    const uint8_t white = pal.Add({250, 250, 250});
    const uint8_t outline = pal.Add({20, 14, 10});
    const uint8_t hairGrey = pal.Add({180, 180, 176});
    const uint8_t hairBrown = pal.Add({110, 60, 24});
    const uint8_t ink = pal.Add({60, 30, 14});
    const uint8_t highlight = pal.Add({140, 30, 20});
    const uint8_t shadowText = pal.Add({10, 10, 20});

    img.Gradient(0, 0, 320, 84, sky, 0.0, 1.0);
    // Fields rolling away to the sea behind the churchyard wall.
    for (int y = 84; y < 112; ++y)
        for (int x = 0; x < 150; ++x) {
            const int ridge = 84 + static_cast<int>(4 * std::sin(x * 0.05) + 3);
            if (y >= ridge)
                img.Set(x, y, grass.Dither(0.75 - (y - 84) / 80.0 + 0.1 * ((x / 30 + y / 8) % 2), x, y));
            else
                img.Set(x, y, sky.Dither(1.0, x, y));
        }
    img.FillRect(0, 104, 150, 8,
                 [&](int x, int y) { return ((x / 6 + y / 3) % 2 == 0) ? stone.At(0.55) : stone.At(0.7); });
    // The church's west wall, stone in courses, with a pointed window of stained glass.
    img.FillRect(150, 0, 170, 134, [&](int x, int y) {
        const int course = y / 9;
        const int off = (course % 2) * 11;
        const bool joint = y % 9 == 0 || (x + off) % 22 == 0;
        const double t = 0.6 + 0.12 * (((x + off) / 22 + course * 3) % 4) / 3.0 - (x - 150) / 700.0;
        return joint ? stone.At(0.25) : stone.Dither(t, x, y);
    });
    std::vector<Point> arch = {{210, 100}, {210, 40}, {220, 22}, {235, 14}, {250, 22}, {260, 40}, {260, 100}};
    std::vector<Point> archFrame = {{205, 104}, {205, 38}, {216, 18}, {235, 8},
                                    {254, 18},  {265, 38}, {265, 104}};
    img.FillPolygon(archFrame, stone.At(0.9));
    img.FillPolygon(arch, [&](int x, int y) {
        if ((x - 210) % 12 == 0 || (y - 14) % 14 == 0 || x == 235) return lead;
        const int cell = ((x - 210) / 12 + (y - 14) / 14) % 4;
        return cell == 0 ? red : cell == 1 ? blue : cell == 2 ? gold : grass.At(0.8);
    });
    // The yew, dark against the sky.
    img.FillRect(84, 80, 10, 40, outline);
    img.FillRect(86, 80, 4, 40, stone.At(0.15));
    Rng rng(1893);
    for (int i = 0; i < 22; ++i) {
        const int ex = 50 + rng.Range(0, 80),
                  ey = 14 + rng.Range(0, 70) * (i < 11 ? 1 : 0) + (i >= 11 ? rng.Range(10, 60) : 0);
        const int rx = rng.Range(10, 18), ry = rng.Range(8, 13);
        img.FillEllipse(ex, ey, rx, ry, [&](int x, int y) {
            return yew.Dither(0.75 -
                                  0.5 * ((x - ex + rx * 0.4) * (x - ex + rx * 0.4) / double(rx * rx) +
                                         (y - ey + ry * 0.5) * (y - ey + ry * 0.5) / double(ry * ry)) -
                                  (y - 10) / 220.0,
                              x, y);
        });
    }
    // The churchyard grass and its stones.
    img.FillRect(0, 112, 320, 48, [&](int x, int y) {
        return grass.Dither(0.45 + (y - 112) / 90.0 + 0.1 * std::sin(x * 1.3 + y), x, y);
    });
    img.FillPolygon({{100, 160}, {112, 112}, {128, 112}, {150, 160}},
                    [&](int x, int y) { return stone.Dither(0.75 + 0.05 * std::sin(x + y * 0.5), x, y); });
    auto gravestone = [&](int x, int y, int w, int h) {
        img.FillRect(x - 1, y + w / 2 - 1, w + 2, h - w / 2 + 1, outline);
        img.FillEllipse(x + w / 2, y + w / 2, w / 2 + 1, w / 2 + 1, outline);
        img.FillEllipse(x + w / 2, y + w / 2, w / 2, w / 2,
                        [&](int px, int py) { return stone.Dither(0.85 - 0.04 * (px - x), px, py); });
        img.FillRect(x, y + w / 2, w, h - w / 2,
                     [&](int px, int py) { return stone.Dither(0.85 - 0.04 * (px - x), px, py); });
        img.HLine(x + 2, x + w - 3, y + w / 2 + 3, stone.At(0.35));
        img.HLine(x + 3, x + w - 4, y + w / 2 + 6, stone.At(0.35));
    };
    gravestone(20, 96, 14, 24);
    gravestone(130, 100, 12, 20);
    gravestone(280, 104, 16, 26);
    // Amos Carrow's new stone, with fresh flowers.
    gravestone(170, 92, 18, 34);
    img.FillRect(166, 126, 26, 4, outline);
    for (int i = 0; i < 5; ++i)
        img.FillEllipse(170 + i * 4, 124, 1, 1, i % 2 ? red : gold);

    // Reverend Hale in his cassock, book in hand.
    const int vx = 236, vy = 134;
    std::vector<Point> robe = {{vx - 10, vy - 62}, {vx + 10, vy - 62}, {vx + 18, vy}, {vx - 18, vy}};
    img.FillPolygon({{vx - 11, vy - 63}, {vx + 11, vy - 63}, {vx + 19, vy + 1}, {vx - 19, vy + 1}}, outline);
    img.FillPolygon(robe, [&](int x, int y) {
        return cassock.Dither(0.7 - 0.05 * (x - vx + 10) + 0.1 * std::sin(x * 0.8), x, y);
    });
    img.FillRect(vx - 3, vy - 63, 7, 3, white); // the collar
    img.FillEllipse(vx, vy - 71, 7, 9, outline);
    img.FillEllipse(vx, vy - 71, 6, 8, [&](int x, int y) {
        return skin.Dither(0.9 - 0.06 * (x - vx + 4) - 0.02 * (y - vy + 71), x, y);
    });
    img.FillEllipse(vx, vy - 78, 6, 3, hairGrey);
    img.Set(vx - 3, vy - 72, outline);
    img.Set(vx + 2, vy - 72, outline);
    img.HLine(vx - 2, vx + 1, vy - 67, skin.At(0.3));
    img.FillRect(vx - 16, vy - 44, 10, 8, outline); // the book
    img.FillRect(vx - 15, vy - 43, 8, 6, red);
    img.FillEllipse(vx - 8, vy - 40, 3, 2, skin.At(0.8));
    // Edith, seen from behind on the path, in her summer dress.
    const int ex = 120, ey = 150;
    std::vector<Point> skirt = {{ex - 7, ey - 34}, {ex + 7, ey - 34}, {ex + 14, ey - 6}, {ex - 14, ey - 6}};
    img.FillPolygon({{ex - 8, ey - 35}, {ex + 8, ey - 35}, {ex + 15, ey - 5}, {ex - 15, ey - 5}}, outline);
    img.FillPolygon(skirt, [&](int x, int y) {
        return dress.Dither(0.8 - 0.05 * (x - ex + 7) + 0.1 * ((x / 3) % 2), x, y);
    });
    img.FillRect(ex - 6, ey - 50, 12, 17, outline);
    img.FillRect(ex - 5, ey - 49, 10, 15,
                 [&](int x, int y) { return dress.Dither(0.7 - 0.06 * (x - ex + 5), x, y); });
    img.FillEllipse(ex, ey - 57, 6, 7, outline);
    img.FillEllipse(ex, ey - 57, 5, 6, hairBrown);
    img.FillRect(ex - 4, ey - 5, 3, 6, skin.At(0.6));
    img.FillRect(ex + 2, ey - 5, 3, 6, skin.At(0.5));
    // Her words and his, over the scene.
    DrawShadowText(img, 150, 140, "\"Forty years he kept that", white, shadowText);
    DrawShadowText(img, 150, 149, " light, Miss Carrow.\"", white, shadowText);

    // The topic list: what Edith may ask about so far.
    Panel(img, 0, 160, 320, 40, {parchment.At(0.85), parchment.At(1.0), parchment.At(0.2)}, false, 2);
    DrawText(img, 6, 164, "Ask Reverend Hale about:", ink);
    const char* topics[] = {"Uncle Amos",           "The night of the wreck", "Amos's debts",
                            "The Lighthouse Board", "The tide table",         "Goodbye"};
    for (int i = 0; i < 6; ++i) {
        const int tx = 12 + (i % 2) * 150;
        const int ty = 174 + (i / 2) * 8;
        DrawText(img, tx, ty, topics[i], i == 2 ? highlight : ink);
    }
    Pointer(img, 104, 183, white, outline);
}

void PaintFennickCorridor(Image& img, Palette& pal) {
    const Ramp plaster = pal.AddStops({{30, 24, 12}, {120, 100, 60}, {220, 200, 140}, {255, 240, 190}}, 28);
    const Ramp tiles = pal.AddStops({{6, 24, 16}, {30, 90, 60}, {90, 170, 120}, {200, 240, 200}}, 28);
    const Ramp floorA = pal.AddStops({{10, 8, 6}, {70, 56, 40}, {150, 130, 100}}, 16);
    const Ramp floorB = pal.AddStops({{20, 18, 14}, {130, 120, 100}, {230, 220, 190}}, 16);
    const Ramp tin = pal.AddStops({{30, 32, 36}, {120, 124, 130}, {220, 224, 230}, {255, 255, 255}}, 16);
    const Ramp walnut = pal.AddRamp({40, 20, 10}, {150, 90, 50}, 10);
    const Ramp brass = pal.AddStops({{60, 40, 10}, {180, 140, 50}, {255, 230, 140}}, 10);
    const Ramp flame = pal.AddRamp({200, 120, 30}, {255, 255, 200}, 6);
    const Ramp wood = pal.AddRamp({40, 22, 12}, {110, 70, 40}, 8);
    const Ramp ui = pal.AddStops({{20, 16, 10}, {80, 60, 36}, {170, 140, 90}}, 10);
    const uint8_t outline = pal.Add({12, 10, 8});
    const uint8_t white = pal.Add({250, 246, 230});
    const uint8_t verbLit = pal.Add({255, 220, 90});
    const uint8_t verb = pal.Add({170, 190, 150});
    const uint8_t red = pal.Add({150, 30, 30});
    const uint8_t eye = pal.Add({120, 220, 255});

    // One-point perspective: the corridor's far end around (160, 58).
    const int vw = 320, vh = 136;
    const double fx = 160, fy = 58;
    const int backL = 128, backR = 192, backT = 36, backB = 84;
    const Point lamps[] = {{72, 40}, {248, 40}, {138, 46}, {182, 46}};
    auto light = [&](int x, int y) {
        double l = 0.0;
        for (const Point p : lamps) {
            const double d = std::hypot(x - p.x, (y - p.y) * 1.3);
            l += std::max(0.0, 1.0 - d / 70.0) * 0.55;
        }
        return l;
    };
    for (int y = 0; y < vh; ++y)
        for (int x = 0; x < vw; ++x) {
            // Which surface: far wall, ceiling, floor, or a side wall.
            const bool inBack = x >= backL && x < backR && y >= backT && y < backB;
            const double sx = (x - fx) / (backR - fx); // 1 at the back wall's edge
            const double sy = (y - fy) / (backB - fy);
            double depth;
            uint8_t c;
            if (inBack) {
                depth = 1.0;
                const bool tile = y > 64;
                c = tile ? tiles.Dither(0.3 + light(x, y) * 0.5, x, y)
                         : plaster.Dither(0.35 + light(x, y) * 0.5, x, y);
            } else if (std::abs(sy) * 1.0 >
                           std::abs(sx) * (backR - fx) / (backB - fy) * (backB - fy) / (backR - fx) &&
                       std::abs(sy) >= std::abs(sx)) {
                depth = 1.0 / std::max(std::abs(sy), 1.0);
                if (y < fy) {
                    c = plaster.Dither(0.08 + 0.2 * (1.0 - depth) * 0.3 + light(x, y) * 0.3, x, y);
                } else {
                    // Chequered floor tiles in perspective.
                    const double z = 1.0 / sy;
                    const double u = (x - fx) * z / 9.0;
                    const bool black =
                        (static_cast<int>(std::floor(u)) + static_cast<int>(std::floor(z * 10.0))) % 2 == 0;
                    const double t = 0.3 + 0.5 * (1.0 - z / 1.0 * 0.9) + light(x, y) * 0.4;
                    c = black ? floorA.Dither(t, x, y) : floorB.Dither(t, x, y);
                }
            } else {
                // Side walls: plaster above the dado, glazed green tiles below it.
                depth = 1.0 / std::max(std::abs(sx), 1.0);
                const double z = 1.0 / std::abs(sx);
                const double h = (y - fy) * z / (backB - fy); // -? .. 1 at the floor line
                const bool tiled = h > 0.25;
                const double base = 0.15 + 0.25 * std::min(1.0, std::abs(sx) * 0.4) + light(x, y);
                if (tiled) {
                    const double along = z * 6.0;
                    const bool joint = std::abs(along - std::round(along)) < 0.04 * z ||
                                       std::abs(h * 8.0 - std::round(h * 8.0)) < 0.08;
                    c = joint ? tiles.At(0.1) : tiles.Dither(base + 0.08 * std::sin(along * 3.0), x, y);
                } else {
                    c = std::abs(h - 0.25) < 0.03 ? walnut.At(0.6) : plaster.Dither(base, x, y);
                }
            }
            (void)depth;
            img.Set(x, y, c);
        }
    // The far door, shut, with a barred grille.
    img.FillRect(150, 48, 20, 36, wood.At(0.4));
    img.FrameRect(150, 48, 20, 36, outline);
    for (int i = 0; i < 4; ++i)
        img.VLine(154 + i * 4, 52, 60, outline);
    // Side doors in the walls.
    img.FillPolygon({{20, 24}, {52, 36}, {52, 104}, {20, 122}}, wood.At(0.3));
    img.FillPolygon({{24, 30}, {48, 40}, {48, 100}, {24, 114}}, wood.At(0.5));
    img.FillEllipse(44, 72, 2, 2, brass.At(0.8));
    DrawText(img, 28, 52, "12", brass.At(1.0));
    // The gas lamps: brackets and flames.
    for (const Point p : lamps) {
        const bool near = p.y < 44;
        const int s = near ? 2 : 1;
        img.Line(p.x, p.y + 6 * s, p.x + (p.x < 160 ? -4 : 4) * s, p.y + 10 * s, brass.At(0.4));
        img.FillRect(p.x - 2 * s, p.y + 2 * s, 4 * s + 1, 4 * s, brass.At(0.6));
        img.FillEllipse(p.x, p.y, 2 * s, 3 * s, flame.At(0.3));
        img.FillEllipse(p.x, p.y + s, s, 2 * s, flame.At(1.0));
    }
    FennickAutomaton(img, 200, 124, tin, brass, walnut, outline, eye, white, floorA.At(0.05));

    // The interface: sentence line, three portraits, six verbs, the inventory.
    img.FillRect(0, vh, 320, 200 - vh, ui.At(0.1));
    img.HLine(0, 319, vh, ui.At(0.9));
    DrawCentredText(img, 160, vh + 3, "Use punched card on automaton", white);
    DrawText(img, 6, vh + 52, "Ambrose", verbLit);
    const Ramp sepia = pal.AddStops({{70, 44, 22}, {170, 130, 84}, {246, 228, 188}}, 6);
    const uint8_t ink = pal.Add({34, 20, 12});
    const FennickSitter madmen[] = {{0, red}, {1, red}, {2, red}};
    for (int i = 0; i < 3; ++i) {
        const int px = 4 + i * 34, py = vh + 14;
        Panel(img, px, py, 30, 34, {ui.At(0.3), ui.At(0.8), ui.At(0.0)}, i != 0);
        FennickPortrait(img, px + 1, py + 1, 28, 32, madmen[i], sepia, tiles, brass, ink);
        if (i == 0) img.FrameRect(px - 1, py - 1, 32, 36, verbLit);
    }
    const char* verbs[] = {"Look at", "Pick up", "Use", "Talk to", "Give", "Wind up"};
    for (int i = 0; i < 6; ++i) {
        const int x = 110 + (i % 2) * 54;
        const int y = vh + 16 + (i / 2) * 12;
        DrawText(img, x, y, verbs[i], i == 2 ? verbLit : verb);
    }
    for (int i = 0; i < 8; ++i) {
        const int sx = 220 + (i % 4) * 24, sy = vh + 14 + (i / 4) * 24;
        Panel(img, sx, sy, 22, 22, {ui.At(0.15), ui.At(0.0), ui.At(0.7)});
    }
    img.FillRect(224, vh + 18, 14, 10, white); // a punched card
    for (int i = 0; i < 6; ++i)
        img.Set(226 + (i * 5) % 11, vh + 20 + (i * 3) % 6, outline);
    img.Line(250, vh + 30, 262, vh + 18, tin.At(0.9)); // the hairpin
    img.Line(252, vh + 30, 262, vh + 20, tin.At(0.9));
    img.FillEllipse(280, vh + 26, 5, 5, brass.At(0.6)); // the oil can
    img.Line(284, vh + 22, 290, vh + 16, brass.At(0.8));
    img.FillRect(297, vh + 20, 12, 10, red); // the admission form's red seal on a ledger
    img.FillRect(226, vh + 42, 12, 8, wood.At(0.6));
    Pointer(img, 210, 66, white, outline);
}

void PaintFennickTitle(Image& img, Palette& pal) {
    // Four inks of an engraving: black, umber, sepia, paper.
    pal.Add({110, 70, 36});
    pal.Add({186, 146, 96});
    pal.Add({244, 226, 186});
    const Ramp tone{0, 4};
    const uint8_t paper = 3, sepia = 2, umber = 1, black = 0;
    const double cx = 160, cy = 92;
    // The sky: a light wash darkening to the top, engraved in lines.
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) {
            double t = 0.55 + 0.45 * y / 200.0;
            const double r = std::hypot(x - cx, y - cy);
            if (r < 86) t = 0.95; // the halo behind the gear
            img.Set(x, y, (y % 2 == 0) ? tone.Dither(t, x, y) : tone.Dither(std::min(1.0, t + 0.2), x, y));
        }
    // A great clock wheel behind the building.
    std::vector<Point> wheel;
    for (int i = 0; i < 96; ++i) {
        const double a = 2 * kPi * i / 96;
        const double r = (i % 4 == 1 || i % 4 == 2) ? 78 : 70;
        wheel.push_back({static_cast<int>(std::lround(cx + r * std::cos(a))),
                         static_cast<int>(std::lround(cy + r * std::sin(a)))});
    }
    img.FillPolygon(wheel, [&](int x, int y) {
        const double r = std::hypot(x - cx, y - cy);
        const double a = std::atan2(y - cy, x - cx);
        const bool spoke = std::abs(std::sin(3.0 * a)) < 0.12;
        if (r > 62 || r < 14 || spoke) return tone.Dither(0.45 - 0.25 * (x - cx + y - cy) / 160.0, x, y);
        return tone.Dither(0.85, x, y);
    });
    img.Ellipse(static_cast<int>(cx), static_cast<int>(cy), 62, 62, black);
    // The asylum: a symmetrical front with a clock tower.
    const int by = 150;
    img.FillRect(50, by - 40, 220, 40, [&](int x, int y) {
        const bool course = y % 5 == 0;
        return course ? umber : tone.Dither(0.55 - 0.2 * (x - 50) / 220.0, x, y);
    });
    img.FillRect(140, by - 86, 40, 86,
                 [&](int x, int y) { return (y % 5 == 0) ? umber : tone.Dither(0.5, x, y); });
    img.FillPolygon({{136, by - 86}, {160, by - 108}, {184, by - 86}}, umber);
    img.FillPolygon({{46, by - 40}, {160, by - 58}, {274, by - 40}}, umber);
    img.FillEllipse(160, by - 70, 11, 11, paper);
    img.Ellipse(160, by - 70, 11, 11, black);
    img.Line(160, by - 70, 160, by - 78, black);
    img.Line(160, by - 70, 166, by - 67, black);
    for (int i = 0; i < 8; ++i) { // barred windows
        const int wx = 60 + i * 26 + (i >= 4 ? 24 : 0) - (i >= 4 ? 24 : 0);
        if (wx > 126 && wx < 184) continue;
        img.FillRect(wx, by - 32, 10, 16, black);
        for (int k = 0; k < 3; ++k)
            img.VLine(wx + 2 + k * 3, by - 32, by - 17, sepia);
    }
    img.FillRect(152, by - 28, 16, 28, black); // the door
    img.FillRect(0, by, 320, 50, [&](int x, int y) {
        return (y % 3 == 0) ? umber : tone.Dither(0.4 - (y - by) / 200.0, x, y);
    });
    // The title, in paper with a black edge.
    auto outlined = [&](int y, std::string_view text, int scale) {
        const int x = 160 - (TextWidth(text, scale) - scale) / 2;
        for (int oy = -1; oy <= 1; ++oy)
            for (int ox = -1; ox <= 1; ++ox)
                DrawText(img, x + ox * scale / 2 + ox, y + oy * scale / 2 + oy, text, black, scale);
        DrawText(img, x, y, text, paper, scale);
    };
    outlined(8, "DR. FENNICK'S", 2);
    outlined(160, "CLOCKWORK", 3);
    outlined(184, "ASYLUM", 2);
    DrawText(img, 4, 2, "(C)1993", paper);
    DrawText(img, 256, 2, "BEDLAM ROW", paper);
}

void PaintLatticeGirders(Image& img, Palette& pal) {
    const Ramp fog =
        pal.AddStops({{8, 10, 14}, {34, 40, 48}, {80, 88, 96}, {140, 146, 150}, {190, 192, 188}}, 64);
    const Ramp rust = pal.AddStops({{20, 12, 8}, {70, 36, 20}, {140, 76, 40}, {210, 140, 90}}, 40);
    const Ramp wet = pal.AddRamp({110, 130, 150}, {230, 240, 250}, 12);
    const Ramp lamp = pal.AddStops({{120, 70, 20}, {255, 180, 60}, {255, 250, 200}}, 12);
    const uint8_t white = pal.Add({250, 250, 250});
    const uint8_t outline = pal.Add({4, 4, 6});

    // The fog: brighter towards the vanishing point, where the day comes through the smoke.
    const double vx = 176, vy = 84;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) {
            const double d = std::hypot((x - vx) / 1.6, y - vy);
            img.Set(x, y, fog.Dither(0.85 - d / 260.0 - (y > vy ? (y - vy) / 500.0 : 0.0), x, y));
        }
    // Distant towers of Caddock, lattices in the fog, with lit windows.
    for (int i = 0; i < 9; ++i) {
        const int tx = 10 + i * 38 + (i % 3) * 7;
        const int w = 10 + (i * 5) % 12;
        const int top = 30 + (i * 13) % 36;
        const double t = 0.55 + 0.05 * (i % 3);
        for (int y = top; y < 130; ++y)
            for (int x = tx; x < tx + w; ++x) {
                const bool lattice =
                    (x - tx + y) % 8 == 0 || (tx + w - x + y) % 8 == 0 || x == tx || x == tx + w - 1;
                if (lattice) img.Set(x, y, fog.Dither(t - 0.1, x, y));
            }
        for (int k = 0; k < 4; ++k)
            img.Set(tx + 2 + (k * 3) % (w - 3), top + 10 + k * 14, lamp.At(0.5));
    }
    // Project a point of the girder walkway: u across (-1 left rail .. 1 right rail), v up, z along.
    auto project = [&](double u, double v, double z) {
        const double s = 1.0 / z;
        return Point{static_cast<int>(std::lround(vx + u * 150 * s)),
                     static_cast<int>(std::lround(vy + (1.0 - v) * 110 * s))};
    };
    auto ironShade = [&](double z, double lit) {
        return std::clamp(0.15 + lit * 0.5 + (z - 1.0) * 0.05, 0.0, 1.0);
    };
    // The deck: riveted plates receding.
    for (int y = static_cast<int>(vy) + 2; y < 200; ++y)
        for (int x = 0; x < 320; ++x) {
            const double z = 110.0 / (y - vy);
            const double u = (x - vx) * z / 150.0;
            if (std::abs(u) > 0.72) continue;
            const double along = z * 2.0;
            const bool seam = std::abs(along - std::round(along)) < 0.02 * z;
            const bool rivet =
                std::abs(std::abs(u) - 0.62) < 0.02 && std::abs(along * 4 - std::round(along * 4)) < 0.2;
            // Wet sheen: a streak of reflected sky down the middle.
            const double sheen = std::max(0.0, 1.0 - std::abs(u + 0.1) * 4.0) * 0.5;
            double t = 0.35 + sheen - (z - 1) * 0.02;
            if (seam) t = 0.1;
            if (rivet) t = 0.7;
            img.Set(x, y, z > 8 ? fog.Dither(0.45 + (z - 8) * 0.02, x, y) : rust.Dither(t, x, y));
        }
    // The trusses either side: top and bottom chords with diagonal bracing, near dark, far foggy.
    for (const double side : {-1.0, 1.0}) {
        for (int k = 12; k >= 0; --k) {
            const double z0 = 0.6 + k * 0.7, z1 = z0 + 0.7;
            const double shade = ironShade(z0, 0.3);
            const Ramp& ramp = z0 > 5 ? fog : rust;
            const double t = z0 > 5 ? 0.25 + z0 * 0.03 : shade;
            const int width = std::max(1, static_cast<int>(8 / z0));
            const Point a = project(side * 0.8, 0.0, z0), b = project(side * 0.8, 0.0, z1);
            const Point c = project(side * 0.8, 1.1, z0), d = project(side * 0.8, 1.1, z1);
            img.ThickLine(a.x, a.y, b.x, b.y, width + 1, ramp.At(t));
            img.ThickLine(c.x, c.y, d.x, d.y, width + 1, ramp.At(t));
            img.ThickLine(a.x, a.y, d.x, d.y, width, ramp.At(t * 0.9));
            img.ThickLine(c.x, c.y, b.x, b.y, width, ramp.At(t * 0.9));
            img.ThickLine(a.x, a.y, c.x, c.y, width + 1, ramp.At(t));
            // Highlights of the wet edge and a row of rivets on the near members.
            if (z0 < 5) {
                img.Line(c.x, c.y - width / 2, d.x, d.y - width / 2, wet.At(0.6 - z0 * 0.1));
                const int rivets = 6;
                for (int r = 0; r < rivets; ++r) {
                    const int rx = a.x + (c.x - a.x) * r / rivets;
                    const int ry = a.y + (c.y - a.y) * r / rivets;
                    img.Set(rx + (side < 0 ? 1 : -1), ry, rust.At(0.9));
                }
            }
        }
    }
    // Overhead cross-beams.
    for (int k = 0; k < 6; ++k) {
        const double z = 0.9 + k * 1.4;
        const Point l = project(-0.8, 1.1, z), r = project(0.8, 1.1, z);
        const int width = std::max(1, static_cast<int>(10 / z));
        img.ThickLine(l.x, l.y, r.x, r.y, width, z > 5 ? fog.At(0.3 + z * 0.03) : rust.At(ironShade(z, 0.2)));
    }
    // A tram crossing on the next girder out, windows lit.
    {
        const int tx = 232, ty = 92;
        img.FillRect(tx, ty, 54, 18, fog.At(0.22));
        img.FillRect(tx + 2, ty - 3, 50, 3, fog.At(0.3));
        for (int i = 0; i < 6; ++i)
            img.FillRect(tx + 4 + i * 8, ty + 4, 5, 6, lamp.At(0.6 + 0.05 * (i % 3)));
        img.Line(tx + 27, ty - 3, tx + 32, ty - 14, fog.At(0.2));
        img.HLine(200, 319, ty + 19, fog.At(0.2));
        img.HLine(200, 319, ty - 15, fog.At(0.25));
    }
    // The renderer's grain: its colour reduction dithers by noise, not by a pattern, so every
    // surface of fog and iron crawls with speckle a shade or two either side of its tone.
    {
        Rng grain(4127);
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 320; ++x) {
                const uint8_t p = img.At(x, y);
                for (const Ramp* r : {&fog, &rust}) {
                    if (p < r->base || p >= r->base + r->count) continue;
                    const double n = grain.Unit() + grain.Unit() - 1.0; // -1..1, peaked at 0
                    const int step = static_cast<int>(std::lround(n * (r == &fog ? 4.0 : 3.0)));
                    img.Set(x, y,
                            static_cast<uint8_t>(std::clamp(p + step, r->base, r->base + r->count - 1)));
                }
            }
    }
    // Rain in fine slanting streaks.
    Rng rng(1310);
    for (int i = 0; i < 260; ++i) {
        const int x = rng.Range(0, 319), y = rng.Range(0, 199);
        const int len = rng.Range(3, 7);
        img.Line(x, y, x - len / 3, y + len, wet.At(0.2 + 0.4 * rng.Unit()));
    }
    // The glide cursor: an arrow pointing up the girder.
    const int cx = 176, cy = 140;
    img.FillPolygon({{cx, cy - 10},
                     {cx + 8, cy},
                     {cx + 3, cy},
                     {cx + 3, cy + 8},
                     {cx - 3, cy + 8},
                     {cx - 3, cy},
                     {cx - 8, cy}},
                    outline);
    img.FillPolygon({{cx, cy - 8},
                     {cx + 6, cy - 1},
                     {cx + 2, cy - 1},
                     {cx + 2, cy + 7},
                     {cx - 2, cy + 7},
                     {cx - 2, cy - 1},
                     {cx - 6, cy - 1}},
                    white);
}

void PaintLatticeWinch(Image& img, Palette& pal) {
    const Ramp rust =
        pal.AddStops({{16, 10, 8}, {70, 36, 20}, {140, 76, 40}, {200, 130, 80}, {240, 200, 160}}, 56);
    const Ramp steel = pal.AddStops({{10, 12, 16}, {60, 66, 74}, {140, 146, 150}, {230, 234, 236}}, 40);
    const Ramp brass = pal.AddStops({{50, 30, 8}, {150, 110, 40}, {230, 200, 110}, {255, 250, 210}}, 24);
    const Ramp dial = pal.AddRamp({180, 170, 140}, {250, 244, 220}, 10);
    const Ramp leather = pal.AddStops({{20, 12, 6}, {90, 56, 30}, {170, 120, 70}}, 20);
    const Ramp cable = pal.AddRamp({20, 20, 22}, {130, 130, 126}, 8);
    const uint8_t outline = pal.Add({6, 4, 4});
    const uint8_t ink = pal.Add({20, 16, 14});
    const uint8_t red = pal.Add({190, 30, 20});
    const uint8_t redLight = pal.Add({230, 90, 70});

    // A riveted wall plate, streaked with rust and rain.
    img.FillRect(0, 0, 320, 200, [&](int x, int y) {
        const int plateX = x / 80, plateY = y / 64;
        const int u = x % 80, v = y % 64;
        if (u == 0 || v == 0) return rust.At(0.05);
        const bool rivet = (u == 5 || u == 75) && v % 10 == 5;
        if (rivet) return rust.At(0.8);
        // Rust runs down from each plate's top edge.
        const double run = std::max(0.0, std::sin(x * 0.45) * std::sin(x * 0.17 + 1.3));
        const double streak = -0.14 * run * run * (1.0 - v / 64.0) + 0.03 * ((x * 7 + y * 3) % 5 == 0);
        const double t = 0.32 + 0.06 * ((plateX + plateY) % 2) - 0.15 * y / 200.0 + streak - 0.1 * x / 320.0;
        return rust.Dither(t, x, y);
    });
    // The winch drum with its cable wound on, lit from the upper left.
    const int dx = 60, dy = 96, dw = 120, dh = 60;
    for (int y = dy; y < dy + dh; ++y)
        for (int x = dx; x < dx + dw; ++x) {
            const double a = (y - dy) / static_cast<double>(dh) * kPi;
            const double shade = 0.15 + 0.8 * std::sin(a) * (a < 1.4 ? 1.0 : 0.85) - 0.05 * (x - dx) / dw;
            const bool groove = ((x - dx) + static_cast<int>(std::sin(a) * 2)) % 6 == 0;
            img.Set(x, y, cable.Dither(groove ? shade * 0.4 : shade, x, y));
        }
    img.FillRect(dx - 10, dy - 8, 10, dh + 16, [&](int x, int y) {
        return steel.Dither(0.7 - 0.04 * (x - dx + 10) - 0.003 * (y - dy), x, y);
    });
    img.FillRect(dx + dw, dy - 8, 10, dh + 16,
                 [&](int x, int y) { return steel.Dither(0.5 - 0.03 * (x - dx - dw), x, y); });
    img.FrameRect(dx - 10, dy - 8, dw + 20, dh + 16, outline);
    // The cable running up out of the picture.
    img.ThickLine(dx + 90, dy, dx + 104, 0, 5, outline);
    img.ThickLine(dx + 90, dy, dx + 104, 0, 3, cable.At(0.6));
    // The driving cog and the pinion beside it.
    Cog(img, 84, 52, 34, 18, 5, 9, steel, outline, outline, 0.1);
    Cog(img, 138, 34, 16, 10, 4, 5, brass, outline, outline, 0.3);
    // The crank and Ada's gloved hand on it.
    img.ThickLine(84, 52, 40, 150, 7, outline);
    img.ThickLine(84, 52, 40, 150, 5, steel.At(0.65));
    img.Line(82, 52, 38, 150, steel.At(0.95));
    const int hx = 36, hy = 156;
    img.FillEllipse(hx, hy, 20, 15, outline);
    img.FillEllipse(hx, hy, 19, 14, [&](int x, int y) {
        return leather.Dither(0.85 - 0.03 * (x - hx + 12) - 0.025 * (y - hy + 10), x, y);
    });
    for (int i = 0; i < 4; ++i) { // fingers wrapped round the handle
        const int fx = hx + 6 + i * 5, fy = hy - 12 + i * 3;
        img.FillEllipse(fx, fy, 4, 6, outline);
        img.FillEllipse(fx, fy, 3, 5, [&](int x, int y) {
            return leather.Dither(0.9 - 0.05 * (x - fx + 3) - 0.04 * (y - fy), x, y);
        });
    }
    img.FillRect(0, hy + 4, 26, 40, [&](int x, int y) {
        return leather.Dither(0.35 - 0.004 * x + 0.1 * std::sin(y * 0.5), x, y);
    }); // the cuff
    img.Line(hx - 12, hy + 2, hx + 8, hy - 6, leather.At(1.0));

    // The load gauge: a brass bezel, a cream face, the red zone and the needle in it.
    const int gx = 246, gy = 104, gr = 56;
    img.FillEllipse(gx + 4, gy + 5, gr + 4, gr + 4, rust.At(0.05));
    img.FillEllipse(gx, gy, gr + 3, gr + 3, outline);
    img.FillEllipse(gx, gy, gr + 2, gr + 2, [&](int x, int y) {
        return brass.Dither(0.85 - 0.5 * ((x - gx) + (y - gy)) / (2.0 * gr), x, y);
    });
    img.FillEllipse(gx, gy, gr - 6, gr - 6, [&](int x, int y) {
        return brass.Dither(0.4 + 0.5 * ((x - gx) + (y - gy)) / (2.0 * gr), x, y);
    });
    img.FillEllipse(gx, gy, gr - 9, gr - 9, [&](int x, int y) {
        return dial.Dither(0.95 - 0.3 * (std::hypot(x - gx + 10, y - gy + 10) / gr), x, y);
    });
    // Scale from 0 to 10 tons over 270 degrees, red from 8.
    const double start = 0.75 * kPi, sweep = 1.5 * kPi;
    for (int t = 0; t <= 50; ++t) {
        const double a = start + sweep * t / 50.0;
        const int r0 = t % 5 == 0 ? gr - 20 : gr - 15;
        const uint8_t c = t >= 40 ? red : ink;
        img.Line(gx + static_cast<int>(std::lround((gr - 11) * std::cos(a))),
                 gy + static_cast<int>(std::lround((gr - 11) * std::sin(a))),
                 gx + static_cast<int>(std::lround(r0 * std::cos(a))),
                 gy + static_cast<int>(std::lround(r0 * std::sin(a))), c);
        if (t % 10 == 0) {
            const std::string label = std::to_string(t / 5);
            const int lx = gx + static_cast<int>(std::lround((gr - 26) * std::cos(a))) - TextWidth(label) / 2;
            const int ly = gy + static_cast<int>(std::lround((gr - 26) * std::sin(a))) - 3;
            DrawText(img, lx, ly, label, t >= 40 ? red : ink);
        }
    }
    for (int t = 40; t <= 50; ++t) { // the red arc
        const double a = start + sweep * t / 50.0;
        for (int r = gr - 13; r <= gr - 11; ++r)
            img.Set(gx + static_cast<int>(std::lround(r * std::cos(a))),
                    gy + static_cast<int>(std::lround(r * std::sin(a))), redLight);
    }
    DrawCentredText(img, gx, gy + 30, "TONS", ink);
    const double needle = start + sweep * 0.87;
    img.ThickLine(gx, gy, gx + static_cast<int>((gr - 16) * std::cos(needle)),
                  gy + static_cast<int>((gr - 16) * std::sin(needle)), 2, outline);
    img.Line(gx, gy, gx - static_cast<int>(10 * std::cos(needle)),
             gy - static_cast<int>(10 * std::sin(needle)), outline);
    img.FillEllipse(gx, gy, 4, 4, brass.At(0.9));
    img.Set(gx - 1, gy - 1, brass.At(1.0));
    // A glint on the glass.
    img.Line(gx - 30, gy - 30, gx - 18, gy - 40, dial.At(1.0));
    img.Line(gx - 28, gy - 28, gx - 20, gy - 35, dial.At(1.0));
    // The maker's plate beneath.
    img.FillRect(206, 176, 80, 14, [&](int x, int y) {
        return brass.Dither(0.6 - 0.003 * (x - 206) + 0.1 * ((y - 176) < 2), x, y);
    });
    img.FrameRect(206, 176, 80, 14, outline);
    DrawCentredText(img, 246, 180, "GUILD No. 7", ink);
}

} // namespace shotgen
