#include "menus/list.h"
#include "core/codes.h"
#include "core/issuelayout.h"
#include "core/menumodel.h"
#include "core/shared.h"
#include "screen/pointer.h"
#include "screen/text.h"
#include "screen/video.h"
#include "screen/widgets.h"
#include "stats/tally.h"
#include <algorithm>
#include <string>

// The menus give every item a hot area after the exit button's.
static_assert(kMenuSelectableItems == kHotAreaSlots - 1);

namespace {

// The selection marker, row by row; 0 leaves the pixel alone.
constexpr uint8_t kMarker[5][5] = {
    {0, 5, 5, 5, 0}, {5, 4, 4, 4, 3}, {5, 4, 3, 3, 2}, {5, 4, 3, 2, 1}, {0, 3, 2, 1, 0},
};

} // namespace

void DrawMenuList() {
    const uint8_t m = CurrentMenu;
    const MenuRecord& state = MenuState[m];
    const int n = state.itemCount;

    const int H = 18 * n + 10;
    int widest = 0;
    for (int i = 1; i <= n; ++i)
        if (const MenuItem* item = MenuItemAt(m, static_cast<uint8_t>(i)))
            widest = std::max<int>(widest, TextCells(item->label.View()));
    const int W = n == 0 ? 0 : 22 + 8 * widest;

    // A group's release list shows the group's statistics in a panel below it.
    const bool withStatistics =
        Shared.settings.sortType == 1 && m >= kMenuFirstRelease && m <= kMenuReleaseBase + kGroupCount;

    const int X = (360 - W) / 2;
    int Y = (460 - H) / 2;
    if (!state.title.Empty()) Y += 20;
    // Room for the statistics panel.
    if (withStatistics) Y = (470 - H) / 2 - 90;

    if (!state.title.Empty()) {
        DrawButton(static_cast<int16_t>((360 - 8 * TextCells(state.title.View())) / 2),
                   static_cast<int16_t>(Y - 23), WithCode(kFontCode, '4', state.title.View()),
                   pc::RunRole::Title);
    }
    DrawPanel(static_cast<int16_t>(W), static_cast<int16_t>(H), static_cast<int16_t>(X),
              static_cast<int16_t>(Y));

    for (int i = 1; i <= n; ++i) {
        const MenuItem* item = MenuItemAt(m, static_cast<uint8_t>(i));
        if (!item) continue;
        // The table has room for 30 areas; an item beyond them gets none: quirk(area-table-30).
        if (item->kind != kKindNone && HotAreaTable.count < kHotAreaSlots) {
            HotArea& a = HotAreaTable.area[++HotAreaTable.count];
            a.left = static_cast<uint16_t>(X + 15);
            a.top = static_cast<uint16_t>(Y + 18 * (i - 1) + 8);
            a.right = static_cast<uint16_t>(X + W);
            a.bottom = static_cast<uint16_t>(Y + 18 * i + 7);
            a.markerX = static_cast<uint16_t>(X + 7);
            a.markerY = static_cast<uint16_t>(Y + 18 * (i - 1) + 8);
            a.item = static_cast<uint8_t>(i);
            a.key = 0;
        }
        DrawTextAs(static_cast<int16_t>(X + 15), static_cast<int16_t>(Y + 18 * (i - 1) + 5),
                   WithCode(kColourCode, '0', item->label.View()), pc::RunRole::Item);
    }

    if (withStatistics) {
        const auto lines = GroupStatisticsLines(static_cast<uint8_t>(m - kMenuReleaseBase));
        int cells = 0;
        for (const auto& line : lines)
            cells = std::max<int>(cells, TextCells(line));
        const int PW = 10 + 8 * cells;
        const int PX = (360 - PW) / 2;
        const int PY = Y + 18 * n + 15;
        DrawPanel(static_cast<int16_t>(PW), 100, static_cast<int16_t>(PX), static_cast<int16_t>(PY));
        for (int k = 1; k <= 5; ++k)
            DrawText(static_cast<int16_t>(PX + 5), static_cast<int16_t>(PY + 18 * (k - 1) + 5), lines[k - 1]);
    }

    MoveSelection(0, true);
}

uint8_t MoveSelection(uint16_t key, bool forcedRedraw) {
    const uint8_t m = CurrentMenu;
    const int count = HotAreaTable.count;
    const auto hasItem = [](int a) { return HotAreaTable.area[a].item != 0; };

    int s = MenuState[m].selection;
    // Never shown (255) or beyond a shorter menu: nothing to erase, and below the first item is
    // selected (quirk(first-visit-selection)).
    const int old = (s == 255 || s > count) ? 0 : s;
    uint8_t result = 0;

    switch (key) {
    case kKeyEnter:
        if (s >= 1 && s <= count) result = HotAreaTable.area[s].item;
        break;
    case kKeyTab:
    case kKeyDown:
        // The next area, whether or not it stands for an item; Up skips those: quirk(down-tab-no-skip).
        s = s + 1;
        break;
    case kKeyShiftTab:
    case kKeyUp:
        do {
            if (s > 0) s = s - 1;
        } while (s != 0 && !hasItem(s));
        break;
    default:
        break;
    }

    if (s == 0) {
        // Up past the first item: the last one.
        for (int a = count; a >= 1; --a)
            if (hasItem(a)) {
                s = a;
                break;
            }
    } else if (s > count) {
        // Down past the last item, a first visit, or a menu that has become shorter: the first
        // (quirk(first-visit-selection)).
        s = 0;
        for (int a = 1; a <= count; ++a)
            if (hasItem(a)) {
                s = a;
                break;
            }
    }

    MenuState[m].selection = static_cast<uint8_t>(s);
    if (s != 0 && s == old && !forcedRedraw) return result;

    HidePointer();
    // An area without an item has no label to erase: quirk(empty-area-no-erase).
    if (old != 0 && hasItem(old)) {
        const HotArea& a = HotAreaTable.area[old];
        for (int r = 2; r <= 6; ++r)
            DrawLine(static_cast<int16_t>(a.markerX), static_cast<int16_t>(a.markerY + r),
                     static_cast<int16_t>(a.markerX + 4), static_cast<int16_t>(a.markerY + r), kBevelFace);
        if (const MenuItem* item = MenuItemAt(m, a.item))
            DrawTextAs(static_cast<int16_t>(a.left), static_cast<int16_t>(a.top - 3),
                       WithCode(kColourCode, '0', item->label.View()), pc::RunRole::Item);
    }
    if (s != 0 && hasItem(s)) {
        const HotArea& a = HotAreaTable.area[s];
        for (int r = 0; r < 5; ++r)
            for (int k = 0; k < 5; ++k)
                if (kMarker[r][k] != 0)
                    PutPixel(static_cast<int16_t>(a.markerX + k), static_cast<int16_t>(a.markerY + r + 2),
                             kMarker[r][k]);
        if (const MenuItem* item = MenuItemAt(m, a.item))
            DrawTextAs(static_cast<int16_t>(a.left), static_cast<int16_t>(a.top - 3),
                       WithCode(kColourCode, '1', item->label.View()), pc::RunRole::Item, true);
    }
    ShowPointer();
    return result;
}
