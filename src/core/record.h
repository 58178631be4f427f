// The issue files' names and layout: the index record and the text line, as the program reads
// them and the editor's tool writes them. Depends on nothing but the standard library.
#pragma once
#include "core/pstring.h"
#include "embedded/issuefilenames.h"
#include <bit>
#include <cstddef>
#include <cstdint>

static_assert(std::endian::native == std::endian::little, "the index's integers are read in place");

constexpr uint32_t kReleaseRecordSize = 433;
constexpr uint32_t kTextLineSize = 60;
// Record numbers 0..150: the range of review ids of the content viewer.
constexpr uint8_t kMaxRecordNumber = 150;
// Releases a submenu can hold (the menu table's row).
constexpr uint8_t kReleasesPerMenu = 30;

// One index record, exactly as the file holds it: no padding, integers little-endian.
#pragma pack(push, 1)
struct ReleaseRecord {
    int32_t textStart; // first 60-byte line of the review in the issue text file
    uint8_t firstShot; // first screen shot in the archive; 0 = none
    uint8_t shotCount; // screen shots from firstShot on; 0 = none
    PString<35> title; // also the menu label
    PString<29> fileName;
    uint8_t diskCount;
    PString<10> groupText; // shown instead of the table's code when group is 0
    PString<30> distributor;
    PString<8> releaseDate;
    int32_t installedSize;    // 0 = not given
    int32_t zipSize;          // 0 = not given; counted in the tallies
    PString<35> gameTypeText; // shown instead of the table's name when gameType is 0
    PString<40> soundSupport;
    PString<40> videoSupport;
    uint8_t gameType;      // 0..17; 0 = other
    uint8_t group;         // 0..10; 0 = other, no tally
    uint8_t textLineCount; // review lines, at most 100
    PString<29> installNote1;
    PString<29> installNote2;
    PString<10> reviewTime;
    PString<40> docs;
    PString<40> cheats;
    PString<20> reviewer;
    uint8_t playability; // scores 0..10
    uint8_t graphics;
    uint8_t originality;
    uint8_t soundScore;
    uint8_t bonus;   // points added to the release score
    uint8_t penalty; // points subtracted from it
};
#pragma pack(pop)

static_assert(sizeof(ReleaseRecord) == kReleaseRecordSize);
static_assert(offsetof(ReleaseRecord, title) == 6);
static_assert(offsetof(ReleaseRecord, diskCount) == 72);
static_assert(offsetof(ReleaseRecord, installedSize) == 124);
static_assert(offsetof(ReleaseRecord, zipSize) == 128);
static_assert(offsetof(ReleaseRecord, gameTypeText) == 132);
static_assert(offsetof(ReleaseRecord, gameType) == 250);
static_assert(offsetof(ReleaseRecord, group) == 251);
static_assert(offsetof(ReleaseRecord, installNote1) == 253);
static_assert(offsetof(ReleaseRecord, reviewer) == 406);
static_assert(offsetof(ReleaseRecord, penalty) == 432);
