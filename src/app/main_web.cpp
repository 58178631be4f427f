// diskmag in a browser: the page starts this once it has put the side files into the
// in-memory file system and made it the current directory.
#include "embedded/builtin.h"
#include "frame/program.h"
#include "platform/display.h"
#include "platform/halt.h"
#include "platform/web/web.h"

int main() {
    // Font 1 is the adapter's own character set, which the text screens show.
    pc::SetAdapterFont(kFontData);
    pc::web::Open();
    const int code = pc::RunProgram(ProgramBody, ProgramOnClose);
    pc::web::ShowEnd(code);
    return code;
}
