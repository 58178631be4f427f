#include "shots.h"

#include <cstdio>
#include <stdexcept>

#include "gif.h"
#include "painters.h"

namespace shotgen {

const std::vector<ShotEntry>& Shots() {
    static const std::vector<ShotEntry> kShots = {
        {1, "Ashes of Corvane", 320, 200, 256, false, PaintCorvaneDungeon},
        {2, "Ashes of Corvane", 320, 200, 128, false, PaintCorvaneBattle},
        {3, "Turbo Mole", 320, 200, 64, false, PaintMoleDig},
        {4, "Turbo Mole", 320, 200, 32, false, PaintMoleSplit},
        {5, "Iron Provinces", 640, 400, 16, true, PaintProvincesMap},
        {6, "Iron Provinces", 640, 400, 16, false, PaintProvincesBattle},
        {7, "The Lighthouse at Merrow Point", 320, 200, 256, true, PaintMerrowCliffs},
        {8, "The Lighthouse at Merrow Point", 320, 200, 256, false, PaintMerrowVicar},
        {9, "Skyhook Squadron", 320, 200, 256, false, PaintSkyhookCockpit},
        {10, "Gearwhistle", 320, 200, 256, false, PaintGearwhistleBench},
        {11, "Gearwhistle", 320, 200, 16, false, PaintGearwhistleEga},
        {12, "Neon Fist II", 320, 200, 256, false, PaintNeonStreet},
        {13, "Neon Fist II", 320, 200, 64, false, PaintNeonRailway},
        {14, "Redline Rally", 320, 200, 256, false, PaintRallyGravel},
        {15, "Redline Rally", 320, 200, 128, false, PaintRallySnow},
        {16, "Bubble Bandits", 320, 200, 256, false, PaintBubbleMuseum},
        {17, "Mars Colony Directive", 320, 200, 256, false, PaintColonyMap},
        {18, "Mars Colony Directive", 640, 400, 8, false, PaintColonyTerminal},
        {19, "Dr. Fennick's Clockwork Asylum", 320, 200, 256, false, PaintFennickCorridor},
        {20, "Dr. Fennick's Clockwork Asylum", 320, 200, 4, false, PaintFennickTitle},
        {21, "Bladewind Arena", 320, 200, 256, true, PaintBladewindPit},
        {22, "Bladewind Arena", 320, 200, 128, false, PaintBladewindSelect},
        {23, "Fairway Legends Golf", 320, 200, 256, false, PaintGolfTee},
        {24, "Fairway Legends Golf", 320, 200, 32, false, PaintGolfMap},
        {25, "Prairie Gauge", 640, 400, 32, false, PaintPrairieMap},
        {26, "Prairie Gauge", 640, 400, 2, true, PaintPrairieGazette},
        {27, "Chronicles of Varn: Ember Crown", 320, 200, 256, false, PaintVarnRunes},
        {28, "Iron Lattice", 320, 200, 256, false, PaintLatticeGirders},
        {29, "Iron Lattice", 320, 200, 256, false, PaintLatticeWinch},
    };
    return kShots;
}

const std::vector<ShotEntry>& NovemberShots() {
    static const std::vector<ShotEntry> kShots = {
        {1, "Greywater Hunter", 320, 200, 256, true, PaintGreywaterPeriscope},
        {2, "Tincan Thruster", 320, 200, 64, false, PaintTincanCavern},
    };
    return kShots;
}

const std::vector<ShotEntry>* IssueShots(std::string_view number) {
    if (number == "93-10") return &Shots();
    if (number == "93-11") return &NovemberShots();
    return nullptr;
}

std::vector<uint8_t> RenderShot(const ShotEntry& entry) {
    Image img(entry.width, entry.height);
    Palette pal(entry.colours);
    entry.paint(img, pal);
    return EncodeGif(img, pal, entry.interlaced);
}

std::string ShotFileName(int number) {
    char name[16];
    std::snprintf(name, sizeof name, "shot%02d.gif", number);
    return name;
}

} // namespace shotgen
