// What an issue's static menus and embedded texts may hold, as the program's formats fix it: the
// editor's tool checks and packs the sources by these facts, and the program is built on them.
// Depends on nothing but the standard library.
#pragma once
#include "core/menumodel.h"
#include "core/viewerlines.h"
#include "embedded/textplaces.h"
#include <cstdint>

// The static menus 1..6 are the (menus.txt); the sort menus 7 and 8 and the release
// menus 9..27 the program builds itself. The program starts on menu 4, the music choice, and a
// music item leads to menu 1, the main menu.
constexpr uint8_t kStaticMenuCount = 6;
static_assert(kStaticMenuCount < kMenuByGroup && kMenuMain <= kStaticMenuCount &&
              kMenuMusic <= kStaticMenuCount);

// Items of a static menu. The list is 18 pixels a row and 10 more, centred in 460 pixels and 20
// lower under a title; from 22 rows with a title (24 without) on, it reaches the Quit/Back button
// at y 449, whose clicks the items' areas there would take (the later area wins). The slots (30)
// and the hot areas (30, the first of them the exit button's) allow more.
constexpr uint8_t kMenuItemsShownTitled = 21;
constexpr uint8_t kMenuItemsShown = 23;
constexpr uint8_t kMenuSelectableItems = kMenuItemSlots - 1;
static_assert(kMenuItemsShown <= kMenuSelectableItems);
// A group's release list (menus 10..19, sorted by group) stands 90 pixels higher, for the group's
// statistics panel below it: from 13 releases on its title leaves the top of the screen. Other
// release lists are placed as the static menus are; every one holds up to 30 (kReleasesPerMenu).
constexpr uint8_t kGroupMenuItemsShown = 12;

// The program carries two advertisement pictures, shown by an item's argument 1 or 2.
constexpr uint8_t kAdvertisementCount = 2;

// An embedded text is copied whole into a work buffer of 5,000 bytes and split into the viewer's
// 125 display lines of 60 bytes.
constexpr uint16_t kTextMaxBytes = 4999;
constexpr uint8_t kTextMaxCarriageReturns = kViewerLineSlots - 1;
constexpr uint8_t kTextLineBytes = kViewerLineCapacity;
// Each store holds whole entries of 2 + at most 4,999 bytes within its 65,535.
static_assert(kTextMaxBytes + 2 <= kTextStoreMaxBytes);
