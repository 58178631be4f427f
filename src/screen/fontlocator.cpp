// Points the text writer at the five fonts carried in the program.
#include "embedded/builtin.h"
#include "screen/text.h"
#include "screen/video.h"

void InitFontLocator() {
    FontBlock = kFontData;
}
