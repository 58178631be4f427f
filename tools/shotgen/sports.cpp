// Driving and sports: Redline Rally (a gravel stage and a snow stage, behind the car, with the
// co-driver's pace note) and Fairway Legends Golf (the view from the tee, the hole from above).
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "font.h"
#include "kit.h"
#include "painters.h"

namespace shotgen {
namespace {

// The look of one rally stage.
struct StageLook {
    Ramp sky;
    Ramp hills;
    Ramp verge; // the ground beside the road, far (0) .. near (1)
    Ramp road;
    Ramp tree; // the flat cut-out trees
    Ramp car;
    uint8_t trunk;
    uint8_t outline;
    uint8_t glass;
    uint8_t lamp;
    uint8_t white;
    uint8_t yellow;
    uint8_t hud;
    uint8_t mud;
    bool snow;
};

// The moment of the race a shot catches: where the car sits on the road, how far it is slid
// round (the pixels of its flank that show; negative shows the right flank), the body's roll
// (the cabin's shift over the body), the brake lamps, and the speed and gear on the dials.
struct Moment {
    int carX;
    int slide;
    int roll;
    bool braking;
    const char* speed;
    const char* gear;
};

void Stage(Image& img, const StageLook& s, const Moment& m, double curve, const char* stage, const char* time,
           const char* note) {
    const int horizon = 84;
    img.Gradient(0, 0, 320, horizon, s.sky, 0.0, 1.0);
    for (int x = 0; x < 320; ++x) { // the hills along the horizon
        const int h = 10 + static_cast<int>(8 * std::sin(x * 0.02 + 1.0) + 5 * std::sin(x * 0.07));
        for (int y = horizon - h; y < horizon; ++y)
            img.Set(x, y, s.hills.Dither(0.3 + 0.5 * (y - horizon + h) / (h + 1.0), x, y));
    }
    // The road, row by row: each row's depth, the bend shifting its centre, the width shrinking.
    std::vector<int> centre(200), half(200);
    std::vector<double> depth(200);
    for (int y = horizon; y < 200; ++y) {
        const double z = 60.0 / (y - horizon + 1);
        depth[static_cast<size_t>(y)] = z;
        centre[static_cast<size_t>(y)] =
            160 + static_cast<int>(curve * z * z * 1.2) - static_cast<int>(curve * 4);
        half[static_cast<size_t>(y)] = static_cast<int>(150.0 / z);
    }
    for (int y = horizon; y < 200; ++y) {
        const double z = depth[static_cast<size_t>(y)];
        const int c = centre[static_cast<size_t>(y)], hw = half[static_cast<size_t>(y)];
        const bool band = static_cast<int>(std::floor(z * 1.5)) % 2 == 0;
        const double near = std::clamp(1.0 - z / 60.0, 0.0, 1.0);
        for (int x = 0; x < 320; ++x) {
            const int d = std::abs(x - c);
            uint8_t p;
            if (d < hw) {
                // Gravel or packed snow with two wheel tracks.
                const double u = (x - c) / static_cast<double>(hw);
                const bool track = std::abs(std::abs(u) - 0.45) < 0.12;
                const double t = (band ? 0.55 : 0.48) + (track ? (s.snow ? -0.25 : -0.15) : 0.0) + 0.2 * near;
                p = s.road.Dither(t, x, y);
            } else if (d < hw + hw / 8 + 1) {
                p = s.verge.Dither(s.snow ? 1.0 : 0.3 + 0.3 * near, x, y); // the bank
            } else {
                p = s.verge.Dither((band ? 0.5 : 0.42) + 0.3 * near + 0.06 * std::sin(x * 0.5 * near + z), x,
                                   y);
            }
            img.Set(x, y, p);
        }
    }
    // Flat cut-out trees along both sides, far to near.
    for (int k = 24; k >= 2; --k) {
        const double z = k * 2.2;
        const int y = horizon + static_cast<int>(60.0 / z) - 1;
        if (y >= 200) continue;
        const int c = centre[static_cast<size_t>(y)], hw = half[static_cast<size_t>(y)];
        for (const int side : {-1, 1}) {
            if ((k + (side > 0 ? 1 : 0)) % 3 == 0) continue;
            const int tx = c + side * (hw + hw / 3 + static_cast<int>(40.0 / z));
            const int th = static_cast<int>(340.0 / z);
            const int tw = th / 3;
            img.FillRect(tx - std::max(1, tw / 8), y - th / 5, std::max(2, tw / 4), th / 5 + 1, s.trunk);
            for (int i = 0; i < 3; ++i) { // three tiers of a fir
                const int ty = y - th / 5 - i * th / 4;
                const int w = tw * (3 - i) / 3 + 2;
                img.FillPolygon({{tx, ty - th / 3}, {tx + w, ty}, {tx - w, ty}}, [&](int x, int yy) {
                    return s.tree.Dither(
                        0.55 - 0.3 * (x - tx) / (w + 1.0) + (s.snow && yy < ty - th / 5 ? 0.6 : 0.0), x, yy);
                });
            }
        }
    }
    // The car from behind: a boxy hatchback with mud flaps and a roof spoiler, slid round by
    // m.slide (its flank shows beside the tail) and rolled by m.roll (the cabin leans out).
    const int cx = m.carX, cy = 190, r = m.roll;
    img.FillEllipse(cx + m.slide / 2, cy + 2, 46 + std::abs(m.slide) / 2, 5, s.road.At(0.1));
    if (m.slide != 0) {
        // The flank: a quad from the tail's side edge towards the bend, darker than the tail.
        const int edge = m.slide > 0 ? cx - 44 : cx + 44;
        const int far = edge - m.slide;
        std::vector<Point> flank = {{edge, cy - 2}, {edge, cy - 24}, {far, cy - 20}, {far, cy + 1}};
        img.FillPolygon(flank, s.outline);
        std::vector<Point> face = {{edge, cy - 3},
                                   {edge, cy - 23},
                                   {far + (m.slide > 0 ? 1 : -1), cy - 19},
                                   {far + (m.slide > 0 ? 1 : -1), cy}};
        img.FillPolygon(face, [&](int x, int y) { return s.car.Dither(0.35 + 0.01 * (y - cy + 23), x, y); });
        // The rear wheel's tyre on the flank, turned out of the slide.
        img.FillEllipse(edge - m.slide / 2, cy - 2, std::max(3, std::abs(m.slide) / 3), 6, s.outline);
    }
    img.FillRect(cx - 44, cy - 24, 88, 22, s.outline);
    img.FillRect(cx - 42, cy - 23, 84, 20, [&](int x, int y) {
        return s.car.Dither(0.8 - 0.3 * std::abs(x - cx) / 42.0 - 0.01 * (y - cy + 23), x, y);
    });
    std::vector<Point> cabin = {
        {cx - 34, cy - 24}, {cx + 34, cy - 24}, {cx + 26 + r, cy - 44}, {cx - 26 + r, cy - 44}};
    img.FillPolygon({{cx - 36, cy - 23}, {cx + 36, cy - 23}, {cx + 27 + r, cy - 46}, {cx - 27 + r, cy - 46}},
                    s.outline);
    img.FillPolygon(cabin,
                    [&](int x, int y) { return s.car.Dither(0.7 - 0.3 * std::abs(x - cx) / 34.0, x, y); });
    img.FillPolygon({{cx - 28, cy - 26}, {cx + 28, cy - 26}, {cx + 22 + r, cy - 41}, {cx - 22 + r, cy - 41}},
                    s.glass);
    img.FillRect(cx - 30 + r, cy - 49, 60, 4, s.outline); // spoiler
    img.FillRect(cx - 40, cy - 18, 14, 6, s.lamp);
    img.FillRect(cx + 26, cy - 18, 14, 6, s.lamp);
    if (m.braking) { // the lamps lit: a white-hot centre and a glow round them
        for (const int lx : {cx - 33, cx + 33}) {
            img.FillRect(lx - 4, cy - 16, 8, 2, s.white);
            for (int i = 0; i < 10; ++i)
                img.Set(lx - 9 + (i * 7) % 19, cy - 21 + (i * 3) % 10, s.lamp);
        }
    }
    img.FillRect(cx - 12, cy - 14, 24, 7, s.white); // number plate
    DrawText(img, cx - 9, cy - 14, "R 7", s.outline);
    img.FillRect(cx - 46, cy - 6, 12, 10, s.outline); // wheels and flaps
    img.FillRect(cx + 34, cy - 6, 12, 10, s.outline);
    img.FillRect(cx - 44, cy - 2, 8, 6, s.mud);
    img.FillRect(cx + 36, cy - 2, 8, 6, s.mud);
    if (m.slide == 0) {
        for (int i = 0; i < 12; ++i) // thrown gravel or spray
            img.Set(cx - 50 - (i * 7) % 30, cy - (i * 5) % 14, s.snow ? s.white : s.mud);
    } else {
        // A sideways slide throws a fan of spray off the outer wheels, away from the bend.
        Rng spray(1500 + m.slide);
        const int dir = m.slide > 0 ? 1 : -1;
        for (int i = 0; i < 160; ++i) {
            const double a = spray.Range(0, 1000) / 1000.0, d = spray.Range(4, 70);
            const int x = cx + dir * (44 + static_cast<int>(d * (0.6 + 0.4 * a)));
            const int y = cy + 2 - static_cast<int>(d * a * 0.7) - spray.Range(0, 3);
            if (y > 40 && y < 200 && x >= 0 && x < 320) img.Set(x, y, s.snow ? s.white : s.mud);
        }
    }

    // The stage readout and the pace note.
    img.FillRect(0, 0, 320, 12, s.hud);
    DrawText(img, 4, 2, stage, s.yellow);
    DrawText(img, 316 - TextWidth(time), 2, time, s.white);
    Panel(img, 92, 16, 136, 20, {s.hud, s.white, s.outline});
    DrawCentredText(img, 160, 22, note, s.yellow);
    // Speed and gear.
    DrawText(img, 4, 176, "KM/H", s.white);
    DrawText(img, 4, 186, m.speed, s.yellow, 1);
    DrawText(img, 292, 176, "GEAR", s.white);
    DrawText(img, 300, 186, m.gear, s.yellow);
}

} // namespace

void PaintRallyGravel(Image& img, Palette& pal) {
    StageLook s{};
    s.sky = pal.AddStops({{70, 110, 180}, {150, 180, 220}, {220, 230, 236}}, 24);
    s.hills = pal.AddStops({{40, 60, 50}, {90, 110, 100}, {150, 160, 160}}, 12);
    s.verge = pal.AddStops({{40, 70, 30}, {80, 120, 50}, {140, 160, 80}}, 24);
    s.road = pal.AddStops({{70, 60, 50}, {150, 130, 100}, {210, 190, 150}}, 24);
    s.tree = pal.AddStops({{10, 30, 16}, {30, 70, 36}, {70, 120, 60}}, 12);
    s.car = pal.AddStops({{80, 10, 10}, {200, 30, 30}, {255, 140, 120}}, 16);
    s.trunk = pal.Add({60, 40, 24});
    s.outline = pal.Add({10, 10, 12});
    s.glass = pal.Add({40, 60, 80});
    s.lamp = pal.Add({255, 60, 40});
    s.white = pal.Add({250, 250, 250});
    s.yellow = pal.Add({255, 220, 40});
    s.hud = pal.Add({20, 20, 30});
    s.mud = pal.Add({110, 80, 50});
    s.snow = false;
    Stage(img, s, {160, 0, 0, false, "112", "4"}, -1.4, "SS3 LINDMARK FOREST", "02:41.37", "3 LEFT TIGHTENS");
    DrawCentredText(img, 160, 40, "OVER CREST", s.white);
}

void PaintRallySnow(Image& img, Palette& pal) {
    StageLook s{};
    s.sky = pal.AddStops({{20, 24, 60}, {90, 80, 130}, {230, 150, 130}}, 16);
    s.hills = pal.AddStops({{60, 60, 90}, {140, 140, 170}, {200, 200, 220}}, 8);
    s.verge = pal.AddStops({{120, 130, 160}, {200, 210, 230}, {250, 250, 255}}, 16);
    s.road = pal.AddStops({{90, 96, 120}, {170, 176, 196}, {230, 234, 244}}, 16);
    s.tree = pal.AddStops({{10, 24, 24}, {30, 60, 56}, {200, 210, 220}}, 10);
    s.car = pal.AddStops({{10, 30, 80}, {40, 90, 200}, {170, 200, 255}}, 12);
    s.trunk = pal.Add({40, 30, 24});
    s.outline = pal.Add({8, 8, 14});
    s.glass = pal.Add({30, 40, 60});
    s.lamp = pal.Add({255, 60, 40});
    s.white = pal.Add({255, 255, 255});
    s.yellow = pal.Add({255, 220, 40});
    s.hud = pal.Add({16, 16, 30});
    s.mud = pal.Add({70, 70, 80});
    s.snow = true;
    // Late on the brakes into the hairpin: the car slid round to the left, its flank showing,
    // rolled onto its outer wheels, down to second.
    Stage(img, s, {128, 22, -5, true, "58", "2"}, 2.6, "SS2 VESTRA PASS", "04:12.80", "HAIRPIN RIGHT");
    DrawCentredText(img, 160, 40, "DON'T CUT", s.white);
    // Snow falling in the dusk.
    Rng rng(1402);
    for (int i = 0; i < 120; ++i)
        img.Set(rng.Range(0, 319), rng.Range(12, 170), s.white);
}

void PaintGolfTee(Image& img, Palette& pal) {
    const Ramp sky = pal.AddStops({{60, 110, 200}, {140, 180, 230}, {220, 230, 240}}, 24);
    const Ramp hills = pal.AddStops({{50, 80, 70}, {100, 130, 110}, {160, 180, 170}}, 12);
    const Ramp rough = pal.AddStops({{20, 60, 16}, {50, 110, 30}, {90, 150, 50}}, 20);
    const Ramp fairway = pal.AddStops({{40, 110, 30}, {90, 170, 60}, {150, 210, 100}}, 20);
    const Ramp tree = pal.AddStops({{10, 36, 14}, {30, 80, 30}, {80, 130, 60}}, 14);
    const Ramp skin = pal.AddRamp({140, 90, 60}, {240, 200, 170}, 6);
    const Ramp panel = pal.AddStops({{20, 40, 24}, {50, 90, 56}, {120, 170, 120}}, 10);
    const uint8_t sweater = pal.Add({200, 40, 50});
    const uint8_t sweaterShade = pal.Add({120, 20, 30});
    const uint8_t trousers = pal.Add({220, 210, 180});
    const uint8_t trousersShade = pal.Add({160, 150, 120});
    const uint8_t outline = pal.Add({12, 12, 10});
    const uint8_t white = pal.Add({255, 255, 255});
    const uint8_t yellow = pal.Add({255, 220, 40});
    const uint8_t red = pal.Add({230, 40, 30});
    const uint8_t club = pal.Add({200, 200, 210});
    const uint8_t sand = pal.Add({230, 210, 150});
    const uint8_t cap = pal.Add({30, 50, 120});

    const Ramp far = pal.AddStops({{96, 120, 150}, {140, 160, 184}, {186, 200, 214}}, 12);
    const Ramp haze = pal.AddStops({{26, 50, 44}, {60, 90, 80}, {110, 136, 124}}, 10);
    const Ramp cloudShade = pal.AddStops({{120, 130, 160}, {176, 184, 206}, {236, 238, 246}}, 10);
    const Ramp deep = pal.AddStops({{6, 18, 30}, {24, 54, 90}, {80, 130, 180}, {190, 220, 240}}, 24);
    const int horizon = 78;
    // The sky: deep blue overhead paling to haze at the horizon, ordered-dithered between many shades.
    img.FillRect(0, 0, 320, horizon, [&](int x, int y) {
        const double t = std::pow(static_cast<double>(y) / horizon, 1.4);
        return sky.Dither(0.05 + 0.9 * t + 0.04 * std::sin(x * 0.01), x, y);
    });
    // Cumulus, lit from the upper left: white crowns over grey-blue bellies.
    Rng rng(2407);
    for (const Point c : {Point{58, 20}, Point{250, 28}, Point{150, 12}}) {
        const int w = c.x == 150 ? 44 : 80;
        for (int i = 0; i < 9; ++i) {
            const int px = c.x - w / 2 + rng.Range(0, w);
            const int py = c.y + rng.Range(-3, 3);
            const int rx = rng.Range(w / 7, w / 4), ry = rng.Range(5, 9);
            img.FillEllipse(px, py, rx, ry, [&](int x, int y) {
                const double ex = (x - px) / (rx + 1.0), ey = (y - py) / (ry + 1.0);
                const double nz = std::sqrt(std::max(0.0, 1.0 - ex * ex - ey * ey));
                return cloudShade.Dither(0.15 + 0.6 * nz - 0.45 * ey - 0.2 * ex, x, y);
            });
        }
        img.FillRect(c.x - w / 2 - 10, c.y + 7, w + 20, 4, [&](int x, int y) {
            const uint8_t p = img.At(x, y);
            return p >= cloudShade.base && p < cloudShade.base + cloudShade.count
                       ? cloudShade.Dither(0.1, x, y)
                       : p;
        });
    }
    // Far mountains in blue haze, then nearer hills, each layer darker and greener.
    for (int x = 0; x < 320; ++x) {
        const int hFar = 22 + static_cast<int>(8 * std::sin(x * 0.021 + 1.0) + 5 * std::sin(x * 0.067) +
                                               2 * std::sin(x * 0.23));
        for (int y = horizon - hFar; y < horizon; ++y) {
            const double snow = (y < horizon - hFar + 3 && hFar > 28) ? 0.3 : 0.0;
            const double lit = (std::sin(x * 0.067 + 1.5) > 0.3) ? 0.15 : 0.0;
            img.Set(x, y, far.Dither(0.55 + snow + lit - 0.35 * (y - horizon + hFar) / (hFar + 1.0), x, y));
        }
        const int hMid = 9 + static_cast<int>(5 * std::sin(x * 0.035 + 2.2) + 3 * std::sin(x * 0.11));
        for (int y = horizon - hMid; y < horizon; ++y)
            img.Set(
                x, y,
                hills.Dither(0.55 - 0.4 * (y - horizon + hMid) / (hMid + 1.0) + 0.1 * std::sin(x * 0.11 + 1),
                             x, y));
    }
    // Rough everywhere, the fairway a long tapering shape bending right, the lake on the left.
    img.FillRect(0, horizon, 320, 122, [&](int x, int y) {
        return rough.Dither(0.35 + (y - horizon) / 180.0 + 0.05 * std::sin(x * 0.4 + y * 0.9), x, y);
    });
    // The treeline behind the course: a far row of small hazy crowns, a nearer row of dark
    // pines and oaks lit on their left.
    Rng trees(977);
    for (int row = 0; row < 2; ++row) {
        const int base = horizon + 3 + row * 5;
        for (int x = -4; x < 330;) {
            const int s = row == 0 ? trees.Range(3, 5) : trees.Range(5, 8);
            const bool pine = trees.Range(0, 2) == 0;
            const int top = base - s * (pine ? 3 : 2);
            for (int y = top; y <= base; ++y) {
                const double f = static_cast<double>(y - top) / (base - top + 1);
                const int half = pine ? static_cast<int>(std::lround(s * f))
                                      : static_cast<int>(std::lround(
                                            s * std::sqrt(std::max(0.0, 1.0 - (2 * f - 1) * (2 * f - 1)))));
                for (int xx = x - half; xx <= x + half; ++xx) {
                    const double lit = 0.65 - 0.6 * (xx - x) / (half + 1.0) - 0.25 * f;
                    img.Set(xx, y,
                            row == 0 ? haze.Dither(lit * 0.9 + 0.1, xx, y) : tree.Dither(lit * 0.8, xx, y));
                }
            }
            x += s + trees.Range(0, s);
        }
    }
    const std::vector<Rgb> table = pal.Table();
    auto luma = [&](uint8_t c) { return (0.3 * table[c].r + 0.59 * table[c].g + 0.11 * table[c].b) / 255.0; };
    // The lake: the treeline, hills and sky mirrored upside down in it, broken by ripples and
    // darkening towards the near shore.
    std::vector<Point> lake = {{0, 92}, {70, 88}, {130, 94}, {120, 112}, {60, 130}, {0, 140}};
    const int shore = 88;
    const Image mirror = img;
    img.FillPolygon(lake, [&](int x, int y) {
        const int ripple = static_cast<int>(std::lround(1.5 * std::sin(y * 1.9 + x * 0.05)));
        const int sy = std::max(0, 2 * shore - y - (y - shore) / 3);
        const double l = luma(mirror.At(std::clamp(x + ripple, 0, 319), sy));
        const bool glint = (y * 7 + x / 3) % 41 == 0 && (x + y) % 2 == 0 && y > shore + 4;
        const double near = (y - shore) / 60.0;
        return deep.Dither(glint ? 0.9 : 0.2 + 0.85 * l - 0.2 * near, x, y);
    });
    for (size_t i = 0; i < lake.size(); ++i) {
        const Point a = lake[i], b = lake[(i + 1) % lake.size()];
        if (a.y > b.y || a.x == 0) continue;
        img.Line(a.x, a.y, b.x, b.y, rough.At(0.05));
    }
    std::vector<Point> fw = {{150, 200}, {120, 150}, {132, 110}, {160, 90},  {184, 82},
                             {200, 82},  {206, 90},  {196, 112}, {206, 150}, {236, 200}};
    img.FillPolygon(fw, [&](int x, int y) {
        const bool stripe = static_cast<int>(std::floor(std::sqrt(std::max(1, y - horizon)) * 2.4)) % 2 == 0;
        return fairway.Dither((stripe ? 0.6 : 0.5) + (y - horizon) / 300.0, x, y);
    });
    img.FillEllipse(212, 92, 10, 2, sand);            // a bunker by the green
    img.FillEllipse(190, 84, 10, 2, fairway.At(1.0)); // the green
    img.VLine(191, 74, 84, white);
    img.FillRect(192, 74, 5, 3, red);
    // Trees along the right, scaled with distance; reeds and egrets by the lake.
    for (int i = 0; i < 9; ++i) {
        const int y = 84 + i * i * 2;
        const int s = 3 + i * 2;
        const int x = 232 + i * 10;
        img.FillRect(x - 1, y - s / 2, 2 + s / 6, s / 2 + 1, outline);
        img.FillEllipse(x, y - s, s, s, [&](int px, int py) {
            return tree.Dither(0.8 - 0.5 * ((px - x) + (py - y + s)) / (2.0 * s + 1), px, py);
        });
    }
    for (const Point e : {Point{40, 112}, Point{96, 104}}) {
        img.FillEllipse(e.x, e.y, 3, 2, white);
        img.Line(e.x + 2, e.y - 1, e.x + 4, e.y - 5, white);
        img.VLine(e.x, e.y + 2, e.y + 5, outline);
    }
    // The golfer at the top of his backswing, in his sweater.
    const int gx = 150, gy = 184;
    Pose p = StandingPose(gx, gy, 64, 0.16, 0.0, 1);
    p.elbowFront = {p.neck.x + 12, p.neck.y - 6};
    p.handFront = {p.neck.x + 6, p.neck.y - 16};
    p.elbowBack = {p.neck.x + 8, p.neck.y - 2};
    p.handBack = {p.neck.x + 6, p.neck.y - 14};
    img.FillEllipse(gx + 2, gy + 1, 16, 3, rough.At(0.1));
    Figure(img, p, {skin.At(0.7), cap, sweater, sweaterShade, trousers, trousersShade, outline}, 5, 5);
    img.FillRect(p.head.x - 6, p.head.y - 6, 12, 4, cap);
    img.ThickLine(p.handFront.x, p.handFront.y, p.handFront.x - 30, p.handFront.y - 10, 2, club);
    img.FillRect(p.handFront.x - 34, p.handFront.y - 14, 6, 5, club);
    img.FillEllipse(gx + 20, gy - 1, 1, 1, white); // the ball on its tee

    // The swing meter and the information panel.
    Panel(img, 0, 160, 100, 40, {panel.At(0.3), panel.At(0.9), panel.At(0.0)});
    DrawText(img, 4, 164, "HOLE 7  PAR 4", white);
    DrawText(img, 4, 174, "412 YDS", white);
    DrawText(img, 4, 184, "DRIVER", yellow);
    DrawText(img, 4, 192, "EGRETWATER", panel.At(1.0));
    Panel(img, 252, 160, 68, 40, {panel.At(0.3), panel.At(0.9), panel.At(0.0)});
    DrawText(img, 258, 164, "WIND", white);
    img.ThickLine(270, 182, 292, 176, 2, yellow);
    img.FillPolygon({{292, 172}, {298, 175}, {292, 180}}, yellow);
    DrawText(img, 258, 188, "12 MPH", white);
    // The three-click power bar with its spin ball.
    const int bx = 104, by = 186;
    img.FillRect(bx, by, 144, 10, outline);
    img.FillRect(bx + 1, by + 1, 110, 8, [&](int x, int) { return x < bx + 90 ? yellow : red; });
    img.VLine(bx + 90, by - 3, by + 12, white);
    img.VLine(bx + 12, by - 3, by + 12, white);
    img.VLine(bx + 111, by - 2, by + 11, white);
    DrawText(img, bx, by - 10, "POWER 82%", white);
    img.FillEllipse(236, 172, 7, 7, white);
    img.Ellipse(236, 172, 7, 7, outline);
    img.FillEllipse(236, 177, 2, 2, red); // a click below the ball: backspin
}

void PaintGolfMap(Image& img, Palette& pal) {
    const uint8_t roughA = pal.Add({40, 100, 30});
    const uint8_t roughB = pal.Add({50, 116, 36});
    const uint8_t fairwayA = pal.Add({90, 170, 60});
    const uint8_t fairwayB = pal.Add({110, 186, 70});
    const uint8_t green = pal.Add({140, 210, 100});
    const uint8_t sand = pal.Add({230, 210, 150});
    const uint8_t sandShade = pal.Add({190, 160, 100});
    const uint8_t ledge = pal.Add({180, 90, 50});
    const uint8_t ledgeShade = pal.Add({120, 56, 30});
    const uint8_t ledgeLight = pal.Add({220, 140, 90});
    const uint8_t tree = pal.Add({20, 64, 20});
    const uint8_t treeLight = pal.Add({40, 100, 36});
    const uint8_t water = pal.Add({50, 100, 170});
    const uint8_t white = pal.Add({255, 255, 255});
    const uint8_t yellow = pal.Add({255, 220, 40});
    const uint8_t red = pal.Add({220, 30, 30});
    const uint8_t ink = pal.Add({20, 30, 20});
    const uint8_t card = pal.Add({240, 236, 220});
    const uint8_t cardLine = pal.Add({160, 170, 150});
    const uint8_t panelFace = pal.Add({30, 60, 36});
    const uint8_t panelLight = pal.Add({90, 140, 90});
    const uint8_t panelDark = pal.Add({10, 24, 12});

    // The hole from above: rough in a coarse check, the fairway in mown stripes.
    img.FillRect(0, 0, 200, 200, [&](int x, int y) { return ((x / 4 + y / 4) % 2 == 0) ? roughA : roughB; });
    std::vector<Point> fw = {{90, 190}, {70, 150}, {60, 110}, {80, 80},   {120, 60},  {140, 40}, {150, 24},
                             {168, 28}, {160, 56}, {130, 88}, {106, 120}, {112, 160}, {120, 190}};
    img.FillPolygon(fw, [&](int x, int y) { return ((x + y) / 8) % 2 == 0 ? fairwayA : fairwayB; });
    // The sandstone ledges across the middle: a blind drive over them.
    for (int i = 0; i < 3; ++i) {
        const int y = 96 + i * 6;
        std::vector<Point> band = {{0, y}, {200, y - 20}, {200, y - 16}, {0, y + 4}};
        img.FillPolygon(band, i == 1 ? ledgeShade : (i == 0 ? ledgeLight : ledge));
    }
    img.FillEllipse(158, 22, 16, 12, green);
    img.FillEllipse(176, 36, 8, 6, sand);
    img.FillEllipse(176, 37, 6, 4, sandShade);
    img.FillEllipse(136, 16, 7, 5, sand);
    img.FillEllipse(92, 128, 9, 6, sand);
    img.FillEllipse(30, 40, 22, 14, water);
    for (int i = 0; i < 16; ++i) {
        const int tx = 10 + (i * 47) % 60, ty = 150 + (i * 31) % 46;
        const int ux = 150 + (i * 37) % 46, uy = 90 + (i * 29) % 100;
        img.FillEllipse(tx, ty, 6, 6, tree);
        img.FillEllipse(tx - 1, ty - 1, 4, 4, treeLight);
        img.FillEllipse(ux, uy, 6, 6, tree);
        img.FillEllipse(ux - 1, uy - 1, 4, 4, treeLight);
    }
    // Tee, flag and the planned shot.
    img.FillRect(96, 184, 16, 8, fairwayB);
    img.FrameRect(96, 184, 16, 8, white);
    img.VLine(158, 14, 22, white);
    img.FillRect(159, 14, 5, 3, red);
    for (int i = 0; i < 14; ++i) {
        const double t = i / 13.0;
        const int x = static_cast<int>(104 + (84 - 104) * t + 20 * std::sin(t * 3.14159));
        const int y = static_cast<int>(186 + (78 - 186) * t);
        if (i % 2 == 0) img.FillRect(x, y, 2, 2, yellow);
    }
    img.Ellipse(84, 78, 6, 4, yellow);

    // The scorecard.
    Panel(img, 200, 0, 120, 200, {panelFace, panelLight, panelDark}, false, 2);
    DrawText(img, 206, 6, "REDSTONE DELPH", yellow);
    DrawText(img, 206, 18, "HOLE 12  PAR 4", white);
    DrawText(img, 206, 28, "388 YARDS", white);
    img.FillRect(206, 42, 108, 100, card);
    const char* rows[][3] = {
        {"HOLE", "PAR", "SCORE"}, {"9", "4", "4"}, {"10", "3", "2"}, {"11", "5", "6"}, {"12", "4", "-"}};
    for (int i = 0; i < 5; ++i) {
        const int y = 46 + i * 18;
        DrawText(img, 210, y, rows[i][0], ink);
        DrawText(img, 246, y, rows[i][1], ink);
        DrawText(img, 276, y, rows[i][2], i == 2 ? red : ink);
        img.HLine(206, 313, y + 12, cardLine);
    }
    DrawText(img, 206, 150, "TOTAL  +1", white);
    DrawText(img, 206, 164, "M. ASHCOMBE", yellow);
    DrawText(img, 206, 176, "AIM: OVER THE", white);
    DrawText(img, 206, 186, "LEDGES", white);
}

} // namespace shotgen
