// Writes the screen shot of the recipe "add a screen shot to the menus" (new_shot.h) to a GIF file.
// usage: write_new_shot OUT.gif
#include <cstdio>
#include <fstream>

#include "new_shot.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: write_new_shot OUT.gif\n");
        return 2;
    }
    const std::string gif = recipe_test::NewShotFile();
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out.write(gif.data(), static_cast<std::streamsize>(gif.size()));
    out.close();
    if (!out) {
        std::fprintf(stderr, "write_new_shot: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
