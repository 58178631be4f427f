#include "menus/menu.h"
#include "core/menumodel.h"
#include "core/shared.h"
#include "core/tables.h"
#include <string_view>

namespace {

struct StaticItem {
    std::string_view label;
    uint8_t kind;
    uint8_t argument;
};

// The items take their slots in item order, so they lie on the heap as if all were allocated
// before the first was filled.
template <size_t N> void FillMenu(uint8_t menu, std::string_view title, const StaticItem (&items)[N]) {
    static_assert(N <= kMenuItemSlots);
    MenuState[menu].title.Assign(title);
    MenuState[menu].itemCount = static_cast<uint8_t>(N);
    for (size_t i = 1; i <= N; ++i)
        FillItem(menu, static_cast<uint8_t>(i), items[i - 1].label, items[i - 1].kind, items[i - 1].argument);
}

} // namespace

void BuildMenuTree() {
    ClearMenuTables();
    Shared.HeapMark = pc::HeapMark();

    const StaticItem mainMenu[] = {
        {"Reviews", kKindSubmenu, ReviewsMenuBySort[Shared.settings.sortType]},
        {"Other Reviews", kKindSubmenu, kMenuOtherReviews},
        {"General Notes", kKindSubmenu, kMenuGeneralNotes},
        {"Expansion Notes", kKindContent, 212},
        {"Advertisements", kKindSubmenu, kMenuAdvertisements},
        {"Group Scoring", kKindSubmenu, kMenuRankings},
        {"Options", kKindOptions, 1},
    };
    FillMenu(kMenuMain, "Main Menu", mainMenu);

    const StaticItem generalNotes[] = {
        {"Notes from the Editor", kKindContent, 200}, {"Programmer's Note", kKindContent, 202},
        {"Warez in this Issue", kKindContent, 201},   {"Vok Review Policy", kKindContent, 204},
        {"Vok Scoring System", kKindContent, 205},    {"Disclaimer", kKindContent, 203},
    };
    FillMenu(kMenuGeneralNotes, "General Notes", generalNotes);

    const StaticItem advertisements[] = {
        {AdvertisementLabels[1], kKindAdvertisement, 1},
        {AdvertisementLabels[2], kKindAdvertisement, 2},
    };
    FillMenu(kMenuAdvertisements, "Advertisements", advertisements);

    const StaticItem music[] = {
        {"Sound Blaster (OR COMPATIBLE)", kKindMusic, kMusicSoundBlaster},
        {"Disney Sound Source", kKindMusic, kMusicSoundSource},
        {"PC Speaker", kKindMusic, kMusicSpeaker},
        {"No Music", kKindMusic, kMusicNone},
    };
    FillMenu(kMenuMusic, "Music Selection Menu", music);

    const StaticItem otherReviews[] = {
        {OtherReviewLabels[1], kKindContent, 206},   {OtherReviewLabels[2], kKindContent, 207},
        {OtherReviewLabels[3], kKindContent, 208},   {OtherReviewLabels[4], kKindContent, 209},
        {OtherReviewLabels[5], kKindContent, 210},   {OtherReviewLabels[6], kKindContent, 211},
        {OtherReviewLabels[7], kKindScreenShot, 28}, {OtherReviewLabels[8], kKindScreenShot, 29},
    };
    FillMenu(kMenuOtherReviews, "Other Reviews", otherReviews);

    const StaticItem rankings[] = {
        {"Group Rankings by Size", kKindChartsBySize, 0},
        {"Group Rankings by Score", kKindChartsByScore, 0},
    };
    FillMenu(kMenuRankings, "Group Rankings", rankings);

    MenuState[kMenuByGroup].title.Assign("Reviews Sorted By Group");
    for (uint8_t i = 1; i <= kGroupCount + 1; ++i) {
        const std::string_view name = i <= kGroupCount ? GroupTable[i].displayName.View() : "Other";
        FillItem(kMenuByGroup, i, name, kKindSubmenu, static_cast<uint8_t>(kMenuReleaseBase + i));
    }
    MenuState[kMenuByGroup].itemCount = kGroupCount + 1;

    MenuState[kMenuByGameType].title.Assign("Reviews Sorted By Game Type");
    for (uint8_t i = 1; i <= kGameTypeCount + 1; ++i) {
        const std::string_view name = i <= kGameTypeCount ? GameTypeTable[i].View() : "Other";
        FillItem(kMenuByGameType, i, name, kKindSubmenu, static_cast<uint8_t>(kMenuReleaseBase + i));
    }
    MenuState[kMenuByGameType].itemCount = kGameTypeCount + 1;
}
