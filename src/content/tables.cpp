#include "content/tables.h"

const PString<35> GameTypeTable[18] = {
    MakePString<35>("Other"),
    MakePString<35>("Action/Arcade"),
    MakePString<35>("Educational"),
    MakePString<35>("Board Game"),
    MakePString<35>("Card Game"),
    MakePString<35>("Puzzle Game"),
    MakePString<35>("Shooting/Fighting"),
    MakePString<35>("Role Playing"),
    MakePString<35>("Sports Sim."),
    MakePString<35>("Flight Sim."),
    MakePString<35>("Gambling Sim."),
    MakePString<35>("Strategic Sim."),
    MakePString<35>("Auto Sim."),
    MakePString<35>("Graphic Advent."),
    MakePString<35>("Text Adventure"),
    MakePString<35>("Non-Releases"),
    MakePString<35>("Updates & Add-Ons"),
    MakePString<35>("Foreign Release"),
};

std::string_view GroupCode(uint8_t group) {
    return group <= kGroupCount ? GroupTable[group].code.View() : "";
}

std::string_view GroupDisplayName(uint8_t group) {
    return group <= kGroupCount ? GroupTable[group].displayName.View() : "";
}

std::string_view GameTypeName(uint8_t gameType) {
    return gameType <= kGameTypeCount ? GameTypeTable[gameType].View() : "";
}
