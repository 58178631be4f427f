// The screen shots of issue 93-11: Greywater Hunter (the attack periscope at dusk, a freighter
// on the horizon) and Tincan Thruster (a neon-edged cavern, the tin rocket on its thrust).
#include <cmath>
#include <string>
#include <vector>

#include "font.h"
#include "kit.h"
#include "painters.h"

namespace shotgen {
namespace {

// A point turned by `angle` (radians, clockwise on screen) round (cx, cy), offset (dx, dy).
Point Turned(double cx, double cy, double dx, double dy, double angle) {
    const double c = std::cos(angle), s = std::sin(angle);
    return {static_cast<int>(std::lround(cx + dx * c - dy * s)),
            static_cast<int>(std::lround(cy + dx * s + dy * c))};
}

} // namespace

void PaintGreywaterPeriscope(Image& img, Palette& pal) {
    const Ramp sky = pal.AddStops({{40, 48, 68}, {86, 96, 116}, {150, 154, 160}, {206, 198, 180}}, 48);
    const Ramp sea = pal.AddStops({{10, 20, 24}, {26, 44, 50}, {58, 80, 84}, {118, 134, 132}}, 40);
    const Ramp foam = pal.AddRamp({140, 156, 154}, {228, 234, 230}, 8);
    const Ramp hull = pal.AddStops({{16, 18, 22}, {46, 48, 54}, {92, 94, 98}}, 16);
    const Ramp smoke = pal.AddStops({{64, 64, 70}, {118, 116, 116}, {168, 164, 156}}, 12);
    const Ramp metal = pal.AddStops({{14, 18, 16}, {40, 48, 42}, {84, 94, 84}, {150, 160, 146}}, 32);
    const Ramp glow = pal.AddRamp({255, 150, 60}, {255, 220, 150}, 6);
    const uint8_t reticle = pal.Add({8, 10, 10});
    const uint8_t amber = pal.Add({255, 176, 48});
    const uint8_t amberDim = pal.Add({110, 64, 18});
    const uint8_t green = pal.Add({80, 230, 100});
    const uint8_t red = pal.Add({230, 50, 40});
    const uint8_t rivet = pal.Add({176, 182, 168});
    const uint8_t white = pal.Add({236, 236, 228});
    const uint8_t display = pal.Add({12, 10, 6});

    constexpr int cx = 160, cy = 84, radius = 78, horizon = 100;
    // The housing: brushed metal, darker towards the foot, with a plate at each side.
    img.FillRect(0, 0, 320, 200, [&](int x, int y) {
        const double brush = 0.05 * std::sin(y * 1.7 + std::sin(x * 0.05) * 2.0);
        return metal.Dither(0.55 - y / 520.0 + brush - std::abs(x - cx) / 1400.0, x, y);
    });
    // The view through the scope, painted apart and copied in through the round glass.
    Image world(320, 200);
    const auto inView = [&](int x, int y) {
        return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius;
    };
    for (int y = cy - radius; y <= cy + radius; ++y)
        for (int x = cx - radius; x <= cx + radius; ++x) {
            // The glass darkens towards its rim.
            const double rim = std::hypot(x - cx, y - cy) / radius;
            const double vignette = rim > 0.8 ? (rim - 0.8) * 1.6 : 0.0;
            if (y <= horizon) {
                // An overcast dusk: long low banks of cloud, brighter towards the west.
                const double t = static_cast<double>(y - (cy - radius)) / (horizon - (cy - radius));
                const double bank =
                    0.07 * std::sin(x * 0.021 + y * 0.33) + 0.05 * std::sin(x * 0.05 - y * 0.9);
                world.Set(x, y, sky.Dither(0.1 + 0.85 * t * t + bank - (x - cx) / 900.0 - vignette, x, y));
            } else {
                // The swell, finer towards the horizon, with haze lying on it and foam on the crests.
                const double d = static_cast<double>(y - horizon) / (cy + radius - horizon);
                const double phase = x * 0.07 / (0.12 + d) + y * 1.1 + 3.0 * std::sin(x * 0.011 + d * 4.0);
                const double wave = std::sin(phase);
                const double haze = std::max(0.0, 0.35 - d * 2.0);
                if (wave > 0.93 && d > 0.15 && std::sin(x * 0.13 + y * 0.7) > 0.2)
                    world.Set(x, y, foam.Dither(0.6 - d * 0.4, x, y));
                else
                    world.Set(x, y, sea.Dither(0.5 - d * 0.3 + 0.13 * wave + haze - vignette, x, y));
            }
        }
    // The escort, far off to the west, low and grey in the haze.
    world.FillPolygon({{96, horizon - 2}, {100, horizon}, {126, horizon}, {130, horizon - 3}}, hull.At(0.6));
    world.FillRect(108, horizon - 6, 9, 4, hull.At(0.6));
    world.VLine(112, horizon - 12, horizon - 6, hull.At(0.6));
    world.FillRect(120, horizon - 5, 3, 2, hull.At(0.6));
    // The freighter, in the cross: a raised bow, derrick masts, the bridge and funnel aft,
    // smoke blown east. Its bow is at x = bow.
    constexpr int bow = 148;
    for (int i = 0; i < 14; ++i) {
        const int sx = bow + 52 + i * 4,
                  sy = horizon - 26 - i * 2 + static_cast<int>(std::lround(2 * std::sin(i * 1.3)));
        world.FillEllipse(sx, sy, 4 + i / 2, 3 + i / 3, [&](int x, int y) {
            return smoke.Dither(0.2 + i * 0.05 + 0.1 * std::sin(x * 0.3 + y), x, y);
        });
    }
    const std::vector<Point> freighter = {{bow, horizon - 9},      {bow + 6, horizon},
                                          {bow + 66, horizon},     {bow + 70, horizon - 6},
                                          {bow + 28, horizon - 6}, {bow + 12, horizon - 7}};
    world.FillPolygon(freighter,
                      [&](int x, int y) { return hull.Dither(y < horizon - 5 ? 0.32 : 0.18, x, y); });
    world.FillRect(bow + 42, horizon - 14, 18, 8, hull.At(0.25));
    world.FillRect(bow + 45, horizon - 18, 12, 4, hull.At(0.3));
    for (int x = bow + 46; x < bow + 56; x += 3)
        world.Set(x, horizon - 16, glow.At(0.4)); // the bridge windows, lit
    world.FillRect(bow + 49, horizon - 25, 6, 7, hull.At(0.15));
    world.HLine(bow + 49, bow + 54, horizon - 23, red);
    for (const int mx : {bow + 16, bow + 32}) {
        world.VLine(mx, horizon - 22, horizon - 7, hull.At(0.2));
        world.Line(mx, horizon - 20, mx + 8, horizon - 9, hull.At(0.3));
        world.HLine(mx - 3, mx + 3, horizon - 18, hull.At(0.2));
    }
    world.Line(bow + 16, horizon - 22, bow + 49, horizon - 25, hull.At(0.35)); // the stay
    world.Set(bow + 5, horizon - 8, glow.At(1.0));                             // a lamp at the bow
    // Gulls.
    for (const Point g : {Point{120, 40}, Point{131, 47}, Point{108, 52}, Point{268, 34}}) {
        world.Line(g.x - 3, g.y - 1, g.x, g.y, reticle);
        world.Line(g.x, g.y, g.x + 3, g.y - 1, reticle);
    }
    // Spray on the glass: drops with a lit edge.
    for (const Point d :
         {Point{118, 128}, Point{196, 36}, Point{214, 140}, Point{102, 70}, Point{180, 150}}) {
        world.Ellipse(d.x, d.y, 3, 2, sea.At(0.1));
        world.Set(d.x - 1, d.y - 1, white);
        world.Set(d.x, d.y - 1, foam.At(0.8));
    }
    // The reticle: the cross, the stadimeter's ticks along the horizon and up the centre.
    world.HLine(cx - radius + 6, cx + radius - 6, horizon, reticle);
    world.VLine(cx, cy - radius + 6, cy + radius - 6, reticle);
    for (int i = -8; i <= 8; ++i) {
        const int len = i % 4 == 0 ? 5 : 2;
        world.VLine(cx + i * 8, horizon - len, horizon + len, reticle);
        world.HLine(cx - len, cx + len, horizon - i * 8, reticle);
    }
    for (int y = cy - radius; y <= cy + radius; ++y)
        for (int x = cx - radius; x <= cx + radius; ++x)
            if (inView(x, y)) img.Set(x, y, world.At(x, y));
    img.Ellipse(cx, cy, radius, radius, reticle);
    img.Ellipse(cx, cy, radius + 1, radius + 1, reticle);
    img.Ellipse(cx, cy, radius + 2, radius + 2, metal.At(0.05));
    img.Ellipse(cx, cy, radius + 3, radius + 3, metal.At(0.9));

    // The side plates, riveted.
    const auto plate = [&](int x, int y, int w, int h, const char* line1, const char* line2) {
        Panel(img, x, y, w, h, {metal.At(0.42), metal.At(0.8), metal.At(0.1)});
        for (const int rx : {x + 3, x + w - 4})
            for (const int ry : {y + 3, y + h - 4})
                img.Set(rx, ry, rivet);
        DrawCentredText(img, x + w / 2, y + 6, line1, reticle);
        DrawCentredText(img, x + w / 2, y + 16, line2, reticle);
    };
    plate(8, 14, 64, 28, "ATTACK", "SCOPE 2");
    plate(248, 14, 64, 28, "MAG", "6X  1.5X");
    img.FillEllipse(280, 52, 5, 5, green); // the high power lamp lit
    img.Set(278, 50, white);
    // The depth and speed on the left, the clock on the right.
    Panel(img, 8, 60, 64, 40, {display, metal.At(0.1), metal.At(0.8)}, true);
    DrawText(img, 13, 65, "DEPTH", amberDim);
    DrawText(img, 13, 75, "  14 M", amber);
    DrawText(img, 13, 87, "SCOPE UP", red);
    Panel(img, 248, 60, 64, 40, {display, metal.At(0.1), metal.At(0.8)}, true);
    DrawText(img, 253, 65, "TIME", amberDim);
    DrawText(img, 253, 75, "17:42", amber);
    DrawText(img, 253, 87, "X1", amber);

    // The fire control strip at the foot.
    Panel(img, 4, 166, 312, 32, {metal.At(0.35), metal.At(0.75), metal.At(0.08)});
    Panel(img, 10, 170, 226, 24, {display, metal.At(0.08), metal.At(0.75)}, true);
    DrawText(img, 15, 173, "BRG 047  RNG 2400 M", amber);
    DrawText(img, 15, 183, "AOB S70  SPD  9 KT", amber);
    DrawText(img, 134, 183, "SOLUTION", green);
    DrawText(img, 244, 171, "TUBES", reticle);
    for (int t = 0; t < 4; ++t) {
        img.FillEllipse(250 + t * 16, 187, 4, 4, reticle);
        img.FillEllipse(250 + t * 16, 187, 3, 3, t == 3 ? red : green);
        img.Set(249 + t * 16, 186, white);
    }
}

void PaintTincanCavern(Image& img, Palette& pal) {
    const Ramp rock = pal.AddStops({{14, 6, 26}, {40, 18, 58}, {70, 34, 92}}, 10);
    const Ramp magenta = pal.AddRamp({110, 16, 120}, {255, 130, 255}, 6);
    const Ramp cyan = pal.AddRamp({16, 90, 130}, {150, 255, 255}, 6);
    const Ramp tin = pal.AddStops({{50, 52, 64}, {150, 152, 164}, {240, 240, 248}}, 8);
    const Ramp flame = pal.AddStops({{190, 30, 0}, {255, 150, 20}, {255, 250, 170}}, 6);
    const Ramp pod = pal.AddRamp({20, 90, 30}, {120, 250, 110}, 4);
    const uint8_t label = pal.Add({210, 36, 40});
    const uint8_t labelLight = pal.Add({250, 210, 120});
    const uint8_t white = pal.Add({250, 250, 250});
    const uint8_t helmet = pal.Add({250, 216, 40});
    const uint8_t skin = pal.Add({230, 170, 120});
    const uint8_t overall = pal.Add({50, 90, 210});
    const uint8_t bullet = pal.Add({255, 240, 90});
    const uint8_t hudFace = pal.Add({12, 12, 40});
    const uint8_t hudLight = pal.Add({70, 70, 140});
    const uint8_t amber = pal.Add({255, 180, 40});
    const uint8_t spark = pal.Add({200, 255, 255});

    constexpr int kHud = 16;
    // The open cavern: a wide chamber, a shaft down at the right, a passage at the left and the
    // lower tunnel they lead to.
    const std::vector<std::vector<Point>> open = {
        {{10, 62},
         {58, 38},
         {138, 46},
         {198, 30},
         {268, 40},
         {310, 70},
         {302, 108},
         {252, 118},
         {200, 110},
         {150, 126},
         {100, 118},
         {40, 108},
         {12, 90}},
        {{236, 110}, {276, 106}, {286, 150}, {298, 199}, {228, 199}, {240, 150}},
        {{58, 104}, {86, 108}, {82, 152}, {54, 154}},
        {{36, 150}, {120, 140}, {180, 150}, {240, 148}, {238, 188}, {160, 182}, {92, 192}, {28, 182}},
    };
    Image cave(320, 200, 1); // 1 rock, 0 open
    for (const auto& poly : open)
        cave.FillPolygon(poly, 0);
    // A knob of rock rising from the floor where the miner waits, and the stalactite the turret
    // hangs from.
    cave.FillPolygon({{98, 130}, {100, 96}, {134, 96}, {138, 130}}, 1);
    cave.FillPolygon({{194, 31}, {222, 31}, {210, 48}}, 1);
    for (int x = 0; x < 320; ++x)
        for (int y = 0; y < kHud + 2; ++y)
            cave.Set(x, y, 1);
    // The first rock straight above or below a point of the open cave.
    const auto rockAbove = [&](int x, int y) {
        while (y > 0 && cave.At(x, y) == 0)
            --y;
        return y;
    };
    const auto rockBelow = [&](int x, int y) {
        while (y < 199 && cave.At(x, y) == 0)
            ++y;
        return y;
    };
    // Stalactites along the chamber's roof and the lower tunnel's, stumps on its floor.
    for (const Point t : {Point{34, 70}, Point{92, 70}, Point{160, 70}, Point{252, 70}, Point{288, 90},
                          Point{70, 160}, Point{140, 160}, Point{200, 160}}) {
        const int top = rockAbove(t.x, t.y), length = 8 + (t.x * 7) % 9;
        cave.FillPolygon({{t.x - 5, top - 1}, {t.x + 5, top - 1}, {t.x + 1, top + length}}, 1);
    }
    for (const int x : {110, 176, 222}) {
        const int floor = rockBelow(x, 170), height = 6 + (x * 5) % 7;
        cave.FillPolygon({{x - 6, floor + 1}, {x + 6, floor + 1}, {x, floor - height}}, 1);
    }

    // Rock, speckled, with neon stripes where it meets the open cave: the nearer the edge the
    // brighter, magenta and cyan in alternate bands along the walls.
    for (int y = kHud; y < 200; ++y)
        for (int x = 0; x < 320; ++x) {
            if (cave.At(x, y) == 0) continue;
            int edge = 9;
            for (int dy = -3; dy <= 3; ++dy)
                for (int dx = -3; dx <= 3; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < kHud || nx >= 320 || ny >= 200 || cave.At(nx, ny) != 0) continue;
                    edge = std::min(edge, std::max(std::abs(dx), std::abs(dy)));
                }
            if (edge <= 3) {
                const Ramp& neon = ((x + y) / 24) % 2 == 0 ? magenta : cyan;
                img.Set(x, y, neon.At(1.0 - (edge - 1) / 2.5));
            } else {
                const int n = (x * 7 + y * 13 + (x * y) % 7) % 17;
                img.Set(x, y,
                        rock.Dither(0.35 +
                                        (n == 0  ? 0.3
                                         : n < 3 ? -0.15
                                                 : 0.0) +
                                        0.1 * std::sin(x * 0.08 + y * 0.05),
                                    x, y));
            }
        }

    // The fuel pods: green canisters marked F.
    for (Point f : {Point{68, 130}, Point{296, 80}, Point{194, 170}}) {
        f.y = rockBelow(f.x, f.y) - 1; // standing on the floor
        img.FillRect(f.x - 5, f.y - 9, 11, 10, pod.At(0.4));
        img.VLine(f.x - 4, f.y - 8, f.y, pod.At(1.0));
        img.HLine(f.x - 5, f.x + 5, f.y - 10, pod.At(0.1));
        DrawText(img, f.x - 2, f.y - 8, "F", white);
    }
    // The miner on the ledge, waving both arms.
    const int mx = 116, my = 95;
    img.FillRect(mx - 2, my - 8, 5, 6, overall);
    img.VLine(mx - 1, my - 2, my, overall);
    img.VLine(mx + 1, my - 2, my, overall);
    img.FillEllipse(mx, my - 11, 2, 2, skin);
    img.HLine(mx - 3, mx + 3, my - 13, helmet);
    img.FillRect(mx - 2, my - 15, 5, 2, helmet);
    img.Set(mx + 3, my - 14, white); // the lamp
    img.Line(mx - 3, my - 7, mx - 6, my - 13, skin);
    img.Line(mx + 3, my - 7, mx + 6, my - 13, skin);
    DrawText(img, mx - 10, my - 26, "HELP!", white);
    // Scrap on the lower tunnel's floor: two crushed tins and a tyre.
    for (const int x : {46, 150}) {
        const int y = rockBelow(x, 170) - 1;
        img.FillPolygon({{x - 5, y}, {x + 5, y}, {x + 4, y - 4}, {x - 3, y - 5}}, tin.At(0.45));
        img.HLine(x - 2, x + 2, y - 2, label);
    }
    {
        const int y = rockBelow(230, 170) - 1;
        img.FillEllipse(230, y - 6, 7, 6, tin.At(0.05));
        img.FillEllipse(230, y - 6, 3, 2, 0);
    }
    // The turret under the stalactite, and its shots leading the rocket.
    img.FillEllipse(210, 50, 7, 5, tin.At(0.3));
    img.FillEllipse(209, 49, 4, 3, tin.At(0.6));
    img.ThickLine(210, 52, 196, 62, 2, tin.At(0.15));
    for (int i = 0; i < 3; ++i)
        img.FillRect(188 - i * 10, 67 + i * 6, 2, 2, bullet);

    // The rocket: a soup tin with its label, a cone and fins, leaning into its thrust.
    const double cxr = 150, cyr = 86, angle = 0.38;
    const auto at = [&](double dx, double dy) { return Turned(cxr, cyr, dx, dy, angle); };
    img.FillPolygon({at(-3, 11), at(3, 11), at(0, 30)}, flame.At(0.1));
    img.FillPolygon({at(-2, 11), at(2, 11), at(0, 24)}, flame.At(0.6));
    img.FillPolygon({at(-1, 11), at(1, 11), at(0, 17)}, flame.At(1.0));
    for (int i = 0; i < 6; ++i) { // sparks from the exhaust
        const Point s = at(-6 + i * 2.5, 26 + (i * 7) % 9);
        img.Set(s.x, s.y, i % 2 == 0 ? spark : flame.At(0.8));
    }
    img.FillPolygon({at(-6, 4), at(-11, 13), at(-6, 11)}, label);
    img.FillPolygon({at(6, 4), at(11, 13), at(6, 11)}, label);
    for (int dy = -9; dy <= 10; ++dy)
        for (int dx = -6; dx <= 6; ++dx) {
            uint8_t c = tin.At(0.95 - std::abs(dx + 2) / 8.0);
            if (dy >= -3 && dy <= 4) c = (dx + 2) * (dx + 2) < 5 ? labelLight : label;         // the label
            if (dy == -9 || dy == 10 || (dy % 4 == 0 && (dy < -3 || dy > 4))) c = tin.At(0.2); // the rims
            for (const Point p : {at(dx, dy), at(dx + 0.5, dy + 0.5)})
                img.Set(p.x, p.y, c);
        }
    img.FillPolygon({at(-6, -9), at(6, -9), at(0, -19)}, tin.At(0.7));
    img.Line(at(0, -19).x, at(0, -19).y, at(-6, -9).x, at(-6, -9).y, tin.At(1.0));

    // The status line: score, cavern, miners saved, the tiny fuel gauge, the tins left.
    img.FillRect(0, 0, 320, kHud, hudFace);
    img.HLine(0, 319, kHud - 1, hudLight);
    DrawText(img, 4, 4, "SCORE 004250", white);
    DrawText(img, 88, 4, "CAVERN 07", amber);
    DrawText(img, 152, 4, "MINERS 2/5", white);
    DrawText(img, 220, 4, "FUEL", amber);
    Gauge(img, 246, 5, 24, 5, 0.3, pod.At(1.0), hudFace, hudLight);
    for (int i = 0; i < 3; ++i) {
        img.FillRect(282 + i * 12, 3, 7, 9, tin.At(0.7));
        img.FillRect(282 + i * 12, 6, 7, 3, label);
    }
}

} // namespace shotgen
