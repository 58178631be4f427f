// dm-shotgen OUTDIR [ISSUE]: paints the screen shots of an issue into OUTDIR as shot01.gif,
// shot02.gif, ...: the default issue's 29 (ISSUE 93-10, or none given) or issue 93-11's two.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>

#include "shots.h"

int main(int argc, char** argv) {
    const std::vector<shotgen::ShotEntry>* shots = argc == 2   ? &shotgen::Shots()
                                                   : argc == 3 ? shotgen::IssueShots(argv[2])
                                                               : nullptr;
    if (shots == nullptr) {
        std::fprintf(stderr, "usage: dm-shotgen OUTDIR [93-10 | 93-11]\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    try {
        std::filesystem::create_directories(dir);
        int failures = 0;
        for (const shotgen::ShotEntry& entry : *shots) {
            const std::filesystem::path path = dir / shotgen::ShotFileName(entry.number);
            std::vector<uint8_t> bytes;
            try {
                bytes = shotgen::RenderShot(entry);
            } catch (const std::exception& e) {
                std::fprintf(stderr, "%s: %s\n", path.c_str(), e.what());
                ++failures;
                continue;
            }
            if (bytes.size() > shotgen::kMaxShotBytes) {
                std::fprintf(stderr, "%s: %zu bytes; a screen shot may take at most %zu\n", path.c_str(),
                             bytes.size(), shotgen::kMaxShotBytes);
                ++failures;
                continue;
            }
            std::ofstream out(path, std::ios::binary);
            out.write(reinterpret_cast<const char*>(bytes.data()),
                      static_cast<std::streamsize>(bytes.size()));
            if (!out) {
                std::fprintf(stderr, "%s: cannot write\n", path.c_str());
                ++failures;
            }
        }
        return failures == 0 ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "dm-shotgen: %s\n", e.what());
        return 1;
    }
}
