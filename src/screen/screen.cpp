#include "screen/screen.h"

#include "screen/pointer.h"
#include "screen/text.h"
#include "screen/video.h"
#include "screen/widgets.h"

void ResetScreen() {
    ResetVideo();
    ResetText();
    ResetPointer();
    ClearHotAreas();
}
