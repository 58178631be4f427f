// The release menus built from the issue index, for both sorts, and their limits.
#include <cstring>
#include <string>
#include <vector>

#include "core/issuedata.h"
#include "core/tables.h"
#include "issue_fixture.h"

namespace {

using Releases = IssueDirTest;

ListedItem Item(const std::string& title, uint8_t record) {
    return {" " + title, kKindContent, record};
}
std::vector<ListedItem> NoneOfGroup() {
    return {{"No new releases", kKindInert, 0}};
}
std::vector<ListedItem> NoneOfType() {
    return {{"No releases of this type", kKindInert, 0}};
}
std::string Title(std::string_view name) {
    return std::string("\xFB"
                       "2") +
           std::string(name);
}

// What a build of one sort shows: counts, titles and items of the sort menu and of the
// submenus it leads to, and the main menu's first target. (Titles of the submenus the sort
// does not use keep those of the other sort.)
struct MenuSnapshot {
    std::vector<std::vector<ListedItem>> items;
    std::vector<std::string> titles;
    uint8_t reviewsTarget;
    bool operator==(const MenuSnapshot&) const = default;
};
MenuSnapshot Snapshot(uint8_t sortType) {
    MenuSnapshot s;
    const uint8_t sortMenu = sortType == 1 ? 7 : 8, last = sortType == 1 ? 20 : 27;
    s.items.push_back(Listed(sortMenu));
    for (uint8_t m = 10; m <= last; ++m) {
        s.items.push_back(Listed(m));
        s.titles.emplace_back(MenuState[m].title.View());
    }
    s.reviewsTarget = MenuTable[1][1]->argument;
    return s;
}

} // namespace

TEST_F(Releases, ByGroupFilesEveryRecordInRecordOrder) {
    WriteIndex({Release("Alpha", 1), Release("Bravo", 0), Release("Charlie", 3), Release("Delta", 1),
                Release("Echo", 0), Release("Foxtrot", 10)});
    BuildReleaseMenus(1);

    EXPECT_EQ(MenuTable[1][1]->argument, 7);
    EXPECT_EQ(MenuState[7].itemCount, 11);
    EXPECT_EQ(Listed(10), (std::vector{Item("Alpha", 0), Item("Delta", 3)}));
    EXPECT_EQ(Listed(12), (std::vector{Item("Charlie", 2)}));
    EXPECT_EQ(Listed(19), (std::vector{Item("Foxtrot", 5)}));
    EXPECT_EQ(Listed(20), (std::vector{Item("Bravo", 1), Item("Echo", 4)}));
    for (uint8_t m : {11, 13, 14, 15, 16, 17, 18})
        EXPECT_EQ(Listed(m), NoneOfGroup()) << "menu " << int(m);
    for (uint8_t g = 1; g <= 10; ++g)
        EXPECT_EQ(MenuState[9 + g].title.View(), Title(GroupTable[g].displayName.View()));
    EXPECT_EQ(MenuState[20].title.View(), Title("Other"));
    // Menu 9 is emptied and never filled.
    EXPECT_EQ(MenuState[9].itemCount, 0);
}

TEST_F(Releases, OtherIsRemovedWhenNoRecordNeedsIt) {
    WriteIndex({Release("Alpha", 2, 0), Release("Bravo", 5, 0)});
    BuildReleaseMenus(1);
    EXPECT_EQ(MenuState[7].itemCount, 10);
    EXPECT_EQ(MenuState[20].itemCount, 0);

    // By game type both records are "Other"; back by group, "Other" stays removed.
    BuildReleaseMenus(2);
    EXPECT_EQ(MenuState[8].itemCount, 18);
    EXPECT_EQ(Listed(27), (std::vector{Item("Alpha", 0), Item("Bravo", 1)}));
    BuildReleaseMenus(1);
    EXPECT_EQ(MenuState[7].itemCount, 10);
}

TEST_F(Releases, ByGameType) {
    WriteIndex({Release("Alpha", 1, 17), Release("Bravo", 0, 3), Release("Charlie", 4, 17)});
    BuildReleaseMenus(2);

    EXPECT_EQ(MenuTable[1][1]->argument, 8);
    EXPECT_EQ(MenuState[8].itemCount, 17); // no record of type 0: no "Other"
    EXPECT_EQ(Listed(26), (std::vector{Item("Alpha", 0), Item("Charlie", 2)}));
    EXPECT_EQ(Listed(12), (std::vector{Item("Bravo", 1)}));
    for (uint8_t t = 1; t <= 17; ++t) {
        EXPECT_EQ(MenuState[9 + t].title.View(), Title(GameTypeTable[t].View()));
        if (t != 3 && t != 17) {
            EXPECT_EQ(Listed(9 + t), NoneOfType()) << "type " << int(t);
        }
    }
    EXPECT_EQ(MenuState[27].title.View(), Title("Other"));
    // The tallies count by group whatever the sort.
    EXPECT_EQ(GroupTally[1].releases, 1);
    EXPECT_EQ(GroupTally[4].releases, 1);
}

TEST_F(Releases, TogglingTwiceGivesTheSameMenusTalliesAndSlots) {
    std::vector<ReleaseRecord> records;
    for (uint8_t n = 0; n < 20; ++n) {
        ReleaseRecord r = Release("Release " + std::to_string(n), n % 4, static_cast<uint8_t>(n % 6));
        r.zipSize = 100000 * (n + 1);
        r.playability = n % 11;
        records.push_back(r);
    }
    WriteIndex(records);

    BuildReleaseMenus(1);
    const MenuSnapshot byGroup = Snapshot(1);
    const auto tallies = std::vector<GroupTallyEntry>(GroupTally, GroupTally + 11);
    BuildReleaseMenus(2);
    const MenuSnapshot byType = Snapshot(2);
    const uint32_t heapAfterBoth = pc::HeapMemAvail();
    MenuItem* const slot = MenuTable[10][3];

    BuildReleaseMenus(1);
    EXPECT_TRUE(Snapshot(1) == byGroup);
    for (uint8_t g = 1; g <= 10; ++g) {
        EXPECT_EQ(GroupTally[g].releases, tallies[g].releases);
        EXPECT_EQ(GroupTally[g].bytes, tallies[g].bytes);
        EXPECT_EQ(GroupTally[g].score, tallies[g].score);
    }
    BuildReleaseMenus(2);
    EXPECT_TRUE(Snapshot(2) == byType);
    // Slots are reused: no further heap, the same item memory.
    EXPECT_EQ(pc::HeapMemAvail(), heapAfterBoth);
    EXPECT_EQ(MenuTable[10][3], slot);
}

TEST_F(Releases, TheMarkerShowsScreenShotsOnlyWhenTheArchiveIsThere) {
    ReleaseRecord withShots = Release("Shots", 1);
    withShots.firstShot = 4;
    withShots.shotCount = 2;
    WriteIndex({withShots, Release("None", 1)});

    struct Case {
        uint8_t available;
        std::string first, second;
    };
    for (const Case& c : {Case{1, "\x07Shots", " None"}, Case{0, " Shots", " None"}}) {
        Shared.ScreenShotsAvailable = c.available;
        BuildReleaseMenus(1);
        ASSERT_EQ(MenuState[10].itemCount, 2);
        EXPECT_EQ(MenuTable[10][1]->label.View(), c.first);
        EXPECT_EQ(MenuTable[10][2]->label.View(), c.second);
    }
}

TEST_F(Releases, LabelsOfLongTitles) {
    const std::string longest(35, 'T');
    ReleaseRecord overlong = Release("", 2);
    // A length byte above the field's capacity: the title is its 35 bytes.
    overlong.title.len = 200;
    for (auto& c : overlong.title.data)
        c = 'L';
    WriteIndex({Release(longest, 2), overlong});
    BuildReleaseMenus(1);
    EXPECT_EQ(MenuTable[11][1]->label.View(), " " + longest);
    EXPECT_EQ(MenuTable[11][2]->label.View(), " " + std::string(35, 'L'));
}

TEST_F(Releases, NumbersBeyondTheTablesAreFiledAsOther) {
    ReleaseRecord strange = Release("Strange", 11, 18);
    strange.zipSize = 900000;
    ReleaseRecord stranger = Release("Stranger", 255, 255);
    WriteIndex({strange, stranger, Release("Plain", 3, 3)});

    BuildReleaseMenus(1);
    EXPECT_EQ(Listed(20), (std::vector{Item("Strange", 0), Item("Stranger", 1)}));
    EXPECT_EQ(MenuState[7].itemCount, 11);
    for (uint8_t g = 1; g <= 10; ++g)
        EXPECT_EQ(GroupTally[g].releases, g == 3 ? 1 : 0);

    BuildReleaseMenus(2);
    EXPECT_EQ(Listed(27), (std::vector{Item("Strange", 0), Item("Stranger", 1)}));
    EXPECT_EQ(MenuState[8].itemCount, 18);
}

TEST_F(Releases, ASubmenuListsThirtyReleasesAndTheTallyCountsAll) {
    std::vector<ReleaseRecord> records;
    for (int n = 0; n < 32; ++n) {
        ReleaseRecord r = Release("R" + std::to_string(n), 6);
        r.zipSize = 1000;
        records.push_back(r);
    }
    records.push_back(Release("After", 7));
    WriteIndex(records);
    BuildReleaseMenus(1);

    ASSERT_EQ(MenuState[15].itemCount, 30);
    EXPECT_EQ(MenuTable[15][30]->label.View(), " R29");
    EXPECT_EQ(MenuTable[15][30]->argument, 29);
    // The record after the overflow keeps its own number.
    EXPECT_EQ(Listed(16), (std::vector{Item("After", 32)}));
    EXPECT_EQ(GroupTally[6].releases, 32);
    EXPECT_EQ(GroupTally[6].bytes, 32000);
}

TEST_F(Releases, RecordsBeyondNumber150AreNotRead) {
    std::vector<ReleaseRecord> records;
    for (int n = 0; n < 153; ++n) {
        ReleaseRecord r = Release("R" + std::to_string(n), static_cast<uint8_t>(n % 10 + 1));
        r.zipSize = n >= 151 ? 5000000 : 1;
        records.push_back(r);
    }
    WriteIndex(records);
    BuildReleaseMenus(1);

    int listed = 0, counted = 0, bytes = 0;
    uint8_t highest = 0;
    for (uint8_t g = 1; g <= 10; ++g) {
        listed += MenuState[9 + g].itemCount;
        counted += GroupTally[g].releases;
        bytes += GroupTally[g].bytes;
        for (uint8_t i = 1; i <= MenuState[9 + g].itemCount; ++i)
            highest = std::max(highest, MenuTable[9 + g][i]->argument);
    }
    EXPECT_EQ(listed, 151);
    EXPECT_EQ(counted, 151);
    EXPECT_EQ(bytes, 151);
    EXPECT_EQ(highest, 150);
}

TEST_F(Releases, ATrailingPartRecordIsNotRead) {
    WriteIndex({Release("Alpha", 1), Release("Bravo", 1)}, 432);
    BuildReleaseMenus(1);
    EXPECT_EQ(Listed(10), (std::vector{Item("Alpha", 0), Item("Bravo", 1)}));
    EXPECT_EQ(Listed(20), std::vector<ListedItem>{});
    // The buffer keeps the last whole record.
    EXPECT_EQ(FieldText(RecordBuffer.title), "Bravo");
}

TEST_F(Releases, AnEmptyIndexLeavesEveryMenuWithItsInertItem) {
    WriteIndex({});
    BuildReleaseMenus(1);
    for (uint8_t g = 1; g <= 10; ++g)
        EXPECT_EQ(Listed(9 + g), NoneOfGroup());
    EXPECT_EQ(MenuState[7].itemCount, 10);
}

TEST_F(Releases, AMissingOrUnreadableIndexEndsTheProgram) {
    EXPECT_EQ(ExitCodeOf([] { BuildReleaseMenus(1); }), 2);
    std::filesystem::create_directory("REZUDURU.IDX");
    EXPECT_EQ(ExitCodeOf([] { BuildReleaseMenus(1); }), 5);
}

TEST_F(Releases, ReadRecordFillsTheBuffer) {
    ReleaseRecord second = Release("Bravo", 4, 9);
    second.zipSize = 123456;
    second.reviewer.Assign("A. Reviewer");
    WriteIndex({Release("Alpha", 1), second});

    ReadRecord(1);
    EXPECT_EQ(FieldText(RecordBuffer.title), "Bravo");
    EXPECT_EQ(RecordBuffer.zipSize, 123456);
    EXPECT_EQ(FieldText(RecordBuffer.reviewer), "A. Reviewer");
    ReadRecord(0);
    EXPECT_EQ(FieldText(RecordBuffer.title), "Alpha");

    // A record the file no longer holds is a read error; the buffer keeps the last one read.
    EXPECT_EQ(ExitCodeOf([] { ReadRecord(2); }), 100);
    EXPECT_EQ(FieldText(RecordBuffer.title), "Alpha");
}

TEST(ReleaseRecordLayout, FieldsSitWhereTheFileHasThem) {
    // Bytes of an index record as the packing tool writes them.
    uint8_t bytes[433] = {};
    bytes[0] = 0x10, bytes[1] = 0x02;                               // textStart 528
    bytes[5] = 3;                                                   // shotCount
    bytes[6] = 2, bytes[7] = 'O', bytes[8] = 'K';                   // title
    bytes[128] = 0x40, bytes[129] = 0x42, bytes[130] = 0x0F;        // zipSize 1,000,000
    bytes[250] = 13, bytes[251] = 7, bytes[252] = 99;               // gameType, group, lines
    bytes[406] = 1, bytes[407] = 'Z';                               // reviewer
    bytes[427] = 8, bytes[430] = 6, bytes[431] = 2, bytes[432] = 1; // scores, bonus, penalty
    ReleaseRecord r;
    std::memcpy(&r, bytes, sizeof r);
    EXPECT_EQ(r.textStart, 528);
    EXPECT_EQ(r.shotCount, 3);
    EXPECT_EQ(FieldText(r.title), "OK");
    EXPECT_EQ(r.zipSize, 1000000);
    EXPECT_EQ(r.gameType, 13);
    EXPECT_EQ(r.group, 7);
    EXPECT_EQ(r.textLineCount, 99);
    EXPECT_EQ(FieldText(r.reviewer), "Z");
    EXPECT_EQ(r.playability, 8);
    EXPECT_EQ(r.soundScore, 6);
    EXPECT_EQ(r.bonus, 2);
    EXPECT_EQ(r.penalty, 1);
}
