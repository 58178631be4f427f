// The static menus that the valid fixture's menus.txt (fixtures/valid/) describes, as the pack
// and the generated tables must give them back: menu 3 left out, menu 6 without a title, labels
// with a colour code, a code page 437 letter and all 40 bytes.
#pragma once
#include <string>
#include <vector>

namespace tool_test {

struct FixtureItem {
    std::string label; // code page 437 with its inline codes
    int kind, argument;
};

struct FixtureMenu {
    int number;
    std::string title;
    std::vector<FixtureItem> items;
};

inline const std::vector<FixtureMenu> kFixtureMenuTree = {
    {1,
     "Main \"Menu\" \\ One",
     {{"Reviews", 1, 0},
      {"\xFA"
       "3Red board",
       1, 2},
      {"Grey board", 1, 5},
      {"Expansion", 4, 212},
      {"Rankings", 1, 6},
      {"Options", 6, 1}}},
    {2,
     "Notes",
     {{"Notes", 4, 200},
      {"List", 4, 201},
      {"Programmer", 4, 202},
      {"Disclaimer", 4, 203},
      {"Policy", 4, 204},
      {"Scores", 4, 205}}},
    {4, "Music", {{"Blaster", 2, 1}, {"Silence", 2, 4}}},
    {5,
     "Other",
     {{"[1/2] \x9A"
       "ber - A",
       4, 206},
      {"[2/2] \x9A"
       "ber - A",
       4, 207},
      {"three", 4, 208},
      {"four", 4, 209},
      {"five", 4, 210},
      {"six", 4, 211},
      {"seven", 5, 28},
      {"1234567890123456789012345678901234567890", 5, 29}}},
    {6, "", {{"By size", 9, 0}, {"By score", 10, 0}}},
};

} // namespace tool_test
