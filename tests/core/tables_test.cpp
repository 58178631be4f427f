// The group and game-type name tables.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/tables.h"

// Pins the numbering of both tables, since a name is found by its index alone and a reordered
// entry would silently relabel a number. Lookups past the end must give empty text. Game types are
// compared name by name, while groups are checked for general properties only.
TEST(GameTypeTable, NamesByNumber) {
    const struct {
        uint8_t type;
        const char* name;
    } cases[] = {
        {0, "Other"},
        {1, "Action/Arcade"},
        {2, "Educational"},
        {3, "Board Game"},
        {4, "Card Game"},
        {5, "Puzzle Game"},
        {6, "Shooting/Fighting"},
        {7, "Role Playing"},
        {8, "Sports Sim."},
        {9, "Flight Sim."},
        {10, "Gambling Sim."},
        {11, "Strategic Sim."},
        {12, "Auto Sim."},
        {13, "Graphic Advent."},
        {14, "Text Adventure"},
        {15, "Non-Releases"},
        {16, "Updates & Add-Ons"},
        {17, "Foreign Release"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GameTypeName(c.type), c.name) << "game type " << int(c.type);
        // The lookup function and the raw table entry must agree, so both ways of reading a name
        // are covered.
        EXPECT_EQ(GameTypeTable[c.type].View(), c.name);
    }
}

TEST(GameTypeTable, NumbersBeyondTheTableGiveNoName) {
    EXPECT_EQ(GameTypeName(18), "");
    EXPECT_EQ(GameTypeName(255), "");
}

TEST(GroupTable, EntryZeroIsOther) {
    EXPECT_EQ(GroupCode(0), "OTHER");
    EXPECT_EQ(GroupDisplayName(0), "Other");
}

TEST(GroupTable, TenNamedGroupsWithUpperCaseCodes) {
    std::set<std::string> names;
    for (uint8_t g = 1; g <= kGroupCount; ++g) {
        const std::string_view code = GroupCode(g), name = GroupDisplayName(g);
        EXPECT_FALSE(code.empty()) << "group " << int(g);
        EXPECT_FALSE(name.empty()) << "group " << int(g);
        // Only the letters a to z are ruled out; digits and punctuation may appear in a code.
        for (char c : code)
            EXPECT_FALSE(c >= 'a' && c <= 'z') << "group " << int(g) << " code " << code;
        EXPECT_NE(name, "Other");
        names.insert(std::string(name));
    }
    // The set drops duplicates, so this size is reached only if all the display names differ.
    EXPECT_EQ(names.size(), kGroupCount);
    // The literal 11 keeps the table from growing unnoticed: with a larger kGroupCount the loop
    // would demand a code here.
    EXPECT_EQ(GroupCode(11), "");
    EXPECT_EQ(GroupDisplayName(11), "");
}
