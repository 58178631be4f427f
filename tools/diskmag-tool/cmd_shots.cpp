// The screen-shot commands. They decode with the program's own GIF decoder (src/shots/gif.cpp),
// giving it a file to read from and a picture in memory to draw into.
#include "cmd_shots.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <sstream>

#include "hostfiles.h"
#include "identity.h"
#include "shots/gif.h"

namespace {

// Where the decoder draws when the tool runs it.
struct Canvas {
    tool::DecodedGif* image = nullptr;
    uint32_t rowStart = 0;
    uint16_t rowsDrawn = 0; // whole rows only: a row the data end inside is not counted
} canvas;

} // namespace

// The decoder's surroundings in the tool.
void RefillReadBuffer(GifSource& source) {
    ssize_t got = read(source.file, source.buffer, kGifBufferSize);
    source.have = got > 0 ? static_cast<uint32_t>(got) : 0;
    source.next = 0;
}

void GifDataFull() {
    canvas.image->dataFull = true;
}

bool PositionRow(uint16_t row) {
    if (row >= canvas.image->height) return false; // the image's own size: rows below are dropped
    canvas.rowStart = uint32_t{row} * canvas.image->width;
    return true;
}

void OutputRow(const uint8_t* pixels, uint16_t width) {
    tool::DecodedGif& image = *canvas.image;
    std::copy(pixels, pixels + std::min(width, image.width), image.pixels.begin() + canvas.rowStart);
    // The decoder puts out a row once its last pixel is in (the column has reached the image's
    // width), and after the data have ended inside a row, the part it reached.
    if (Gif.column >= Gif.width) ++canvas.rowsDrawn;
}

namespace tool {

bool DecodeGifFile(const std::string& path, DecodedGif& out, std::string& error) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = path + ": " + std::strerror(errno);
        return false;
    }
    std::vector<uint8_t> readBuffer(kGifBufferSize), data(kGifBufferSize);
    GifSource source;
    source.file = fd;
    source.buffer = readBuffer.data();
    RefillReadBuffer(source);
    if (source.have < 6 || std::memcmp(readBuffer.data(), "GIF", 3) != 0) {
        close(fd);
        error = path + ": not a GIF file";
        return false;
    }
    source.next = 6;
    ResetGif();
    ResetGifPalette();
    out = DecodedGif{};
    canvas = Canvas{&out};
    const bool image = ReadGifHeader(source, data.data());
    close(fd);
    if (!image) {
        error = path + ": no image in the file";
        return false;
    }
    out.width = std::min<uint16_t>(Gif.width, kGifRowSize);
    out.height = Gif.height;
    out.interlaced = Gif.interlaced;
    out.pixels.assign(size_t{out.width} * out.height, 0);
    DecodeGif();
    out.palette.assign(PaletteTable.begin(), PaletteTable.end());
    out.complete = canvas.rowsDrawn >= out.height;
    return true;
}

int GifCommand(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: diskmag-tool gif FILE OUT\n";
        return 2;
    }
    DecodedGif image;
    std::string error;
    if (!DecodeGifFile(argv[0], image, error)) {
        std::cerr << "diskmag-tool: " << error << '\n';
        return 1;
    }
    const std::string out = argv[1];
    std::string pgm = "P5\n" + std::to_string(image.width) + " " + std::to_string(image.height) + "\n255\n";
    pgm.append(image.pixels.begin(), image.pixels.end());
    const std::string pal(image.palette.begin(), image.palette.end());
    if (!hosttool::WriteFileIfChanged(out + ".pgm", pgm) ||
        !hosttool::WriteFileIfChanged(out + ".pal", pal)) {
        std::cerr << "diskmag-tool: cannot write " << out << ".pgm or " << out << ".pal\n";
        return 1;
    }
    std::cout << argv[0] << ": " << image.width << "x" << image.height
              << (image.interlaced ? ", interlaced" : "") << (image.complete ? "" : ", incomplete")
              << (image.dataFull ? ", data beyond 64000 bytes" : "") << '\n';
    return image.complete && !image.dataFull ? 0 : 1;
}

int ArchiveCommand(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: diskmag-tool archive OUT.DAT OFFSETS.cpp [GIF...]\n";
        return 2;
    }
    const std::string datPath = argv[0], cppPath = argv[1];
    const int count = argc - 2;
    if (count > kMaxShots) {
        std::cerr << "diskmag-tool: " << count << " screen shots; shot numbers are bytes, 1..255\n";
        return 1;
    }
    std::string archive;
    std::vector<uint32_t> offsets;
    int errors = 0;
    for (int i = 0; i < count; ++i) {
        const std::string path = argv[2 + i];
        std::string bytes, error;
        DecodedGif image;
        auto fail = [&](const std::string& why) {
            std::cerr << path << ": error: " << why << '\n';
            ++errors;
        };
        if (!hosttool::ReadWholeFile(path, bytes)) {
            fail("cannot be read");
            continue;
        }
        if (!DecodeGifFile(path, image, error)) {
            std::cerr << "diskmag-tool: " << error << '\n';
            ++errors;
            continue;
        }
        if (Gif.width > 640 || image.height > 400)
            fail("larger than 640x400, the largest screen the viewer has");
        if (image.dataFull) fail("its image data are more than the 64000 bytes the viewer holds");
        if (!image.complete) fail("the image data end before the last row");
        // The table the viewer is built with: quirk(shot-offsets-generated).
        offsets.push_back(static_cast<uint32_t>(archive.size()));
        archive += bytes;
    }
    if (errors) return 1;
    std::ostringstream cpp;
    cpp << "// Generated by diskmag-tool archive: where each screen shot starts in the archive.\n"
           "#include \"embedded/shotoffsets.h\"\n\n"
           "extern const uint8_t kScreenShotCount = "
        << count << ";\nextern const uint32_t ScreenShotOffsets[" << count + 1 << "] = {\n    0,\n";
    for (uint32_t o : offsets)
        cpp << "    " << o << "u,\n";
    cpp << "};\n";
    // An issue without screen shots has no archive: one left by an earlier build goes.
    std::error_code ec;
    const bool archiveDone = count > 0 ? hosttool::WriteFileIfChanged(datPath, archive)
                                       : (std::filesystem::remove(datPath, ec), !ec);
    if (!archiveDone || !hosttool::WriteFileIfChanged(cppPath, cpp.str())) {
        std::cerr << "diskmag-tool: cannot write " << datPath << " or " << cppPath << '\n';
        return 1;
    }
    if (count == 0)
        std::cout << "No screen shots: no archive " << datPath << '\n';
    else
        std::cout << "Archived " << count << " screen shots into " << datPath << " (" << archive.size()
                  << " bytes)\n";
    return 0;
}

} // namespace tool
