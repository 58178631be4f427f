// diskmag-headless: the magazine on the virtual machine, driven by a script.
#include <cstdio>

#include "embedded/builtin.h"
#include "frame/program.h"
#include "platform/display.h"
#include "platform/dosfile.h"
#include "platform/halt.h"
#include "platform/headless/headless.h"

int main(int argc, char** argv) {
    // Before anything is written: a signal from here on ends the program in order, and a reader
    // that has gone away (`diskmag-headless script | head`) only loses what is printed.
    pc::headless::HandleSignals();
    // Font 1 is the adapter's own character set, which the text screens show.
    pc::SetAdapterFont(kFontData);
    if (const int bad = pc::headless::Start(argc, argv)) return bad;
    // An installed magazine finds its side files in the data directory beside its executable
    // when the current directory has none. quirk(append-data-directory)
    pc::SetAppendDirectory(pc::DataDirectoryBesideExecutable());
    // One magazine per directory: a second one would rewrite and erase the first one's files.
    // quirk(one-magazine-per-directory)
    if (!pc::LockCurrentDirectory()) {
        std::fprintf(stderr, "diskmag-headless: another diskmag is running in this directory\n");
        return 1;
    }
    try {
        return pc::headless::Finish(pc::RunProgram(ProgramBody, ProgramOnClose), true);
    } catch (const pc::headless::HarnessEnd& end) {
        return pc::headless::Finish(end.status, false);
    }
}
