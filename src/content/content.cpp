/*
 * Delegates resetting to the viewer and text code; LoadContent clears ViewerLines itself.
 */
#include "content/content.h"

#include "content/texts.h"
#include "content/viewer.h"

void ResetContent() {
    ResetViewer();
    ResetTextWork();
}
