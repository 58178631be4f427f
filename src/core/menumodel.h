// The menu model: items, tables, per-menu state, the stack of entered menus.
#pragma once
#include "core/pstring.h"
#include <cstdint>
#include <string_view>

constexpr uint8_t kMenuCount = 27;        // menus 1..27
constexpr uint8_t kMenuItemSlots = 30;    // items 1..30 of a menu
constexpr uint8_t kMenuTextCapacity = 40; // bytes of a menu's title and of an item's label

// The menus by number.
enum : uint8_t {
    kMenuMain = 1,
    kMenuGeneralNotes = 2,
    kMenuAdvertisements = 3,
    kMenuMusic = 4, // the first menu shown
    kMenuOtherReviews = 5,
    kMenuRankings = 6,
    kMenuByGroup = 7,    // "Reviews" with sort type 1
    kMenuByGameType = 8, // "Reviews" with sort type 2
    // The release submenus: entry e of the sort menu leads to menu kMenuReleaseBase + e, so
    // groups 1..10 have menus 10..19 and their "Other" 20, game types 1..17 have 10..26 and
    // their "Other" 27.
    kMenuReleaseBase = 9,
    kMenuFirstRelease = 10,
    kMenuLastRelease = 27,
};

// Action kinds of an item.
enum : uint8_t {
    kKindNone = 0,          // empty slot: shown, no hot area
    kKindSubmenu = 1,       // argument: menu number
    kKindMusic = 2,         // argument: 1 Sound Blaster, 2 Disney Sound Source, 3 PC speaker, 4 none
    kKindAdvertisement = 3, // argument: picture 1 or 2
    kKindContent = 4,       // argument: content id
    kKindScreenShot = 5,    // argument: screen-shot number
    kKindOptions = 6,
    kKindChartsBySize = 9,
    kKindChartsByScore = 10,
    kKindInert = 255, // selectable, does nothing
};

// The arguments of a music item: the device to play on, or none.
enum : uint8_t { kMusicSoundBlaster = 1, kMusicSoundSource = 2, kMusicSpeaker = 3, kMusicNone = 4 };

struct MenuItem {
    PString<kMenuTextCapacity> label; // may carry colour codes
    uint8_t kind;
    uint8_t argument;
};
static_assert(sizeof(MenuItem) == 43);

// One record per menu; record d is also slot d of the menu stack (its return menu).
struct MenuRecord {
    PString<kMenuTextCapacity> title; // empty: no title
    uint8_t itemCount;
    uint8_t returnMenu;
    uint8_t selection; // hot-area number last selected; 255 = never shown
};

// Indexed from 1: [menu][item].
extern MenuItem* MenuTable[kMenuCount + 1][kMenuItemSlots + 1];
extern uint8_t MenuAllocated[kMenuCount + 1][kMenuItemSlots + 1];
extern MenuRecord MenuState[kMenuCount + 1];
extern uint8_t CurrentMenu; // the menu on screen; 4, the music choice, at start
extern uint8_t MenuDepth;   // 0 at the top level

// The "Reviews" item's target by sort type 1 (by group) and 2 (by game type).
extern const uint8_t ReviewsMenuBySort[3];

// Forgets every table (the items' memory stays with the heap).
void ClearMenuTables();
// ClearMenuTables, and the music menu on screen at the top level: as before the menu tree is built.
void ResetMenus();
// The item of a slot, allocated on first use, emptied every time.
MenuItem* AllocateMenuItem(uint8_t menu, uint8_t item);
// AllocateMenuItem, then the label (cut to 40 bytes), kind and argument.
MenuItem* FillItem(uint8_t menu, uint8_t item, std::string_view label, uint8_t kind, uint8_t argument);
// The item in a slot; none for an empty slot or numbers outside the tables.
MenuItem* MenuItemAt(uint8_t menu, uint8_t item);