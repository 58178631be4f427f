// diskmag: the magazine in a window.
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

#include "frame/program.h"
#include "platform/display.h"
#include "platform/halt.h"
#include "platform/machine.h"
#include "platform/present.h"
#include "platform/sdl/window.h"

int main(int argc, char** argv) {
    pc::sdl::Options options;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--integer-scale") == 0) {
            options.integerScale = true;
        } else if (std::strcmp(argv[i], "--help") == 0) {
            std::printf("usage: diskmag [--integer-scale]\n");
            return 0;
        } else {
            std::fprintf(stderr, "diskmag: unknown option %s (usage: diskmag [--integer-scale])\n", argv[i]);
            return 2;
        }
    }
    std::string error;
    if (!pc::sdl::Open(options, error)) {
        std::fprintf(stderr, "diskmag: %s\n", error.c_str());
        return 1;
    }
    pc::ResetMachine();
    const int code = pc::RunProgram(ProgramBody, ProgramOnClose);
    const bool textMode = pc::Display().kind == pc::DisplayKind::Text;
    pc::sdl::Close();
    // As DOS leaves the text screen at the prompt.
    if (textMode) pc::PrintTextScreen(stdout, isatty(STDOUT_FILENO));
    return code;
}
