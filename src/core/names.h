// The group and game-type numbering of the issue and the game-type names, as the program shows
// them and the editor's tool checks and reports them. Depends on nothing but the standard library.
#pragma once
#include <cstdint>
#include <string_view>

constexpr uint8_t kGroupCount = 10;    // groups 1..10; 0 is "Other"
constexpr uint8_t kGameTypeCount = 17; // game types 1..17; 0 is "Other"

// Capacity of a group's code and of its display name (strings of capacity 35).
constexpr uint8_t kGroupNameCapacity = 35;
// Capacity of a game-type name.
constexpr uint8_t kGameTypeNameCapacity = 35;

// Game types 0..17, as the menus and the review page name them.
constexpr std::string_view kGameTypeNames[kGameTypeCount + 1] = {
    "Other",         "Action/Arcade",     "Educational",     "Board Game",      "Card Game",
    "Puzzle Game",   "Shooting/Fighting", "Role Playing",    "Sports Sim.",     "Flight Sim.",
    "Gambling Sim.", "Strategic Sim.",    "Auto Sim.",       "Graphic Advent.", "Text Adventure",
    "Non-Releases",  "Updates & Add-Ons", "Foreign Release",
};
