#include "menus/state.h"

#include "content/content.h"
#include "core/grouptally.h"
#include "core/menumodel.h"
#include "core/shared.h"
#include "core/viewerlines.h"
#include "screen/screen.h"
#include "shots/shots.h"

void ResetProgramState() {
    ResetShared();
    RecordBuffer = ReleaseRecord{};
    ViewerLines = ViewerLineBuffer{};
    ClearGroupTally();
    ResetMenus();
    ResetScreen();
    ResetShots();
    ResetContent();
}
