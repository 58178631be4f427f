// The group and game-type names.
#pragma once
#include "core/issuedata.h"
#include "core/names.h"
#include "core/pstring.h"
#include <array>
#include <cstdint>
#include <string_view>

// Game types 0..17 as strings of capacity 35.
extern const std::array<PString<kGameTypeNameCapacity>, kGameTypeCount + 1> GameTypeTable;

// Lookups by number; a number beyond the table gives an empty name.
std::string_view GroupCode(uint8_t group);
std::string_view GroupDisplayName(uint8_t group);
std::string_view GameTypeName(uint8_t gameType);
