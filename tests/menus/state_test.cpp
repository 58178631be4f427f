// ResetProgramState: each subsystem's state, changed from its start value, is back at it after
// the reset, the screen shots' and the content's as well as the shared ones.
#include "menus/state.h"

#include <gtest/gtest.h>

#include "../support/test_machine.h"
#include "content/texts.h"
#include "content/viewer.h"
#include "core/grouptally.h"
#include "core/menumodel.h"
#include "core/shared.h"
#include "core/viewerlines.h"
#include "screen/pointer.h"
#include "screen/text.h"
#include "shots/gif.h"
#include "shots/vesa.h"

namespace {

// Each table row pairs a change to one subsystem's global state with a predicate that recognises
// its start value, and the single test walks the rows with a reset before and after each change.
// The lambdas capture nothing, which lets them convert to plain function pointers and work
// directly on the globals. Because a reset surrounds each change, the rows do not depend on their
// order.
struct StateCase {
    const char* what;
    void (*change)();
    bool (*atStart)(); // the state as before the initialisers run
};

// A row covers just the fields it changes and compares, so new state needs a row, or a place in
// one, before this test notices that a reset misses it.
const StateCase kCases[] = {
    {"the GIF decoder",
     [] {
         Gif.width = 320;
         Gif.codeSize = 8;
         Gif.prefix[300] = 7;
         Gif.rowNumber = 12;
         Gif.done = true;
     },
     [] {
         // The conditions are joined with and, so the reset has to restore each of these fields,
         // while one differing field is enough for the check that the change shows.
         return Gif.width == 0 && Gif.codeSize == 0 && Gif.prefix[300] == 0 && Gif.rowNumber == 0 &&
                !Gif.done;
     }},
    {"the last shot's palette table",
     [] {
         PaletteTable[0] = 63;
         PaletteTable[767] = 1;
     },
     [] { return PaletteTable == Palette{}; }},
    {"the shots' display",
     [] {
         ShotDisplay.lineWidth = 640;
         ShotDisplay.rowStart = 128;
         ShotDisplay.currentBank = 3;
         ShotDisplay.vesaMode = true;
         ShotDisplay.beyondMemory = true;
         ShotDisplay.rowsOutput = 9;
     },
     [] {
         const ShotDisplayState& d = ShotDisplay;
         // lineWidth starts at 320 rather than 0, so a reset that merely zeroed the struct would
         // fail here.
         return d.lineWidth == 320 && d.rowStart == 0 && d.currentBank == 0 && !d.vesaMode &&
                !d.beyondMemory && d.rowsOutput == 0;
     }},
    {"the VESA flag", [] { VesaDetected = 1; }, [] { return VesaDetected == 0; }},
    {"the viewer's first line", [] { ViewerTop = 23; }, [] { return ViewerTop == 1; }},
    {"the text work buffer", [] { LoadEmbeddedText(kFirstTextId); }, [] { return WorkText().empty(); }},
    {"the settings and flags",
     [] {
         Shared.MousePresent = 1;
         Shared.ScreenShotsAvailable = 1;
     },
     [] { return Shared.MousePresent == 0 && Shared.ScreenShotsAvailable == 0; }},
    {"the record buffer", [] { RecordBuffer.title.Assign("Title"); },
     [] { return RecordBuffer.title.Empty(); }},
    {"the viewer's lines",
     [] {
         ViewerLines.lineCount = 5;
         ViewerLines.line[1].Assign("Line");
     },
     [] { return ViewerLines.lineCount == 0 && ViewerLines.line[1].Empty(); }},
    {"the group tallies", [] { GroupTally[3].releases = 2; }, [] { return GroupTally[3].releases == 0; }},
    {"the menu state",
     [] {
         CurrentMenu = kMenuMain;
         MenuDepth = 2;
     },
     [] { return CurrentMenu == kMenuMusic && MenuDepth == 0; }},
    {"the pointer", [] { Pointer.x = 3; }, [] { return Pointer.x == 180; }},
    {"the text colour", [] { CurrentColour = 4; }, [] { return CurrentColour == 1; }},
};

TEST(ResetProgramState, PutsBackEachSubsystemsState) {
    testing_support::StartIdleMachine();
    for (const StateCase& c : kCases) {
        SCOPED_TRACE(c.what);
        ResetProgramState();
        // A fatal failure here ends the whole test, so the rows after it are not run.
        ASSERT_TRUE(c.atStart()) << "at its start value before the change";
        c.change();
        // Without this check, a predicate blind to the change would let the row pass even if the
        // reset did nothing.
        ASSERT_FALSE(c.atStart()) << "the change shows";
        ResetProgramState();
        EXPECT_TRUE(c.atStart());
    }
}

} // namespace
