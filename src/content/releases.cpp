#include "content/releases.h"

#include "core/codes.h"
#include "core/issuedata.h"
#include "core/menumodel.h"
#include "core/tables.h"
#include "platform/dosfile.h"
#include "platform/halt.h"
#include "stats/tally.h"
#include <cstring>

namespace {

constexpr char kShotMarker = 7; // a small filled circle in the menu font

// Reads the next whole record of an open index into the buffer; false at the end of the file
// (a trailing part shorter than a record is not read).
bool ReadNextRecord(pc::DosFile& file, ReleaseRecord& into) {
    ReleaseRecord record;
    uint32_t got = 0;
    PC_CHECK(pc::FileRead(file, &record, kReleaseRecordSize, got));
    if (got < kReleaseRecordSize) return false;
    into = record;
    return true;
}

// A release submenu's title: the group or game-type name in font 2.
std::string CodedTitle(std::string_view name) {
    return WithCode(kFontCode, '2', name);
}

// Gives an empty release menu its one inert item.
void FillEmptyMenu(uint8_t menu, std::string_view label) {
    if (MenuState[menu].itemCount != 0) return;
    MenuState[menu].itemCount = 1;
    FillItem(menu, 1, label, kKindInert, 0);
}

} // namespace

// quirk(index-group-above-10)
uint8_t RecordGroup(const ReleaseRecord& r) {
    return r.group <= kGroupCount ? r.group : 0;
}

// quirk(index-game-type-above-17)
uint8_t RecordGameType(const ReleaseRecord& r) {
    return r.gameType <= kGameTypeCount ? r.gameType : 0;
}

std::string ReleaseLabel(const ReleaseRecord& r) {
    std::string label(1, r.shotCount > 0 && Shared.ScreenShotsAvailable ? kShotMarker : ' ');
    label += FieldText(r.title);
    if (label.size() > 40) label.resize(40);
    return label;
}

void ReadRecord(uint8_t n) {
    pc::DosFile file;
    PC_CHECK(pc::FileOpen(kIssueIndexName, pc::OpenMode::Read, file));
    PC_CHECK(pc::FileSeek(file, static_cast<uint32_t>(n) * kReleaseRecordSize));
    // Reading past the end of a file of records is a read error: quirk(record-gone-error-100).
    if (!ReadNextRecord(file, RecordBuffer)) pc::RunError(pc::kDosReadError, PC_HERE);
    PC_CHECK(pc::FileClose(file));
}

void BuildReleaseMenus(uint8_t sortType) {
    const bool byGroup = sortType != 2;
    const uint8_t sortMenu = byGroup ? kMenuByGroup : kMenuByGameType;
    // Entries 1..named of the sort menu are the groups or the game types; named + 1 is "Other".
    const uint8_t named = byGroup ? kGroupCount : kGameTypeCount;

    if (MenuItem* reviews = MenuItemAt(ReviewsItem.menu, ReviewsItem.item))
        reviews->argument = ReviewsMenuBySort[byGroup ? 1 : 2];
    // From menu 9, which no item leads to: quirk(menu-9-unreachable).
    for (uint8_t m = kMenuReleaseBase; m <= kMenuLastRelease; ++m)
        MenuState[m].itemCount = 0;
    ClearGroupTally();

    pc::DosFile file;
    PC_CHECK(pc::FileOpen(kIssueIndexName, pc::OpenMode::Read, file));
    // Record numbers stop at 150, the last review id: a longer index is read no further.
    // quirk(index-records-to-150)
    for (unsigned n = 0; n <= kMaxRecordNumber && ReadNextRecord(file, RecordBuffer); ++n) {
        const ReleaseRecord& r = RecordBuffer;
        const uint8_t group = RecordGroup(r);
        // The tallies count the index's records alone: quirk(tally-index-only).
        if (group > 0) AddToGroupTally(group, r);

        const uint8_t entry = byGroup ? group : RecordGameType(r);
        const uint8_t t = entry == 0 ? named + 1 : entry;
        const uint8_t s = MenuTable[sortMenu][t]->argument;

        // A submenu holds 30 releases; further ones are counted but not listed: quirk(index-31st-release).
        if (MenuState[s].itemCount >= kReleasesPerMenu) continue;
        const uint8_t k = ++MenuState[s].itemCount;
        FillItem(s, k, ReleaseLabel(r), kKindContent, static_cast<uint8_t>(n));
    }
    PC_CHECK(pc::FileClose(file));

    // Only this sort's menus are titled; the others keep their titles: quirk(unused-sort-titles).
    for (uint8_t i = 1; i <= named; ++i) {
        const uint8_t m = static_cast<uint8_t>(kMenuReleaseBase + i);
        MenuState[m].title.Assign(CodedTitle(byGroup ? GroupDisplayName(i) : GameTypeName(i)));
        FillEmptyMenu(m, byGroup ? "No new releases" : "No releases of this type");
    }
    const uint8_t other = static_cast<uint8_t>(kMenuReleaseBase + named + 1);
    MenuState[other].title.Assign(CodedTitle("Other"));
    if (MenuState[sortMenu].itemCount == named + 1 && MenuState[other].itemCount == 0)
        MenuState[sortMenu].itemCount = named;
}
