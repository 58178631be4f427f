#include "menus/state.h"

#include "core/grouptally.h"
#include "core/menumodel.h"
#include "core/shared.h"
#include "core/viewerlines.h"
#include "screen/screen.h"

void ResetProgramState() {
    ResetShared();
    RecordBuffer = ReleaseRecord{};
    ViewerLines = ViewerLineBuffer{};
    ClearGroupTally();
    ResetMenus();
    ResetScreen();
}
