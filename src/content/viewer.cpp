#include "content/viewer.h"

#include "content/extract.h"
#include "content/texts.h"
#include "core/codes.h"
#include "core/shared.h"
#include "platform/input.h"
#include "screen/backdrop.h"
#include "screen/keyinput.h"
#include "screen/pointer.h"
#include "screen/text.h"
#include "screen/video.h"
#include "screen/widgets.h"
#include "shots/shots.h"
#include <string>

uint16_t ViewerTop = 1;

void ResetViewer() {
    ViewerTop = 1;
}

namespace {

// Key codes the viewer answers besides the arrows and the page keys: the letters, and Alt+Q
// (scan code 16), Alt+E (18) and Delete (83) as extended keys.
constexpr uint16_t kKeyQ = 'Q', kKeyE = 'E', kKeyS = 'S';
constexpr uint16_t kKeyAltQ = 16 + 255, kKeyAltE = 18 + 255, kKeyDelete = 83 + 255;

// The strip's row: button texts at y 459, hot areas over y 460..479.
constexpr int16_t kStripTextY = 459;
constexpr uint16_t kStripTop = 460, kStripBottom = 479;

constexpr uint8_t kBarFrame = 18;
constexpr uint8_t kBarLeftColour = 28; // one colour less every 6 columns

bool ShotsOffered() {
    return ShowsReview() && RecordBuffer.shotCount > 0 && Shared.ScreenShotsAvailable;
}

void AddButton(uint16_t textX, std::string_view text, uint16_t x1, uint16_t x2, uint16_t key) {
    DrawButton(static_cast<int16_t>(textX), kStripTextY, text);
    const uint8_t n = ++HotAreaTable.count;
    HotAreaTable.area[n] = HotArea{x1, kStripTop, x2, kStripBottom, 0, 0, 0, key};
}

// "Quit", the paging buttons when the page does not fit one screen, and for a review "Extract"
// and "Screen Shot". The paging buttons' areas reach over the next button; the hit test gives
// the higher-numbered area, so a click there still reaches that button.
void DrawButtonStrip() {
    HotAreaTable.count = 0;
    AddButton(13, "Quit", 10, 48, kKeyEsc);
    uint16_t b = 53;
    if (ViewerLines.lineCount > ViewerLines.pageSize) {
        // Each area reaches over the next button: quirk(pager-areas-overlap).
        AddButton(56, "PgUp", 53, 136, kKeyUp);
        AddButton(99, "PgDn", 95, 210, kKeyDown);
        b = 142;
    }
    if (ShowsReview()) {
        AddButton(b, "Extract", b, static_cast<uint16_t>(b + 68), kKeyAltE);
        b = static_cast<uint16_t>(b + 70);
    }
    if (ShotsOffered()) AddButton(b, "Screen Shot", b, static_cast<uint16_t>(b + 94), kKeyDelete);
}

// The review's title centred on x 180 in font 2 and red, the four labels and the score bars.
void DrawReviewHeading() {
    const ReleaseRecord& r = RecordBuffer;
    const std::string_view title = FieldText(r.title);
    const int half = static_cast<int>(title.size()) / 2;
    DrawText(static_cast<int16_t>(180 - half * 8), 5,
             WithCode(kFontCode, '2', WithCode(kColourCode, '3', title)));
    DrawText(28, 423, WithCode(kColourCode, '6', "Sound"));
    DrawText(28, 436, WithCode(kColourCode, '6', "Graphics"));
    DrawText(170, 423, WithCode(kColourCode, '6', "Originality"));
    DrawText(170, 436, WithCode(kColourCode, '6', "Playability"));
    DrawScoreBar(100, 426, r.soundScore);
    DrawScoreBar(100, 439, r.graphics);
    DrawScoreBar(270, 426, r.originality);
    DrawScoreBar(270, 439, r.playability);
}

} // namespace

bool ShowsReview() {
    return !RecordBuffer.title.Empty();
}

void DrawScoreBar(int16_t x, int16_t y, uint8_t value) {
    const auto At = [](int v) { return static_cast<int16_t>(v); };
    HidePointer();
    for (int i = 0; i <= 60; ++i) {
        PutPixel(At(x + i), y, kBarFrame);
        PutPixel(At(x + i), At(y + 10), kBarFrame);
    }
    for (int row = 1; row <= 9; ++row) {
        PutPixel(x, At(y + row), kBarFrame);
        PutPixel(At(x + 60), At(y + row), kBarFrame);
    }
    if (value < 1 || value > 10) return; // an empty frame: the page shows the pointer at its end
    for (int i = 1; i <= 6 * value - 1; ++i)
        for (int row = 1; row <= 9; ++row)
            PutPixel(At(x + i), At(y + row), static_cast<uint8_t>(kBarLeftColour - i / 6));
    ShowPointer();
}

void DrawViewerPage(bool full) {
    const bool review = ShowsReview();
    if (review)
        ShowScreen(full ? kScreenReviewBackdrop : kScreenReviewPicture);
    else
        ShowScreen(kScreenMenuBackdrop);

    const int top = ViewerTop;
    int last = ViewerLines.lineCount;
    if (ViewerLines.lineCount - top + 1 > ViewerLines.pageSize) last = top + ViewerLines.pageSize - 1;

    // Texts and charts start in the reader's colour; a review's lines carry their own codes and
    // start in whatever colour is left: quirk(review-colour-not-reset).
    if (!review) CurrentColour = Shared.settings.textColour;
    for (int i = top; i <= last; ++i) {
        const int row = 16 * (i - top);
        if (review)
            DrawText(30, static_cast<int16_t>(60 + row), ViewerLines.line[i].View());
        else
            DrawText(10, static_cast<int16_t>(10 + row), ViewerLines.line[i].View());
    }

    // Paging a review redraws only the lines inside the frame: heading, bars and buttons stay.
    // A text's backdrop has erased its buttons, so they come back on every draw.
    if (!review || full) {
        if (review) DrawReviewHeading();
        DrawButtonStrip();
    }
    ShowPointer();
}

void ContentViewer(ContentId id) {
    ClearHotAreas();
    ViewerTop = 1;
    LoadContent(id);
    DrawViewerPage(true);

    bool leave = false;
    while (!leave) {
        uint16_t code = 0;
        const uint16_t hit = PollMouseHit();
        if (hit != 0) code = HotAreaTable.area[hit].key;
        if (pc::KeyPressed()) code = ReadKeyCode(); // a key overrides a click of the same pass

        const int pageSize = ViewerLines.pageSize;
        switch (code) {
        case kKeyEsc:
        case kKeyQ:
        case kKeyAltQ:
            leave = true;
            break;
        case kKeyE:
        case kKeyAltE:
            if (ShowsReview()) ExtractReview();
            break;
        case kKeyUp:
        case kKeyPgUp:
            if (ViewerTop > pageSize) {
                ViewerTop = static_cast<uint16_t>(ViewerTop - pageSize);
                DrawViewerPage(false);
            }
            break;
        case kKeyDown:
        case kKeyPgDn:
            if (ViewerLines.lineCount - ViewerTop + 1 > pageSize) {
                ViewerTop = static_cast<uint16_t>(ViewerTop + pageSize);
                DrawViewerPage(false);
            }
            break;
        case kKeyS:
        case kKeyDelete:
            if (ShotsOffered()) {
                ShowReleaseScreenShots();
                DrawViewerPage(true);
            }
            break;
        default:
            break;
        }
    }
    ShowScreen(ShowsReview() ? kScreenInterface : kScreenMenuBackdrop);
}
