// Shooting and fighting: Neon Fist II (the rainy street, the elevated railway) and Bladewind Arena
// (the torchlit pit, the choice of gladiators).
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "font.h"
#include "kit.h"
#include "painters.h"

namespace shotgen {
namespace {

// A neon sign: a dark box, tube letters with a halo one pixel round them.
void NeonSign(Image& img, int x, int y, std::string_view text, uint8_t tube, uint8_t halo, uint8_t box,
              int scale = 1) {
    const int w = TextWidth(text, scale) + 6;
    const int h = 7 * scale + 6;
    img.FillRect(x, y, w, h, box);
    for (int oy = -1; oy <= 1; ++oy)
        for (int ox = -1; ox <= 1; ++ox)
            DrawText(img, x + 3 + ox, y + 3 + oy, text, halo, scale);
    DrawText(img, x + 3, y + 3, text, tube, scale);
    img.FrameRect(x, y, w, h, halo);
}

// The arena's fighters are traced from filmed sword-fighters: each limb a tapered, shaded
// capsule between joints placed as a real body stands, the light from the torches on the left.
struct Capsule {
    Point a;
    Point b;
    double ra; // radius at a
    double rb; // radius at b
};

void ShadedCapsule(Image& img, const Capsule& c, const Ramp& ramp, uint8_t outline, double lift = 0.0) {
    const double dx = c.b.x - c.a.x, dy = c.b.y - c.a.y;
    const double len2 = std::max(1.0, dx * dx + dy * dy);
    const double len = std::sqrt(len2);
    const double r = std::max(c.ra, c.rb) + 1.5;
    const int x0 = static_cast<int>(std::min(c.a.x, c.b.x) - r),
              x1 = static_cast<int>(std::max(c.a.x, c.b.x) + r);
    const int y0 = static_cast<int>(std::min(c.a.y, c.b.y) - r),
              y1 = static_cast<int>(std::max(c.a.y, c.b.y) + r);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const double t = std::clamp(((x - c.a.x) * dx + (y - c.a.y) * dy) / len2, 0.0, 1.0);
            const double px = c.a.x + dx * t, py = c.a.y + dy * t;
            const double rad = c.ra + (c.rb - c.ra) * t;
            const double d = std::hypot(x - px, y - py);
            if (d > rad + 1.0) continue;
            if (d > rad) {
                img.Set(x, y, outline);
                continue;
            }
            // The side of the limb facing the light (the left) is lit; a roll of shade on the far side.
            const double across = ((x - px) * -dy + (y - py) * dx) / len / std::max(rad, 0.5);
            const double side = (x - px) / std::max(rad, 0.5);
            const double level = 0.55 - 0.35 * side - 0.1 * std::abs(across) * std::abs(across) + lift;
            img.Set(x, y, ramp.Dither(level, x, y));
        }
}

struct Gladiator {
    Point head, neck, chest, hip;
    Point shoulderBack, elbowBack, handBack;
    Point shoulderFront, elbowFront, handFront;
    Point kneeBack, footBack, kneeFront, footFront;
};

struct GladiatorKit {
    Ramp skin;
    Ramp tunic;
    Ramp leather;
    Ramp metal;
    uint8_t outline;
    uint8_t hair;
    bool helmet;
};

void DrawGladiator(Image& img, const Gladiator& g, const GladiatorKit& k, int facing) {
    // The far limbs first, a little darker.
    ShadedCapsule(img, {g.hip, g.kneeBack, 5.0, 3.6}, k.skin, k.outline, -0.2);
    ShadedCapsule(img, {g.kneeBack, g.footBack, 3.4, 2.2}, k.leather, k.outline, -0.15);
    ShadedCapsule(img, {g.shoulderBack, g.elbowBack, 3.4, 2.8}, k.skin, k.outline, -0.2);
    ShadedCapsule(img, {g.elbowBack, g.handBack, 2.8, 2.0}, k.leather, k.outline, -0.15);
    ShadedCapsule(img, {g.footBack, {g.footBack.x + 5 * facing, g.footBack.y}, 2.0, 1.6}, k.leather,
                  k.outline);
    // The torso: a broad chest over a narrower waist, the tunic's skirt over the hips.
    ShadedCapsule(img, {g.neck, g.chest, 6.5, 7.5}, k.skin, k.outline);
    ShadedCapsule(img, {g.chest, g.hip, 7.0, 6.0}, k.tunic, k.outline);
    std::vector<Point> skirt = {{g.hip.x - 7, g.hip.y - 2},
                                {g.hip.x + 7, g.hip.y - 2},
                                {g.hip.x + 9, g.hip.y + 11},
                                {g.hip.x - 9, g.hip.y + 11}};
    img.FillPolygon(skirt, [&](int x, int y) {
        const bool pleat = (x - g.hip.x + 20) % 4 == 0;
        return pleat ? k.tunic.At(0.1)
                     : k.tunic.Dither(0.6 - 0.05 * (x - g.hip.x) - 0.02 * (y - g.hip.y), x, y);
    });
    img.HLine(g.hip.x - 7, g.hip.x + 7, g.hip.y - 2, k.leather.At(0.8)); // the belt
    img.HLine(g.hip.x - 7, g.hip.x + 7, g.hip.y - 1, k.leather.At(0.3));
    // Pectoral and shoulder blade lines catch the light.
    img.Line(g.neck.x - 3, g.chest.y - 2, g.neck.x + 3, g.chest.y - 1, k.skin.At(0.2));
    // The near leg: thigh, knee, greave, sandal.
    ShadedCapsule(img, {g.hip, g.kneeFront, 5.5, 3.8}, k.skin, k.outline);
    ShadedCapsule(img, {g.kneeFront, g.footFront, 3.6, 2.3}, k.metal, k.outline);
    ShadedCapsule(img, {g.footFront, {g.footFront.x + 5 * facing, g.footFront.y}, 2.0, 1.6}, k.leather,
                  k.outline);
    // The head: skull, jaw, an ear, hair or a helmet.
    img.FillEllipse(g.head.x, g.head.y, 5, 6, k.outline);
    img.FillEllipse(g.head.x, g.head.y, 4, 5, [&](int x, int y) {
        return k.skin.Dither(0.7 - 0.12 * (x - g.head.x) - 0.05 * (y - g.head.y), x, y);
    });
    img.FillRect(g.head.x + facing * 3, g.head.y, 2, 3, k.skin.At(0.75)); // the jaw's front
    img.Set(g.head.x + facing * 4, g.head.y - 1, k.skin.At(0.9));         // the nose
    img.Set(g.head.x + facing * 2, g.head.y - 2, k.outline);              // the eye
    img.Set(g.head.x - facing, g.head.y, k.skin.At(0.3));                 // the ear
    if (k.helmet) {
        img.FillEllipse(g.head.x, g.head.y - 3, 6, 4, k.outline);
        img.FillEllipse(g.head.x, g.head.y - 3, 5, 3, [&](int x, int y) {
            return k.metal.Dither(0.95 - 0.12 * (x - g.head.x + 3) - 0.1 * (y - g.head.y + 5), x, y);
        });
        img.HLine(g.head.x - 6, g.head.x + 6, g.head.y - 1, k.metal.At(0.3));
        img.VLine(g.head.x + facing * 3, g.head.y - 1, g.head.y + 1, k.metal.At(0.5)); // the nasal
        for (int i = 0; i < 6; ++i)
            img.Set(g.head.x - facing * (i - 2), g.head.y - 7 - (i < 3 ? i / 2 : (5 - i) / 2),
                    k.leather.At(0.9));
    } else {
        for (int y = g.head.y - 6; y <= g.head.y - 2; ++y)
            for (int x = g.head.x - 5; x <= g.head.x + 4; ++x)
                if ((x - g.head.x) * (x - g.head.x) + (y - g.head.y) * (y - g.head.y) * 1.2 <= 30 &&
                    (x - g.head.x) * facing < 3)
                    img.Set(x, y, (x + y) % 3 == 0 ? k.outline : k.hair);
        img.FillRect(g.head.x - facing * 4 - (facing < 0 ? 1 : 0), g.head.y - 3, 2, 5, k.hair);
    }
    // The near arm over everything.
    ShadedCapsule(img, {g.shoulderFront, g.elbowFront, 3.8, 3.0}, k.skin, k.outline);
    ShadedCapsule(img, {g.elbowFront, g.handFront, 3.0, 2.2}, k.leather, k.outline);
    img.FillEllipse(g.shoulderFront.x, g.shoulderFront.y, 5, 4, k.outline);
    img.FillEllipse(g.shoulderFront.x, g.shoulderFront.y, 4, 3, [&](int x, int y) {
        return k.metal.Dither(0.9 - 0.12 * (x - g.shoulderFront.x + 2), x, y);
    });
}

// One spectator on the terraces: his own build, skin, clothes, headwear and gesture.
struct Spectator {
    int skin;    // which of the skin tones
    int cloth;   // which tunic
    int head;    // 0 dark hair, 1 fair hair, 2 hood, 3 cap, 4 bald, 5 head scarf
    int gesture; // 0 arms down, 1 a fist raised, 2 both arms up, 3 pointing, 4 leaning on the rail
    int width;   // shoulders' half width
    int rise;    // sitting taller or shorter
};

void DrawSpectator(Image& img, int x, int y, const Spectator& s, const std::vector<Ramp>& skins,
                   const std::vector<Ramp>& cloths, const Ramp& hairs, double light, uint8_t outline) {
    const Ramp& skin = skins[s.skin % skins.size()];
    const Ramp& cloth = cloths[s.cloth % cloths.size()];
    const int hy = y - s.rise;
    auto arm = [&](int ex, int ey, int hx, int hyy) {
        img.ThickLine(x + (ex > 0 ? s.width - 1 : -s.width + 1), y + 3, x + ex, y + ey, 3, outline);
        img.ThickLine(x + ex, y + ey, x + hx, hyy, 3, outline);
        img.Line(x + (ex > 0 ? s.width - 1 : -s.width + 1), y + 3, x + ex, y + ey, cloth.At(light));
        img.Line(x + ex, y + ey, x + hx, hyy, skin.At(light + 0.1));
        img.FillRect(x + hx - 1, hyy - 1, 2, 2, skin.At(light));
    };
    // Shoulders and chest.
    img.FillEllipse(x, y + 8, s.width + 1, 7, outline);
    img.FillEllipse(x, y + 8, s.width, 6, [&](int px, int py) {
        return cloth.Dither(light + 0.2 - 0.1 * (px - x) / s.width - 0.03 * (py - y), px, py);
    });
    if (s.gesture == 2) {
        arm(-s.width - 2, -3, -s.width, hy - 9);
        arm(s.width + 2, -3, s.width, hy - 9);
    } else if (s.gesture == 1) {
        arm(s.width + 2, -2, s.width + 1, hy - 10);
    } else if (s.gesture == 3) {
        arm(s.width + 3, 1, s.width + 8, y - 2);
    } else if (s.gesture == 4) {
        arm(-s.width - 1, 5, -s.width + 3, y + 10);
    }
    // The head, lit from the left, and what covers it.
    img.FillEllipse(x, hy, 4, 5, outline);
    img.FillEllipse(x, hy, 3, 4, [&](int px, int py) {
        return skin.Dither(light + 0.25 - 0.12 * (px - x) - 0.04 * (py - hy), px, py);
    });
    img.Set(x - 1, hy, outline);
    img.Set(x + 1, hy, outline);
    switch (s.head) {
    case 0:
        img.FillEllipse(x, hy - 3, 4, 2, hairs.At(0.05));
        break;
    case 1:
        img.FillEllipse(x, hy - 3, 4, 2, hairs.At(0.8));
        img.Set(x - 3, hy - 1, hairs.At(0.6));
        break;
    case 2:
        img.FillEllipse(x, hy - 1, 5, 6, cloth.At(light * 0.6));
        img.FillEllipse(x, hy + 1, 3, 3, skin.At(light));
        img.Set(x - 1, hy + 1, outline);
        img.Set(x + 1, hy + 1, outline);
        break;
    case 3:
        img.FillRect(x - 4, hy - 5, 9, 3, cloths[(s.cloth + 2) % cloths.size()].At(light + 0.2));
        img.HLine(x - 5, x + 5, hy - 3, outline);
        break;
    case 4:
        img.Set(x - 2, hy - 3, skin.At(light + 0.5));
        break;
    default:
        img.FillEllipse(x, hy - 3, 5, 3, cloths[(s.cloth + 3) % cloths.size()].At(light + 0.1));
        img.Line(x + 4, hy - 1, x + 6, hy + 3, cloths[(s.cloth + 3) % cloths.size()].At(light));
        break;
    }
}

// A beat-em-up status bar: a name, a score and a life bar.
void Fighter(Image& img, int x, int y, std::string_view name, std::string_view score, double life,
             uint8_t nameColour, uint8_t white, uint8_t bar, uint8_t empty, uint8_t frame) {
    DrawText(img, x, y, name, nameColour);
    DrawText(img, x + TextWidth(name) + 6, y, score, white);
    Gauge(img, x, y + 9, 90, 6, life, bar, empty, frame);
}

} // namespace

void PaintNeonStreet(Image& img, Palette& pal) {
    const Ramp sky = pal.AddStops({{10, 4, 24}, {40, 14, 60}, {90, 30, 90}}, 24);
    const Ramp brick = pal.AddStops({{12, 8, 20}, {40, 26, 50}, {80, 56, 90}}, 16);
    const Ramp street = pal.AddStops({{8, 8, 16}, {30, 30, 50}, {70, 70, 100}}, 24);
    const Ramp window = pal.AddRamp({120, 90, 30}, {255, 230, 140}, 6);
    const Ramp skin = pal.AddRamp({110, 60, 40}, {240, 190, 150}, 6);
    const uint8_t pink = pal.Add({255, 80, 200});
    const uint8_t pinkHalo = pal.Add({140, 20, 110});
    const uint8_t cyan = pal.Add({80, 255, 255});
    const uint8_t cyanHalo = pal.Add({10, 110, 140});
    const uint8_t green = pal.Add({120, 255, 90});
    const uint8_t greenHalo = pal.Add({20, 110, 30});
    const uint8_t box = pal.Add({14, 10, 20});
    const uint8_t outline = pal.Add({4, 2, 8});
    const uint8_t white = pal.Add({255, 255, 255});
    const uint8_t yellow = pal.Add({255, 230, 60});
    const uint8_t red = pal.Add({230, 30, 30});
    const uint8_t redDark = pal.Add({120, 10, 20});
    const uint8_t denim = pal.Add({40, 70, 150});
    const uint8_t denimDark = pal.Add({20, 36, 90});
    const uint8_t leather = pal.Add({40, 36, 40});
    const uint8_t leatherLight = pal.Add({90, 86, 96});
    const uint8_t mohawk = pal.Add({120, 255, 60});
    const uint8_t orange = pal.Add({255, 140, 30});
    const uint8_t orangeDark = pal.Add({160, 70, 10});
    const uint8_t rain = pal.Add({110, 120, 170});
    const uint8_t hudBack = pal.Add({20, 10, 30});

    img.Gradient(0, 0, 320, 130, sky, 0.0, 1.0);
    // Tower blocks with lit windows, far then near.
    for (int i = 0; i < 8; ++i) {
        const int bx = i * 44 - 10, bw = 40, top = 24 + (i * 29) % 40;
        img.FillRect(bx, top, bw, 130 - top, brick.At(0.25 + 0.08 * (i % 3)));
        for (int wy = top + 6; wy < 124; wy += 9)
            for (int wx = bx + 4; wx < bx + bw - 4; wx += 8)
                if ((wx * 3 + wy * 7 + i) % 5 < 2)
                    img.FillRect(wx, wy, 4, 5, window.At(((wx + wy) % 7) / 6.0));
    }
    NeonSign(img, 20, 40, "HOTEL", pink, pinkHalo, box, 2);
    NeonSign(img, 150, 58, "BAR", cyan, cyanHalo, box, 2);
    NeonSign(img, 232, 30, "NOODLES", green, greenHalo, box);
    NeonSign(img, 236, 88, "24 HRS", pink, pinkHalo, box);
    // The wet street: the signs mirrored in the puddles.
    img.FillRect(0, 130, 320, 70,
                 [&](int x, int y) { return street.Dither(0.25 + (y - 130) / 140.0, x, y); });
    img.HLine(0, 319, 130, street.At(0.9));
    const int puddles[][3] = {{48, 160, 40}, {170, 150, 30}, {262, 176, 44}, {110, 186, 26}};
    for (const auto& p : puddles) {
        img.FillEllipse(p[0], p[1], p[2], p[2] / 5, street.At(0.05));
        // The reflection: the scene above the street, flipped and broken into ripples.
        for (int y = p[1] - p[2] / 5; y <= p[1] + p[2] / 5; ++y)
            for (int x = p[0] - p[2]; x <= p[0] + p[2]; ++x) {
                const double e =
                    std::pow((x - p[0]) / double(p[2]), 2) + std::pow((y - p[1]) / (p[2] / 5.0), 2);
                if (e > 1.0) continue;
                const int sy = 130 - (y - 130) + ((y % 3 == 0) ? 2 : 0);
                const uint8_t c = img.At(x + ((y % 2) ? 1 : -1), sy);
                if (c == pink || c == cyan || c == green || c == pinkHalo || c == cyanHalo ||
                    c == greenHalo || (c >= window.base && c < window.base + window.count))
                    img.Set(x, y, c);
            }
    }
    // The heroes and the punks.
    const FigureColours razor{skin.At(0.7), outline, leather, outline, denim, denimDark, outline};
    const FigureColours ace{skin.At(0.4), outline, red, redDark, leather, outline, outline};
    const FigureColours punk{skin.At(0.9), mohawk, leatherLight, leather, leather, outline, outline};
    const FigureColours punk2{skin.At(0.6), orange, orange, orangeDark, denimDark, outline, outline};
    auto shadow = [&](int x, int y) { img.FillEllipse(x, y, 12, 3, street.At(0.0)); };
    shadow(96, 170);
    Pose kick = StandingPose(96, 170, 56, 0.18, 1.0, 1);
    kick.kneeFront = {kick.hip.x + 14, kick.hip.y - 4};
    kick.footFront = {kick.hip.x + 30, kick.hip.y - 10};
    Figure(img, kick, razor, 5, 5);
    shadow(138, 168);
    Pose hit = StandingPose(140, 168, 54, 0.25, 0.2, -1);
    hit.head.x += 6;
    hit.neck.x += 4;
    Figure(img, hit, punk, 5, 5);
    for (int i = 0; i < 5; ++i) // the mohican crest
        img.FillRect(hit.head.x - 1 - i, hit.head.y - 10 + i, 3, 3, mohawk);
    // The impact star.
    for (int i = 0; i < 8; ++i) {
        const double a = i * 3.14159265358979 / 4;
        img.Line(128, 118, 128 + static_cast<int>(9 * std::cos(a)), 118 + static_cast<int>(9 * std::sin(a)),
                 i % 2 ? yellow : white);
    }
    shadow(226, 182);
    Figure(img, StandingPose(226, 182, 58, 0.2, 0.9, -1), ace, 5, 5);
    shadow(270, 176);
    Figure(img, StandingPose(270, 176, 56, 0.15, 0.5, -1), punk2, 5, 5);
    shadow(190, 160);
    Figure(img, StandingPose(190, 160, 50, 0.22, 1.0, 1), punk, 5, 5);
    // Rain.
    Rng rng(909);
    for (int i = 0; i < 160; ++i) {
        const int x = rng.Range(0, 319), y = rng.Range(18, 199);
        img.Line(x, y, x - 2, y + 6, rain);
    }
    // The status bar.
    img.FillRect(0, 0, 320, 18, hudBack);
    Fighter(img, 4, 1, "RAZOR", "004500", 0.7, yellow, white, red, outline, white);
    Fighter(img, 118, 1, "ACE", "003120", 0.45, yellow, white, red, outline, white);
    DrawText(img, 230, 1, "JUNO", cyan);
    DrawText(img, 230, 10, "PRESS FIRE", white);
}

void PaintNeonRailway(Image& img, Palette& pal) {
    const Ramp sky = pal.AddStops({{10, 6, 30}, {60, 20, 80}, {160, 60, 110}}, 12);
    const Ramp far = pal.AddRamp({20, 14, 40}, {50, 36, 80}, 3);
    const Ramp steel = pal.AddRamp({20, 24, 40}, {110, 120, 150}, 6);
    const Ramp skin = pal.AddRamp({110, 60, 40}, {240, 190, 150}, 4);
    const uint8_t window = pal.Add({255, 210, 90});
    const uint8_t train = pal.Add({150, 160, 180});
    const uint8_t trainDark = pal.Add({70, 76, 96});
    const uint8_t pink = pal.Add({255, 80, 200});
    const uint8_t cyan = pal.Add({80, 255, 255});
    const uint8_t outline = pal.Add({4, 2, 8});
    const uint8_t white = pal.Add({255, 255, 255});
    const uint8_t yellow = pal.Add({255, 230, 60});
    const uint8_t red = pal.Add({230, 30, 30});
    const uint8_t purple = pal.Add({120, 40, 160});
    const uint8_t purpleDark = pal.Add({60, 20, 90});
    const uint8_t street = pal.Add({24, 22, 36});
    const uint8_t streetLight = pal.Add({50, 48, 70});
    const uint8_t leather = pal.Add({40, 36, 40});
    const uint8_t denim = pal.Add({40, 70, 150});
    const uint8_t steelBlade = pal.Add({220, 220, 240});
    const uint8_t hudBack = pal.Add({20, 10, 30});

    img.Gradient(0, 0, 320, 120, sky, 0.0, 1.0);
    // Parallax layer 1: the far skyline, flat.
    for (int x = 0; x < 320; ++x) {
        const int h = 30 + static_cast<int>(18 * std::abs(std::sin(x * 0.031)) + ((x / 14) % 3) * 8);
        img.VLine(x, 120 - h, 120, far.At(0.0));
    }
    for (int x = 0; x < 320; x += 6)
        for (int y = 80; y < 118; y += 7)
            if ((x * 5 + y) % 11 == 0) img.Set(x, y, window);
    // Layer 2: nearer blocks.
    for (int i = 0; i < 6; ++i) {
        const int bx = i * 60 - 20, top = 50 + (i * 23) % 30;
        img.FillRect(bx, top, 46, 120 - top, far.At(1.0));
        for (int y = top + 5; y < 118; y += 8)
            for (int x = bx + 4; x < bx + 42; x += 7)
                if ((x + y * 3 + i) % 4 == 0) img.FillRect(x, y, 3, 4, window);
    }
    // The elevated railway: deck, girders, pillars, a train rattling over.
    img.FillRect(0, 58, 320, 8, steel.At(0.8));
    img.HLine(0, 319, 58, steel.At(1.0));
    img.FillRect(0, 66, 320, 6, steel.At(0.3));
    for (int x = 0; x < 320; x += 16) {
        img.Line(x, 66, x + 8, 72, steel.At(0.6));
        img.Line(x + 8, 72, x + 16, 66, steel.At(0.6));
    }
    for (int x = 20; x < 320; x += 80) {
        img.FillRect(x, 72, 10, 88, steel.At(0.4));
        img.VLine(x, 72, 160, steel.At(0.7));
    }
    img.FillRect(40, 34, 180, 24, train);
    img.FillRect(40, 54, 180, 4, trainDark);
    for (int i = 0; i < 10; ++i)
        img.FillRect(46 + i * 17, 38, 12, 10, window);
    img.FillRect(224, 34, 96, 24, train);
    for (int i = 0; i < 5; ++i)
        img.FillRect(230 + i * 17, 38, 12, 10, window);
    for (int x = 44; x < 320; x += 40)
        img.FillEllipse(x, 58, 3, 2, outline);
    // A sign under the tracks.
    img.FillRect(120, 80, 80, 14, outline);
    DrawText(img, 126, 84, "KESTREL ST", pink);
    // The street.
    img.FillRect(0, 160, 320, 40, street);
    for (int x = 0; x < 320; x += 40)
        img.FillRect(x, 178, 20, 2, streetLight);
    img.FillRect(0, 120, 320, 40,
                 [&](int x, int y) { return ((x / 24 + y / 12) % 2 == 0) ? far.At(0.0) : far.At(0.5); });
    // Juno on skates, kicking the knife man in the same doorway as always.
    const FigureColours juno{skin.At(0.8), purpleDark, purple, purpleDark, denim, purpleDark, outline};
    const FigureColours knife{skin.At(0.4), outline, leather, outline, leather, outline, outline};
    img.FillRect(200, 116, 30, 44, outline); // the doorway
    img.FillEllipse(140, 176, 12, 3, outline);
    Pose kick = StandingPose(140, 174, 52, 0.15, 0.6, 1);
    kick.kneeFront = {kick.hip.x + 16, kick.hip.y - 2};
    kick.footFront = {kick.hip.x + 30, kick.hip.y - 14};
    Figure(img, kick, juno, 5, 5);
    for (const Point w : {kick.footBack, kick.footFront}) { // skate wheels
        img.FillRect(w.x - 4, w.y + 1, 9, 2, cyan);
        img.Set(w.x - 3, w.y + 3, white);
        img.Set(w.x + 3, w.y + 3, white);
    }
    img.FillEllipse(198, 178, 12, 3, outline);
    Pose hurt = StandingPose(198, 176, 54, 0.25, 0.8, -1);
    hurt.head.x += 5;
    Figure(img, hurt, knife, 5, 5);
    img.Line(hurt.handFront.x, hurt.handFront.y, hurt.handFront.x - 8, hurt.handFront.y - 3, steelBlade);
    DrawText(img, 166, 112, "POW", yellow, 2);
    // Status bar.
    img.FillRect(0, 0, 320, 18, hudBack);
    Fighter(img, 4, 1, "JUNO", "012880", 0.35, cyan, white, red, outline, white);
    DrawText(img, 140, 5, "STAGE 4", yellow);
    DrawText(img, 222, 1, "KNIFE MAN", red);
    Gauge(img, 222, 10, 90, 6, 0.2, red, outline, white);
}

void PaintBladewindPit(Image& img, Palette& pal) {
    const Ramp sand = pal.AddStops({{70, 40, 20}, {170, 120, 70}, {240, 200, 140}}, 28);
    const Ramp stone = pal.AddStops({{20, 14, 12}, {80, 60, 46}, {150, 120, 90}}, 20);
    const Ramp crowdA = pal.AddStops({{20, 12, 10}, {90, 60, 40}, {180, 130, 90}}, 12);
    const Ramp fire = pal.AddStops({{140, 30, 0}, {255, 140, 20}, {255, 250, 180}}, 10);
    const Ramp skin = pal.AddStops({{80, 40, 24}, {180, 110, 70}, {240, 190, 150}}, 10);
    const Ramp metal = pal.AddStops({{40, 40, 46}, {140, 140, 150}, {250, 250, 255}}, 12);
    const Ramp bronze = pal.AddStops({{60, 30, 10}, {170, 110, 40}, {250, 210, 120}}, 10);
    const uint8_t outline = pal.Add({12, 6, 4});
    const uint8_t red = pal.Add({190, 30, 20});
    const uint8_t white = pal.Add({255, 250, 240});
    const uint8_t yellow = pal.Add({255, 220, 60});
    const uint8_t green = pal.Add({60, 200, 60});
    const uint8_t hud = pal.Add({16, 10, 8});
    const std::vector<Ramp> skins = {crowdA, skin,
                                     pal.AddStops({{30, 16, 10}, {96, 60, 40}, {150, 104, 76}}, 6)};
    const std::vector<Ramp> cloths = {
        pal.AddRamp({50, 10, 10}, {200, 70, 50}, 5),   pal.AddRamp({10, 24, 60}, {80, 120, 200}, 5),
        pal.AddRamp({60, 50, 14}, {220, 200, 100}, 5), pal.AddRamp({16, 40, 16}, {100, 170, 80}, 5),
        pal.AddRamp({40, 16, 46}, {170, 100, 180}, 5), pal.AddRamp({60, 56, 50}, {220, 214, 196}, 5)};
    const Ramp hairs = pal.AddStops({{20, 12, 8}, {110, 70, 30}, {220, 190, 110}}, 5);
    const Ramp tunicRed = pal.AddStops({{50, 6, 4}, {170, 30, 20}, {240, 110, 80}}, 8);
    const Ramp tunicBlue = pal.AddStops({{10, 14, 40}, {40, 64, 150}, {130, 160, 230}}, 8);
    const Ramp leather = pal.AddStops({{30, 16, 8}, {100, 60, 30}, {180, 130, 80}}, 8);

    // Two tiers of crowd, every spectator his own: build, skin, clothes, headwear, gesture.
    img.FillRect(0, 0, 320, 110, stone.At(0.05));
    for (int tier = 0; tier < 2; ++tier) {
        const int rowY = 30 + tier * 26;
        const double light = tier == 0 ? 0.3 : 0.5;
        for (int i = 0; i < 34; ++i) {
            const int x = i * 10 + (tier % 2) * 5 - 4 + ((i * 7) % 3);
            const Spectator sp{(i * 2 + tier) % 3, (i * 2 + tier * 3) % 6,
                               (i * 5 + tier) % 6, (i * 3 + tier * 2 + i / 4) % 5,
                               5 + (i * 7) % 3,    (i * 11 + tier) % 3};
            DrawSpectator(img, x, rowY, sp, skins, cloths, hairs, light, outline);
        }
        img.FillRect(0, rowY + 14, 320, 6, [&](int x, int y) {
            return stone.Dither(0.5 + 0.2 * tier - (y - rowY - 14) * 0.04 + 0.1 * ((x / 20) % 2), x, y);
        });
    }
    // The pit wall with torches.
    img.FillRect(0, 80, 320, 34, [&](int x, int y) {
        const int course = (y - 80) / 8;
        const bool joint = (y - 80) % 8 == 0 || (x + course * 13) % 26 == 0;
        return joint ? stone.At(0.1) : stone.Dither(0.55 - (y - 80) / 120.0, x, y);
    });
    for (const int tx : {40, 160, 280}) {
        img.FillRect(tx - 2, 90, 5, 14, outline);
        img.FillRect(tx - 4, 88, 9, 3, bronze.At(0.6));
        for (int i = 0; i < 12; ++i) {
            const int half = (12 - i) / 3;
            img.HLine(tx - half, tx + half, 87 - i, fire.At(0.3 + 0.06 * i));
        }
        // Light thrown on the wall.
        for (int y = 76; y < 114; ++y)
            for (int x = tx - 26; x <= tx + 26; ++x) {
                const uint8_t p = img.At(x, y);
                const double d = std::hypot(x - tx, (y - 90) * 1.4);
                if (d < 26 && p >= stone.base && p + 4 < stone.base + stone.count && Bayer(x, y) > d / 26)
                    img.Set(x, y, static_cast<uint8_t>(p + 4));
            }
    }
    // The sand floor.
    img.FillRect(0, 114, 320, 86, [&](int x, int y) {
        return sand.Dither(
            0.35 + (y - 114) / 130.0 + 0.05 * std::sin(x * 0.3 + y * 0.8) - std::abs(x - 160) / 900.0, x, y);
    });
    // The fighters, traced from film: Volka lunges, his front knee over his foot and his back leg
    // driving; Draven braces behind his shield, sword drawn back over his shoulder.
    img.FillEllipse(100, 183, 46, 4, sand.At(0.08));
    img.FillEllipse(212, 183, 30, 4, sand.At(0.08));
    const Gladiator volka{{126, 92},  {120, 103}, {116, 116}, {104, 136}, {114, 106}, {100, 116}, {88, 106},
                          {124, 106}, {142, 112}, {160, 110}, {78, 160},  {56, 181},  {132, 154}, {136, 181}};
    const Gladiator draven{{202, 91},  {205, 102}, {207, 116}, {210, 137}, {212, 106},
                           {226, 96},  {222, 80},  {199, 106}, {188, 118}, {181, 117},
                           {226, 160}, {236, 181}, {192, 158}, {190, 181}};
    DrawGladiator(img, volka, {skin, tunicRed, leather, metal, outline, outline, true}, 1);
    // Volka's blade, thrust from the hand towards the shield.
    img.ThickLine(volka.handFront.x, volka.handFront.y, volka.handFront.x + 24, volka.handFront.y + 2, 3,
                  outline);
    img.Line(volka.handFront.x + 1, volka.handFront.y - 1, volka.handFront.x + 24, volka.handFront.y + 1,
             metal.At(1.0));
    img.Line(volka.handFront.x + 1, volka.handFront.y, volka.handFront.x + 24, volka.handFront.y + 2,
             metal.At(0.6));
    img.ThickLine(volka.handFront.x - 1, volka.handFront.y - 4, volka.handFront.x + 1, volka.handFront.y + 4,
                  2, bronze.At(0.7));
    DrawGladiator(img, draven, {skin, tunicBlue, leather, metal, outline, bronze.At(0.2), false}, -1);
    // Draven's sword held back over his shoulder.
    img.ThickLine(draven.handBack.x, draven.handBack.y, draven.handBack.x - 14, draven.handBack.y - 20, 3,
                  outline);
    img.Line(draven.handBack.x, draven.handBack.y, draven.handBack.x - 14, draven.handBack.y - 20,
             metal.At(0.95));
    // The round shield on his near arm, a bronze boss, lit from the left.
    const int sx = draven.handFront.x - 2, sy = draven.handFront.y - 6;
    img.FillEllipse(sx, sy, 9, 17, outline);
    img.FillEllipse(sx, sy, 8, 16, [&](int x, int y) {
        const double ex = (x - sx) / 8.0, ey = (y - sy) / 16.0;
        return bronze.Dither(0.85 - 0.4 * ex - 0.25 * ey - 0.2 * (ex * ex + ey * ey), x, y);
    });
    img.Ellipse(sx, sy, 6, 13, bronze.At(0.3));
    img.FillEllipse(sx - 1, sy, 2, 3, metal.At(1.0));
    // Sparks where the blade meets the shield.
    for (int i = 0; i < 10; ++i) {
        const double a = i * 0.6;
        img.Set(184 + static_cast<int>(6 * std::cos(a)), 111 + static_cast<int>(5 * std::sin(a)),
                i % 2 ? yellow : white);
    }
    // The status: stamina and life for both, round and bout.
    img.FillRect(0, 0, 320, 20, hud);
    DrawText(img, 4, 2, "VOLKA", yellow);
    Gauge(img, 4, 11, 110, 4, 0.74, red, outline, bronze.At(0.6));
    Gauge(img, 4, 15, 110, 3, 0.38, green, outline, bronze.At(0.6));
    DrawText(img, 280, 2, "DRAVEN", yellow);
    Gauge(img, 206, 11, 110, 4, 0.52, red, outline, bronze.At(0.6));
    Gauge(img, 206, 15, 110, 3, 0.8, green, outline, bronze.At(0.6));
    DrawCentredText(img, 160, 2, "BOUT 9", white);
    DrawCentredText(img, 160, 11, "47", yellow);
}

namespace {

// A gladiator's bust as the arena's artists draw them: a broad, hard-lit head over bare
// shoulders, each fighter with his own skull, jaw, nose, brow and helmet.
struct GladiatorLook {
    Ramp skin;
    Ramp metal; // helmet and shoulder guard
    Ramp cloth;
    uint8_t hair;
    uint8_t outline;
    int headW, headH; // half-width and half-height of the skull
    int jaw;          // 0 narrow, 1 square, 2 heavy
    int helmet;       // 0 bare, 1 crested, 2 visored bucket, 3 horned, 4 skull cap, 5 hood of mail
    bool beard;
    bool scar;
    int nose; // 0 straight, 1 broken, 2 hooked
};

void GladiatorBust(Image& img, int x, int y, const GladiatorLook& g) {
    const int cx = x + 24, cy = y + 22;
    // Shoulders, lit from the upper left, with a guard on the sword arm.
    img.FillEllipse(cx, y + 50, 22, 12, g.outline);
    img.FillEllipse(cx, y + 50, 21, 11, [&](int px, int py) {
        return g.cloth.Dither(0.7 - (px - cx) / 40.0 - (py - y - 40) / 30.0, px, py);
    });
    img.FillEllipse(cx - 14, y + 41, 8, 5,
                    [&](int px, int py) { return g.metal.Dither(0.9 - (px - cx + 20) / 16.0, px, py); });
    // Neck, then the head with the jaw's own shape.
    img.FillRect(cx - g.headW / 2, cy + g.headH - 4, g.headW, 10, g.skin.At(0.35));
    img.FillEllipse(cx, cy, g.headW + 1, g.headH + 1, g.outline);
    const auto skin = [&](int px, int py) {
        return g.skin.Dither(0.85 - (px - cx + g.headW) / (2.6 * g.headW) - (py - cy) / (3.0 * g.headH), px,
                             py);
    };
    img.FillEllipse(cx, cy, g.headW, g.headH, skin);
    if (g.jaw > 0) {
        const int w = g.headW - 2 + g.jaw;
        img.FillRect(cx - w - 1, cy + 2, 2 * w + 2, g.headH - 1 + g.jaw, g.outline);
        img.FillRect(cx - w, cy + 2, 2 * w, g.headH - 2 + g.jaw, skin);
    }
    // Brow, eyes in shadow, nose, mouth.
    const int ey = cy - 1;
    img.HLine(cx - g.headW + 3, cx - 2, ey - 2, g.skin.At(0.1));
    img.HLine(cx + 2, cx + g.headW - 3, ey - 2, g.skin.At(0.1));
    img.FillRect(cx - 6, ey, 3, 2, g.outline);
    img.FillRect(cx + 3, ey, 3, 2, g.outline);
    img.Set(cx - 5, ey, g.skin.At(0.95));
    img.Set(cx + 4, ey, g.skin.At(0.95));
    if (g.nose == 0) {
        img.VLine(cx, ey, ey + 5, g.skin.At(0.2));
    } else if (g.nose == 1) {
        img.Line(cx, ey, cx + 1, ey + 3, g.skin.At(0.2));
        img.Line(cx + 1, ey + 3, cx - 1, ey + 5, g.skin.At(0.2));
    } else {
        img.Line(cx, ey, cx + 2, ey + 5, g.skin.At(0.2));
        img.HLine(cx - 1, cx + 2, ey + 6, g.skin.At(0.15));
    }
    img.HLine(cx - 3, cx + 3, ey + 9, g.skin.At(0.05));
    if (g.beard) {
        for (int py = ey + 7; py <= cy + g.headH + g.jaw; ++py)
            for (int px = cx - g.headW + 1; px <= cx + g.headW - 1; ++px)
                if (((px + py) & 1) == 0 && img.At(px, py) != g.outline) img.Set(px, py, g.hair);
        img.HLine(cx - 3, cx + 3, ey + 9, g.outline);
    }
    if (g.scar) img.Line(cx + 5, ey - 4, cx + 8, ey + 6, g.skin.At(0.6));
    // The helmet.
    const auto metal = [&](int px, int py) {
        return g.metal.Dither(0.9 - (px - cx + g.headW) / (2.4 * g.headW) - (py - y) / 60.0, px, py);
    };
    const int top = cy - g.headH;
    switch (g.helmet) {
    case 1: // a brimmed bowl with a tall crest
        img.FillEllipse(cx, cy - 5, g.headW + 2, g.headH - 3, g.outline);
        img.FillEllipse(cx, cy - 5, g.headW + 1, g.headH - 4, metal);
        img.FillRect(cx - g.headW - 1, cy - 5, 2 * g.headW + 3, 8, g.skin.At(0.0));
        img.FillRect(cx - g.headW - 3, cy - 6, 2 * g.headW + 7, 2, g.metal.At(0.7));
        img.FillRect(cx - g.headW + 2, cy - 4, 2 * g.headW - 3, 7, skin);
        img.FillRect(cx - 6, ey, 3, 2, g.outline);
        img.FillRect(cx + 3, ey, 3, 2, g.outline);
        for (int i = 0; i < 14; ++i)
            img.VLine(cx - 7 + i, top - 8 + std::abs(i - 7) / 2, top + 1, g.cloth.At(0.4 + 0.04 * i));
        break;
    case 2: // the bucket: a full face of metal with a grille
        img.FillRect(cx - g.headW - 2, top - 2, 2 * g.headW + 5, 2 * g.headH + 2, g.outline);
        img.FillRect(cx - g.headW - 1, top - 1, 2 * g.headW + 3, 2 * g.headH, metal);
        for (int gy = ey - 2; gy < ey + 8; gy += 3)
            img.HLine(cx - g.headW + 3, cx + g.headW - 3, gy, g.outline);
        for (int gx = cx - g.headW + 3; gx <= cx + g.headW - 3; gx += 3)
            img.VLine(gx, ey - 2, ey + 7, g.outline);
        img.FillRect(cx - g.headW - 4, top + 2, 2 * g.headW + 9, 2, g.metal.At(0.95));
        break;
    case 3: // a round cap with two horns
        img.FillEllipse(cx, top + 4, g.headW + 1, 7, g.outline);
        img.FillEllipse(cx, top + 4, g.headW, 6, metal);
        img.HLine(cx - g.headW, cx + g.headW, top + 9, g.metal.At(0.3));
        for (const int side : {-1, 1}) {
            const int hx = cx + side * (g.headW - 1);
            img.FillPolygon({{hx, top + 6},
                             {hx + side * 3, top + 2},
                             {hx + side * 7, top - 10},
                             {hx + side * 5, top - 2},
                             {hx + side * 1, top + 2}},
                            g.hair == g.outline ? g.metal.At(1.0) : g.skin.At(1.0));
        }
        break;
    case 4: // a plain skull cap with a nasal bar
        img.FillEllipse(cx, top + 5, g.headW + 1, 7, g.outline);
        img.FillEllipse(cx, top + 5, g.headW, 6, metal);
        img.FillRect(cx - g.headW, top + 8, 2 * g.headW + 1, 4, skin);
        img.FillRect(cx - 1, top + 6, 3, 9, metal);
        img.HLine(cx - 6, cx - 4, ey - 2, g.skin.At(0.1));
        break;
    case 5: // a hood of mail round the face
        for (int py = top - 3; py < cy + g.headH + 6; ++py)
            for (int px = cx - g.headW - 4; px <= cx + g.headW + 4; ++px) {
                const double u = (px - cx) / (g.headW + 4.0), v = (py - cy) / (g.headH + 5.0);
                const double f = (px - cx) / (g.headW - 1.0), e = (py - cy - 2) / (g.headH - 2.0);
                if (u * u + v * v <= 1.0 && f * f + e * e > 1.0)
                    img.Set(px, py, ((px + py) & 1) ? g.metal.At(0.75 - 0.3 * u) : g.metal.At(0.3 - 0.2 * u));
            }
        break;
    default: // bare: cropped hair
        for (int px = cx - g.headW; px <= cx + g.headW; ++px)
            for (int py = top; py < top + 5 - std::abs(px - cx) / 6; ++py)
                if (img.At(px, py) != g.outline) img.Set(px, py, ((px * 3 + py) % 4) ? g.hair : g.outline);
        break;
    }
}

} // namespace

void PaintBladewindSelect(Image& img, Palette& pal) {
    const Ramp stone = pal.AddStops({{16, 12, 10}, {70, 56, 44}, {130, 110, 90}}, 16);
    const Ramp fire = pal.AddStops({{140, 30, 0}, {255, 140, 20}, {255, 250, 180}}, 8);
    const Ramp skinA = pal.AddStops({{60, 30, 18}, {160, 100, 64}, {230, 180, 140}}, 10);
    const Ramp skinB = pal.AddStops({{90, 50, 30}, {200, 140, 100}, {250, 210, 180}}, 10);
    const Ramp bronze = pal.AddStops({{60, 30, 10}, {170, 110, 40}, {250, 210, 120}}, 12);
    const Ramp red = pal.AddRamp({60, 8, 6}, {210, 50, 40}, 8);
    const Ramp blue = pal.AddRamp({10, 16, 50}, {80, 110, 200}, 8);
    const Ramp green = pal.AddRamp({10, 36, 14}, {90, 160, 70}, 8);
    const Ramp steel = pal.AddRamp({40, 40, 50}, {200, 204, 214}, 8);
    const uint8_t outline = pal.Add({10, 6, 4});
    const uint8_t white = pal.Add({255, 250, 240});
    const uint8_t yellow = pal.Add({255, 220, 60});
    const uint8_t hairDark = pal.Add({30, 20, 14});
    const uint8_t hairFair = pal.Add({220, 190, 110});
    const uint8_t hairRed = pal.Add({170, 60, 20});
    const uint8_t bar = pal.Add({220, 60, 40});
    const uint8_t slot = pal.Add({30, 20, 16});

    img.FillRect(0, 0, 320, 200, [&](int x, int y) {
        const int course = y / 10;
        const bool joint = y % 10 == 0 || (x + course * 17) % 34 == 0;
        return joint ? stone.At(0.05)
                     : stone.Dither(0.35 + 0.1 * std::sin(x * 0.05) - std::abs(y - 100) / 500.0, x, y);
    });
    for (const int tx : {12, 308}) {
        img.FillRect(tx - 2, 40, 5, 16, outline);
        for (int i = 0; i < 14; ++i)
            img.HLine(tx - (14 - i) / 3, tx + (14 - i) / 3, 39 - i, fire.At(0.2 + 0.06 * i));
    }
    DrawText(img, 38, 6, "CHOOSE YOUR GLADIATOR", outline, 2);
    DrawText(img, 36, 4, "CHOOSE YOUR GLADIATOR", yellow, 2);
    struct Gladiator {
        const char* name;
        GladiatorLook look;
        double str, spd, sta;
    };
    // Skin, helmet metal, cloth, hair; skull, jaw, helmet, beard, scar, nose.
    const Gladiator roster[8] = {
        {"VOLKA", {skinA, steel, red, hairDark, outline, 11, 12, 2, 3, true, false, 1}, 0.8, 0.5, 0.6},
        {"DRAVEN", {skinB, bronze, blue, hairFair, outline, 9, 13, 1, 1, false, true, 0}, 0.6, 0.6, 0.8},
        {"MIRA", {skinB, steel, green, hairRed, outline, 8, 11, 0, 0, false, false, 0}, 0.5, 0.9, 0.5},
        {"TAUROK", {skinA, bronze, steel, hairDark, outline, 13, 12, 2, 2, false, false, 1}, 1.0, 0.3, 0.7},
        {"SELIM", {skinA, steel, bronze, hairDark, outline, 9, 12, 0, 5, true, false, 2}, 0.6, 0.8, 0.6},
        {"HESKA", {skinB, bronze, red, hairFair, outline, 9, 11, 1, 4, false, false, 0}, 0.7, 0.7, 0.5},
        {"OKONDO", {skinA, steel, green, hairDark, outline, 12, 14, 1, 0, true, true, 1}, 0.9, 0.4, 0.9},
        {"RUEN", {skinB, bronze, steel, hairRed, outline, 10, 12, 0, 1, false, false, 2}, 0.4, 1.0, 0.4},
    };
    const int selected = 2;
    for (int i = 0; i < 8; ++i) {
        const int px = 24 + (i % 4) * 56, py = 28 + (i / 4) * 66;
        img.FillRect(px, py, 48, 48,
                     [&](int x, int y) { return stone.Dither(0.15 + 0.2 * (y - py) / 48.0, x, y); });
        Image bust(48, 48); // painted apart, so the shoulders stop at the frame
        GladiatorBust(bust, 0, 0, roster[i].look);
        img.Blit(bust, 0, 0, 48, 48, px, py, 0);
        img.Bevel(px - 2, py - 2, 52, 52, bronze.At(0.9), bronze.At(0.2), 2);
        if (i == selected) {
            img.FrameRect(px - 4, py - 4, 56, 56, yellow);
            img.FrameRect(px - 5, py - 5, 58, 58, yellow);
        }
        DrawCentredText(img, px + 24, py + 52, roster[i].name, i == selected ? yellow : white);
    }
    // The chosen fighter's figures.
    const Gladiator& g = roster[selected];
    Panel(img, 248, 28, 64, 114, {stone.At(0.1), bronze.At(0.8), bronze.At(0.15)}, true);
    DrawCentredText(img, 280, 34, g.name, yellow);
    const char* labels[3] = {"STR", "SPD", "STA"};
    const double values[3] = {g.str, g.spd, g.sta};
    for (int i = 0; i < 3; ++i) {
        DrawText(img, 254, 50 + i * 18, labels[i], white);
        Gauge(img, 254, 59 + i * 18, 52, 5, values[i], bar, slot, bronze.At(0.6));
    }
    DrawWrapped(img, 254, 106, 56, "Twin blades, fast feet.", white, 9);
    DrawCentredText(img, 160, 188, "1P  <  >  FIRE", white);
}

} // namespace shotgen
