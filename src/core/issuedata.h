// The issue's own tables, generated at build time from data/issue/.
#pragma once
#include "core/issuelayout.h"
#include "core/names.h"
#include "core/pstring.h"
#include <cstdint>
#include <string_view>

struct GroupEntry {
    PString<kGroupNameCapacity> code;        // upper-case short code, shown on the review page
    PString<kGroupNameCapacity> displayName; // mixed-case name for menus, titles and charts
};

// 0 is "OTHER"/"Other"; 1..10 are the groups.
extern const GroupEntry GroupTable[kGroupCount + 1];
// Earlier-issue totals of groups 1..10 (entry 0 unused).
extern const int32_t PriorMeggage[kGroupCount + 1];
extern const double PriorScore[kGroupCount + 1];

// The static menus 1..6 (entry 0 unused), as its menus.txt describes them: the title and
// the items in order, labels and titles code page 437 bytes with inline codes. A menu the issue
// does not have has no items.
struct StaticMenuItem {
    std::string_view label;
    uint8_t kind;     // an action kind of core/menumodel.h
    uint8_t argument; // 0 for the "Reviews" item, which the program points at the sort menu
};
struct StaticMenu {
    std::string_view title; // empty: no title
    uint8_t itemCount;      // 0..kMenuItemsShown
    const StaticMenuItem* items;
};
extern const StaticMenu StaticMenus[kStaticMenuCount + 1];
// The "Reviews" item: it enters menu 7 or 8, whichever the sort type selects.
struct MenuSlot {
    uint8_t menu, item;
};
extern const MenuSlot ReviewsItem;

// The scrolling line of the first advertisement.
extern const std::string_view TickerText;
