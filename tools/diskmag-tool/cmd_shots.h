// The screen-shot commands of the issue tool: the archive of GIF files end to end with the C++
// of its offset table, and one GIF decoded with the program's decoder.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace tool {

// A GIF decoded by the program's decoder, at the image's own size.
struct DecodedGif {
    uint16_t width = 0, height = 0;
    bool interlaced = false;
    std::vector<uint8_t> pixels;  // width * height palette indices, row after row
    std::vector<uint8_t> palette; // 768 six-bit levels: the palette table after the file
    bool complete = false;        // every row was drawn
    bool dataFull = false;        // the image data did not fit the 64,000-byte buffer
};

// Decodes the GIF file at path (its first six bytes "GIF..."); false with the reason when it
// cannot be read or is no GIF.
bool DecodeGifFile(const std::string& path, DecodedGif& out, std::string& error);

// diskmag-tool archive OUT.DAT OFFSETS.cpp [GIF...]: checks each picture, writes them end to end
// into OUT.DAT and their count and the offsets of their starts as the C++ of kScreenShotCount and
// ScreenShotOffsets. Without pictures (an issue of no screen shots) there is no archive: OUT.DAT
// is removed when it is there.
int ArchiveCommand(int argc, char** argv);
// diskmag-tool gif FILE OUT: decodes FILE into OUT.pgm (indices) and OUT.pal (768 bytes).
int GifCommand(int argc, char** argv);

} // namespace tool
