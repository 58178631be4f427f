#include "menus/menu.h"
#include <string_view>
#include "content/issuedata.h"
#include "content/tables.h"
#include "platform/halt.h"
#include "platform/heap.h"

MenuItem* MenuTable[kMenuCount + 1][kMenuItemSlots + 1];
uint8_t MenuAllocated[kMenuCount + 1][kMenuItemSlots + 1];
MenuRecord MenuState[kMenuCount + 1];
uint8_t CurrentMenu = 4;
uint8_t MenuDepth = 0;

const uint8_t ReviewsMenuBySort[3] = {0, 7, 8};

namespace {

void ClearMenuTables() {
    for (auto& row : MenuTable)
        for (auto& p : row)
            p = nullptr;
    for (auto& r : MenuState)
        r = MenuRecord{{}, 0, 0, 255};
    for (auto& row : MenuAllocated)
        for (auto& f : row)
            f = 0;
}

} // namespace

void ResetMenus() {
    ClearMenuTables();
    CurrentMenu = 4;
    MenuDepth = 0;
}

MenuItem* AllocateMenuItem(uint8_t menu, uint8_t item) {
    if (MenuAllocated[menu][item] == 0) {
        MenuTable[menu][item] = static_cast<MenuItem*>(pc::HeapGet(sizeof(MenuItem), PC_HERE));
        MenuAllocated[menu][item] = 1;
    }
    MenuItem* p = MenuTable[menu][item];
    p->label.Clear();
    p->kind = 0;
    p->argument = 0;
    return p;
}

MenuItem* FillItem(uint8_t menu, uint8_t item, std::string_view label, uint8_t kind, uint8_t argument) {
    MenuItem* p = AllocateMenuItem(menu, item);
    p->label.Assign(label);
    p->kind = kind;
    p->argument = argument;
    return p;
}

MenuItem* MenuItemAt(uint8_t menu, uint8_t item) {
    if (menu == 0 || menu > kMenuCount || item == 0 || item > kMenuItemSlots) return nullptr;
    return MenuTable[menu][item];
}

namespace {

struct StaticItem {
    std::string_view label;
    uint8_t kind;
    uint8_t argument;
};

// The items take their slots in item order, so they lie on the heap as if all were allocated
// before the first was filled.
template <size_t N> void FillMenu(uint8_t menu, std::string_view title, const StaticItem (&items)[N]) {
    MenuState[menu].title.Assign(title);
    MenuState[menu].itemCount = static_cast<uint8_t>(N);
    for (uint8_t i = 1; i <= N; ++i)
        FillItem(menu, i, items[i - 1].label, items[i - 1].kind, items[i - 1].argument);
}

} // namespace

void BuildMenuTree() {
    ClearMenuTables();
    Shared.HeapMark = pc::HeapMark();

    const StaticItem mainMenu[] = {
        {"Reviews", kKindSubmenu, ReviewsMenuBySort[Shared.settings.sortType]},
        {"Other Reviews", kKindSubmenu, 5},
        {"General Notes", kKindSubmenu, 2},
        {"Expansion Notes", kKindContent, 212},
        {"Advertisements", kKindSubmenu, 3},
        {"Group Scoring", kKindSubmenu, 6},
        {"Options", kKindOptions, 1},
    };
    FillMenu(1, "Main Menu", mainMenu);

    const StaticItem generalNotes[] = {
        {"Notes from the Editor", kKindContent, 200}, {"Programmer's Note", kKindContent, 202},
        {"Warez in this Issue", kKindContent, 201},   {"Vok Review Policy", kKindContent, 204},
        {"Vok Scoring System", kKindContent, 205},    {"Disclaimer", kKindContent, 203},
    };
    FillMenu(2, "General Notes", generalNotes);

    const StaticItem advertisements[] = {
        {AdvertisementLabels[1], kKindAdvertisement, 1},
        {AdvertisementLabels[2], kKindAdvertisement, 2},
    };
    FillMenu(3, "Advertisements", advertisements);

    const StaticItem music[] = {
        {"Sound Blaster (OR COMPATIBLE)", kKindMusic, 1},
        {"Disney Sound Source", kKindMusic, 2},
        {"PC Speaker", kKindMusic, 3},
        {"No Music", kKindMusic, 4},
    };
    FillMenu(4, "Music Selection Menu", music);

    const StaticItem otherReviews[] = {
        {OtherReviewLabels[1], kKindContent, 206},   {OtherReviewLabels[2], kKindContent, 207},
        {OtherReviewLabels[3], kKindContent, 208},   {OtherReviewLabels[4], kKindContent, 209},
        {OtherReviewLabels[5], kKindContent, 210},   {OtherReviewLabels[6], kKindContent, 211},
        {OtherReviewLabels[7], kKindScreenShot, 28}, {OtherReviewLabels[8], kKindScreenShot, 29},
    };
    FillMenu(5, "Other Reviews", otherReviews);

    const StaticItem rankings[] = {
        {"Group Rankings by Size", kKindChartsBySize, 0},
        {"Group Rankings by Score", kKindChartsByScore, 0},
    };
    FillMenu(6, "Group Rankings", rankings);

    MenuState[7].title.Assign("Reviews Sorted By Group");
    for (uint8_t i = 1; i <= kGroupCount; ++i)
        FillItem(7, i, GroupTable[i].displayName.View(), kKindSubmenu, static_cast<uint8_t>(i + 9));
    FillItem(7, kGroupCount + 1, "Other", kKindSubmenu, 20);
    MenuState[7].itemCount = kGroupCount + 1;

    MenuState[8].title.Assign("Reviews Sorted By Game Type");
    for (uint8_t i = 1; i <= kGameTypeCount; ++i)
        FillItem(8, i, GameTypeTable[i].View(), kKindSubmenu, static_cast<uint8_t>(i + 9));
    FillItem(8, kGameTypeCount + 1, "Other", kKindSubmenu, 27);
    MenuState[8].itemCount = kGameTypeCount + 1;
}
