// The options screen. Every change acts on Settings at once; the screens that read a setting
// pick it up the next time they are drawn, except the release menus, rebuilt here.
#include "menus/options.h"

#include "content/releases.h"
#include "core/codes.h"
#include "core/shared.h"
#include "music/music.h"
#include "platform/input.h"
#include "screen/backdrop.h"
#include "screen/keyinput.h"
#include "screen/pointer.h"
#include "screen/text.h"
#include "screen/video.h"
#include "screen/widgets.h"
#include <string>

namespace {

constexpr uint16_t kKeyPlus = '+', kKeyMinus = '-', kKeyMusic = 'M', kKeySort = 'S', kKeyTextColour = 'T',
                   kKeyReviewBackground = '1', kKeyMenuBackground = '2';

constexpr uint8_t kVolumeColour = 33;

const PString<10> kSortNames[3] = {{}, MakePString<10>("Group"), MakePString<10>("Game Type")};
// The leading digit is the argument of the colour code drawn before the name, so each name
// shows in the scheme it names.
const char* const kTextColourNames[5] = {"", "1Green", "2Blue", "3Red", "4White"};

// The options screen's areas, in their order as areas 1..8.
const HotArea kOptionAreas[8] = {
    {0, 450, 38, 469, 0, 0, 0, kKeyEsc},
    {130, 318, 160, 338, 0, 0, 0, kKeyPlus},
    {200, 318, 230, 338, 0, 0, 0, kKeyMinus},
    {50, 139, 293, 155, 0, 0, 0, kKeyMusic},
    {50, 156, 293, 172, 0, 0, 0, kKeySort},
    {50, 173, 293, 189, 0, 0, 0, kKeyReviewBackground},
    {50, 190, 293, 206, 0, 0, 0, kKeyMenuBackground},
    {50, 207, 293, 224, 0, 0, 0, kKeyTextColour},
};

std::string Red() {
    return WithCode(kColourCode, '3', "");
}

// One option line: the hot key, the glyph of byte 0xF9 (no code for the graphics writer), the
// rest of the name up to the colon, then the value. quirk(option-line-dot-glyph)
void DrawOptionLine(int16_t y, char hotKey, const char* rest, std::string_view value) {
    std::string line = Red();
    line += hotKey;
    line += static_cast<char>(0xF9);
    line += rest;
    line += Red();
    line += value;
    DrawText(50, y, line);
}

std::string_view OnOff(uint8_t value) {
    return OnOffNames[value ? 1 : 0].View();
}

} // namespace

void DrawOptions() {
    const Settings& s = Shared.settings;
    DrawButton(130, 114, WithCode(kFontCode, '4', "Option Menu"));
    DrawButton(10, 450, "Back");
    DrawPanel(267, 95, 46, 134);
    DrawOptionLine(139, 'M', "usic             :", OnOff(s.musicOn));
    DrawOptionLine(156, 'S', "ort Type         :", kSortNames[s.sortType == 2 ? 2 : 1].View());
    DrawOptionLine(173, '1', "Review Background:", OnOff(s.reviewBackground));
    DrawOptionLine(190, '2', "Menu Background  :", OnOff(s.menuBackground));
    // The last colour code takes its argument from the name's leading digit; the 0xF9 after the
    // hot key is drawn as its glyph (quirk(option-line-dot-glyph)).
    std::string line =
        Red() + "T" + static_cast<char>(0xF9) + "ext Colour       :" + static_cast<char>(kColourCode);
    line += kTextColourNames[s.textColour >= 1 && s.textColour <= 4 ? s.textColour : 4];
    DrawText(50, 207, line);
}

void DrawVolumeBar() {
    const int v = Shared.settings.musicVolume / 5; // 0..51
    HidePointer();
    for (int y = 332; y >= 332 - v; --y)
        DrawLine(170, static_cast<int16_t>(y), 188, static_cast<int16_t>(y), kVolumeColour);
    for (int y = 331 - v; y >= 281; --y)
        DrawLine(170, static_cast<int16_t>(y), 188, static_cast<int16_t>(y), 0);
    ShowPointer();
}

void RunOptions() {
    Settings& s = Shared.settings;
    ShowScreen(kScreenMenuBackdrop);
    DrawOptions();

    // The table is not emptied first: areas beyond the count take no part in hit tests.
    for (int i = 0; i < 8; ++i)
        HotAreaTable.area[i + 1] = kOptionAreas[i];
    HotAreaTable.count = 8;

    DrawButton(130, 315, " + ");
    DrawButton(200, 315, " - ");
    HidePointer();
    DrawLine(169, 280, 189, 280, kVolumeColour);
    DrawLine(169, 332, 189, 332, kVolumeColour);
    DrawLine(169, 280, 169, 332, kVolumeColour);
    DrawLine(189, 280, 189, 332, kVolumeColour);
    ShowPointer();
    DrawVolumeBar();

    for (;;) {
        uint16_t area = PollMouseHit();
        uint16_t key = 0;
        if (pc::KeyPressed()) key = ReadKeyCode();
        if (key != 0) {
            // A key stands for the highest-numbered area that carries it; a key that none carries
            // leaves the click of this poll in force: quirk(options-key-keeps-click).
            for (uint16_t a = HotAreaTable.count; a >= 1; --a)
                if (HotAreaTable.area[a].key == key) {
                    area = a;
                    break;
                }
        }
        if (area == 0) continue;

        switch (HotAreaTable.area[area].key) {
        case kKeyEsc:
            return;
        case kKeyPlus:
            if (s.musicVolume < 251) SetMusicVolume(static_cast<uint8_t>(s.musicVolume + 5));
            DrawVolumeBar();
            break;
        case kKeyMinus:
            if (s.musicVolume > 4) SetMusicVolume(static_cast<uint8_t>(s.musicVolume - 5));
            DrawVolumeBar();
            break;
        case kKeyMusic:
            s.musicOn = static_cast<uint8_t>(s.musicOn ? 0 : 1);
            SetMusicVolume(s.musicOn ? 255 : 0);
            DrawVolumeBar();
            DrawOptions();
            break;
        case kKeySort:
            s.sortType = static_cast<uint8_t>(s.sortType == 1 ? 2 : 1);
            BuildReleaseMenus(s.sortType);
            DrawOptions();
            break;
        case kKeyTextColour:
            s.textColour = static_cast<uint8_t>(s.textColour == 4 ? 1 : s.textColour + 1);
            DrawOptions();
            break;
        case kKeyReviewBackground:
            s.reviewBackground = static_cast<uint8_t>(s.reviewBackground ? 0 : 1);
            DrawOptions();
            break;
        case kKeyMenuBackground:
            s.menuBackground = static_cast<uint8_t>(s.menuBackground ? 0 : 1);
            // The backdrop in its new style erases the volume frame, its labels and the bar;
            // only '+', '-' or 'M' bring the bar back: quirk(options-background-erases-bar).
            ShowScreen(kScreenMenuBackdrop);
            DrawOptions();
            break;
        default:
            break;
        }
    }
}
