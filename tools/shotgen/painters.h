// One painter per screen shot, grouped by game type in the painter files.
#pragma once

#include "raster.h"

namespace shotgen {

// Role playing (rpg.cpp)
void PaintCorvaneDungeon(Image& img, Palette& pal);
void PaintCorvaneBattle(Image& img, Palette& pal);
void PaintVarnRunes(Image& img, Palette& pal);
// Action (action.cpp)
void PaintMoleDig(Image& img, Palette& pal);
void PaintMoleSplit(Image& img, Palette& pal);
void PaintBubbleMuseum(Image& img, Palette& pal);
// Strategy (strategy.cpp)
void PaintProvincesMap(Image& img, Palette& pal);
void PaintProvincesBattle(Image& img, Palette& pal);
void PaintColonyMap(Image& img, Palette& pal);
void PaintColonyTerminal(Image& img, Palette& pal);
void PaintPrairieMap(Image& img, Palette& pal);
void PaintPrairieGazette(Image& img, Palette& pal);
// Graphic adventures (adventure.cpp)
void PaintMerrowCliffs(Image& img, Palette& pal);
void PaintMerrowVicar(Image& img, Palette& pal);
void PaintFennickCorridor(Image& img, Palette& pal);
void PaintFennickTitle(Image& img, Palette& pal);
void PaintLatticeGirders(Image& img, Palette& pal);
void PaintLatticeWinch(Image& img, Palette& pal);
// Flight (flight.cpp)
void PaintSkyhookCockpit(Image& img, Palette& pal);
// Puzzle (puzzle.cpp)
void PaintGearwhistleBench(Image& img, Palette& pal);
void PaintGearwhistleEga(Image& img, Palette& pal);
// Fighting (fighting.cpp)
void PaintNeonStreet(Image& img, Palette& pal);
void PaintNeonRailway(Image& img, Palette& pal);
void PaintBladewindPit(Image& img, Palette& pal);
void PaintBladewindSelect(Image& img, Palette& pal);
// Driving and sports (sports.cpp)
void PaintRallyGravel(Image& img, Palette& pal);
void PaintRallySnow(Image& img, Palette& pal);
void PaintGolfTee(Image& img, Palette& pal);
void PaintGolfMap(Image& img, Palette& pal);
// Issue 93-11 (november.cpp)
void PaintGreywaterPeriscope(Image& img, Palette& pal);
void PaintTincanCavern(Image& img, Palette& pal);

} // namespace shotgen
