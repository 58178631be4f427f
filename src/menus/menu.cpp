#include "menus/menu.h"
#include "core/issuedata.h"
#include "core/menumodel.h"
#include "core/shared.h"
#include "core/tables.h"
#include <string_view>

void BuildMenuTree() {
    ClearMenuTables();
    Shared.HeapMark = pc::HeapMark();

    // The menus in number order, each with its title, its count and its items in item
    // order, so the items lie on the heap as if all of a menu were allocated before the first was
    // filled.
    for (uint8_t m = 1; m <= kStaticMenuCount; ++m) {
        const StaticMenu& menu = StaticMenus[m];
        MenuState[m].title.Assign(menu.title);
        MenuState[m].itemCount = menu.itemCount;
        for (uint8_t i = 1; i <= menu.itemCount; ++i)
            FillItem(m, i, menu.items[i - 1].label, menu.items[i - 1].kind, menu.items[i - 1].argument);
    }
    if (MenuItem* reviews = MenuItemAt(ReviewsItem.menu, ReviewsItem.item))
        reviews->argument = ReviewsMenuBySort[Shared.settings.sortType];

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
