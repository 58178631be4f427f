// The group and game-type names.
#pragma once
#include <cstdint>
#include <string_view>
#include "content/issuedata.h"
#include "frame/shared.h"

constexpr uint8_t kGroupCount = 10;    // groups 1..10; 0 is "Other"
constexpr uint8_t kGameTypeCount = 17; // game types 1..17; 0 is "Other"

extern const PString<35> GameTypeTable[18];

// Lookups by number; a number beyond the table gives an empty name.
std::string_view GroupCode(uint8_t group);
std::string_view GroupDisplayName(uint8_t group);
std::string_view GameTypeName(uint8_t gameType);
