#include "menus/mainloop.h"
#include "content/viewer.h"
#include "core/menumodel.h"
#include "core/shared.h"
#include "menus/list.h"
#include "menus/options.h"
#include "music/music.h"
#include "platform/input.h"
#include "screen/backdrop.h"
#include "screen/keyinput.h"
#include "screen/pictures.h"
#include "screen/pointer.h"
#include "screen/text.h"
#include "screen/video.h"
#include "screen/widgets.h"
#include "shots/shots.h"

void RunMainLoop() {
    bool quit = false;
    do {
        ClearHotAreas();
        HotAreaTable.area[1] = HotArea{8, 450, 46, 469, 0, 0, 0, kKeyEsc};
        HotAreaTable.count = 1;
        bool rebuild = false;
        quit = false;

        ShowScreen(kScreenMenuBackdrop);
        DrawMenuList();
        DrawButton(10, 450, MenuDepth == 0 ? "Quit" : "Back");

        while (!rebuild && !quit) {
            pc::SetEscapeQuits(MenuDepth == 0);
            const uint16_t clicked = PollMouseHit();
            uint16_t key = 0;
            if (pc::KeyPressed()) key = ReadKeyCode();

            const uint8_t chosen = MoveSelection(key, false);
            // Whatever the item does, the menu screen is rebuilt: quirk(dispatch-rebuilds-menu).
            if (chosen != 0) {
                pc::SetEscapeQuits(false);
                DispatchAction(chosen);
                rebuild = true;
            } else if ((clicked != 0 && HotAreaTable.area[clicked].key == kKeyEsc) || key == kKeyEsc) {
                if (MenuDepth == 0) {
                    quit = true;
                } else {
                    CurrentMenu = MenuState[MenuDepth].returnMenu;
                    --MenuDepth;
                    rebuild = true;
                }
            } else if (clicked != 0 && HotAreaTable.area[clicked].item != 0) {
                // A click selects and performs the item at once. Area 1 is the exit button and
                // every item the program puts in a menu is selectable, so item i is area i + 1.
                // quirk(click-performs-item)
                const uint8_t item = HotAreaTable.area[clicked].item;
                MenuState[CurrentMenu].selection = static_cast<uint8_t>(item + 1);
                MoveSelection(0, true);
                pc::SetEscapeQuits(false);
                DispatchAction(item);
                rebuild = true;
            }
        }
    } while (!quit);
    pc::SetEscapeQuits(false);
}

void DispatchAction(uint8_t item) {
    const MenuItem* chosen = MenuItemAt(CurrentMenu, item);
    // An empty slot does nothing: quirk(empty-area-no-erase).
    if (!chosen) return;
    const uint8_t kind = chosen->kind;
    const uint8_t argument = chosen->argument;

    switch (kind) {
    case kKindSubmenu:
        ++MenuDepth;
        MenuState[MenuDepth].returnMenu = CurrentMenu;
        CurrentMenu = argument;
        break;
    case kKindMusic:
        // musicOn is set before the start is tried: it reads On even when the start failed.
        Shared.settings.musicOn = 1;
        if (argument == kMusicNone) {
            Shared.settings.musicOn = 0;
            SetMusicVolume(0);
        } else if (argument >= kMusicSoundBlaster && argument <= kMusicSpeaker) {
            StartMusic(kModuleFileName, MusicDevice(argument));
        }
        ClearScreen(0);
        ShowScreen(kScreenBlackPalette);
        ShowTitlePicture();
        ShowScreen(kScreenInterface);
        ShowPointer();
        MenuDepth = 0;
        CurrentMenu = kMenuMain;
        break;
    case kKindContent:
        ContentViewer(argument);
        break;
    case kKindChartsBySize:
        ContentViewer(kChartsBySizeId);
        break;
    case kKindChartsByScore:
        ContentViewer(kChartsByScoreId);
        break;
    case kKindOptions:
        RunOptions();
        break;
    case kKindScreenShot:
        ShowScreenShotByNumber(argument, VisibleUtf8(chosen->label.View()));
        break;
    case kKindAdvertisement:
        ShowAdvertisement(argument, VisibleUtf8(chosen->label.View()));
        break;
    default:
        break;
    }
}
