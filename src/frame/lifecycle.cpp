#include "frame/lifecycle.h"
#include "content/releases.h"
#include "core/consoleline.h"
#include "core/menumodel.h"
#include "core/shared.h"
#include "embedded/builtin.h"
#include "embedded/issuefiles.h"
#include "frame/detect.h"
#include "frame/fatal.h"
#include "frame/program.h"
#include "menus/mainloop.h"
#include "menus/menu.h"
#include "platform/console.h"
#include "platform/display.h"
#include "platform/dosfile.h"
#include "platform/halt.h"
#include "platform/heap.h"
#include "platform/player.h"
#include "platform/timing.h"
#include "screen/backdrop.h"
#include "screen/pictures.h"
#include "screen/pointer.h"
#include "screen/text.h"
#include "screen/video.h"
#include "shots/shots.h"
#include "shots/vesa.h"

namespace {

constexpr uint32_t kDetectionPause = 500;

void EndLine() {
    PC_CHECK(pc::ConsoleLineEnd());
}

} // namespace

void RunInitialisers() {
    pc::ConsoleInit();
    BuildMenuTree();
    DetectVesa();
    // The locators of the two raw pictures.
    InitTitlePictureLocator();
    InitReviewBackdropLocator();
    InitFontLocator();
}

void RunStartup() {
    pc::SetExitHook(FatalErrorReport);
    ShowDetectionScreen();

    ExtractIssueFiles();
    BuildReleaseMenus(Shared.settings.sortType);
    FadeOut();
    SetVideoMode(kModeInterface);
    ShowScreen(kScreenInterface);

    // An extension of ours: from here on the window's close button ends the program as
    // leaving the top-level menu does. quirk(close-is-orderly-shutdown)
    pc::AllowCloseRequest(true);
}

void ShowDetectionScreen() {
    FadeOut();
    SetVideoMode(kModeText);
    // Start line below the end line: no cursor.
    pc::SetCursorShape(14, 0);

    BlockCopy(kStartupLogo, pc::TextMemory(), sizeof kStartupLogo);
    pc::ConsoleGotoXY(1, 17);
    pc::Delay(kDetectionPause);

    Shared.CpuClass = DetectCpuClass();
    WriteConsoleLine(CpuLine(Shared.CpuClass));
    pc::Delay(kDetectionPause);

    const bool expanded = DetectExpandedMemory();
    WriteConsoleLine(ExpandedMemoryLine(expanded, expanded ? FreeExpandedKilobytes() : 0));
    pc::Delay(kDetectionPause);

    const bool extended = DetectExtendedMemory();
    WriteConsoleLine(ExtendedMemoryLine(extended, extended ? LargestFreeExtendedKilobytes() : 0));
    pc::Delay(kDetectionPause);

    if (MouseReset()) Shared.MousePresent = 1;
    WriteConsoleLine(MouseLine(Shared.MousePresent != 0));
    pc::Delay(kDetectionPause);

    if (pc::FindFirst(kArchiveFileName.data()) == 0) Shared.ScreenShotsAvailable = 1;
    WriteConsoleLine(ScreenShotsLine(Shared.ScreenShotsAvailable));

    EndLine();
    WriteConsoleLine("\xF9"
                     "FInitializing . . .");
}

void RunShutdown() {
    pc::AllowCloseRequest(false);

    PC_CHECK(pc::FileErase(kIssueIndexName));
    PC_CHECK(pc::FileErase(kIssueTextName));
    // Whatever musicOn says: a module muted by "No Music" or the options still runs.
    pc::StopModule();
    pc::HeapRelease(Shared.HeapMark);

    ShowScreen(kScreenMenuBackdrop);
    FadeOut();
    ClearScreen(0);
    SetVideoMode(kModeText);

    for (const auto& line : kClosingLines)
        WriteConsoleLine(line);
    EndLine();

    pc::SetExitHook(nullptr);
}

void ProgramBody() {
    RunInitialisers();
    RunStartup();
    RunMainLoop();
    RunShutdown();
}

void ProgramOnClose() {
    RunShutdown();
}
