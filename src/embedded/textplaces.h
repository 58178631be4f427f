// The embedded texts by id: the range of ids a text may have, the two stores that hold them and
// where in them each text of the issue lies. Here, below the shared types, so that the stores'
// reader sees it as well as core/issuelayout.h. Depends on nothing but the standard library.
#pragma once
#include <cstdint>

// A text's id is the one-byte argument of a menu item and the viewer's content id, of which
// 0..150 are the reviews and 160, 161 the ranking charts: the texts take 200..255.
constexpr uint8_t kTextIdMin = 200;
constexpr uint8_t kTextIdMax = 255;
constexpr unsigned kTextIdCount = kTextIdMax - kTextIdMin + 1; // 56

// The texts lie in two stores, each a run of entries end to end: a 16-bit little-endian entry
// size that counts its own two bytes, then the text. A store's own size is a 16-bit number too,
// so a store holds at most 65,535 bytes of entries; its entries are numbered by a byte.
constexpr uint8_t kTextStoreCount = 2;
constexpr uint32_t kTextStoreMaxBytes = 65535;
static_assert(kTextIdCount <= 255, "every text fits one store's entry numbers");

struct TextPlace {
    uint8_t store;    // 1 or 2; 0: the issue has no text of this id
    uint8_t position; // entry number within the store, from 1
};

// Generated from the menus.txt: the lowest and the highest id of its texts, and the place
// of each id from the one to the other (index id - kFirstTextId).
extern const uint8_t kFirstTextId;
extern const uint8_t kLastTextId;
extern const TextPlace kTextPlaces[];
