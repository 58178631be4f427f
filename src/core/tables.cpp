/*
 * Turns the game-type names into a table of fixed-capacity strings and looks up group and
 * game-type names by number, checking each number before it indexes a table.
 */
#include "core/tables.h"

#include <utility>

namespace {

// The index pack makes one string per number, so the array's size follows the sequence passed in.
template <size_t... I> constexpr auto GameTypeStrings(std::index_sequence<I...>) {
    return std::array<PString<kGameTypeNameCapacity>, sizeof...(I)>{
        MakePString<kGameTypeNameCapacity>(kGameTypeNames[I])...};
}

} // namespace

const std::array<PString<kGameTypeNameCapacity>, kGameTypeCount + 1> GameTypeTable =
    GameTypeStrings(std::make_index_sequence<kGameTypeCount + 1>());

// These three give an empty name beyond their tables: quirk(name-lookup-bounds).
std::string_view GroupCode(uint8_t group) {
    return group <= kGroupCount ? GroupTable[group].code.View() : "";
}

std::string_view GroupDisplayName(uint8_t group) {
    return group <= kGroupCount ? GroupTable[group].displayName.View() : "";
}

std::string_view GameTypeName(uint8_t gameType) {
    // The last number is included: 17 still finds a name, 18 gives the empty one.
    return gameType <= kGameTypeCount ? GameTypeTable[gameType].View() : "";
}
