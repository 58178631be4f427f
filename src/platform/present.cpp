// Presenting and capturing the displayed frame.
#include "platform/present.h"

#include <png.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/cp437.h"
#include "platform/machine.h"

namespace pc {

namespace {

constexpr int kCellWidth = 8, kCellHeight = 16;

// The adapter's character set, as the executable hands it over; none draws blank cells.
const uint8_t* adapterFont = nullptr;

// The glyph row bits of character c.
uint8_t GlyphRow(uint8_t c, int row) {
    return adapterFont ? adapterFont[c * kCellHeight + row] : 0;
}

bool BlankCell(uint8_t c) {
    return c == 0x20 || c == 0x00;
}

std::string Reason(const std::string& path) {
    return path + ": " + std::strerror(errno);
}

// The columns of a text row up to its last non-blank cell.
int UsedColumns(const Machine& m, int row) {
    int end = kTextColumns;
    while (end > 0 && BlankCell(m.text[2 * (row * kTextColumns + end - 1)])) --end;
    return end;
}

// The displayed frame as FrameChanged sees it, handed to visit(data, size) part by part: the
// mode, the DAC, then the visible memory.
template <typename Visit>
void FrameParts(Visit visit) {
    const Machine& m = TheMachine();
    const DisplayState& d = m.display;
    const uint8_t head[8] = {static_cast<uint8_t>(d.kind),
                             static_cast<uint8_t>(d.width), static_cast<uint8_t>(d.width >> 8),
                             static_cast<uint8_t>(d.height), static_cast<uint8_t>(d.height >> 8),
                             static_cast<uint8_t>(d.stride), static_cast<uint8_t>(d.stride >> 8),
                             d.biosMode};
    visit(head, sizeof head);
    visit(m.dac.data(), m.dac.size());
    if (d.kind == DisplayKind::Text)
        visit(m.text.data(), m.text.size());
    else
        visit(m.video.data(), std::min<size_t>(static_cast<size_t>(d.stride) * d.height, m.video.size()));
}

} // namespace

void SetAdapterFont(const uint8_t* glyphs) {
    adapterFont = glyphs;
}

bool WriteWhole(const std::string& path, const void* data, size_t size, std::string& error) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        error = Reason(path);
        return false;
    }
    const bool ok = std::fwrite(data, 1, size, f) == size;
    const bool closed = std::fclose(f) == 0;
    if (!ok || !closed) {
        error = Reason(path);
        return false;
    }
    return true;
}

void DisplayedSize(int& width, int& height) {
    const DisplayState& d = TheMachine().display;
    if (d.kind == DisplayKind::Text) {
        width = kTextColumns * kCellWidth;
        height = kTextRows * kCellHeight;
    } else {
        width = d.width;
        height = d.height;
    }
}

void RenderIndices(std::vector<uint8_t>& out, int& width, int& height) {
    const Machine& m = TheMachine();
    const DisplayState& d = m.display;
    DisplayedSize(width, height);
    out.assign(static_cast<size_t>(width) * height, 0);
    if (d.kind == DisplayKind::Text) {
        for (int row = 0; row < kTextRows; ++row)
            for (int col = 0; col < kTextColumns; ++col) {
                const uint8_t c = m.text[2 * (row * kTextColumns + col)];
                const uint8_t attr = m.text[2 * (row * kTextColumns + col) + 1];
                const uint8_t fg = kTextColourToDac[attr & 0x0F];
                const uint8_t bg = kTextColourToDac[(attr >> 4) & 0x07];
                for (int y = 0; y < kCellHeight; ++y) {
                    const uint8_t bits = GlyphRow(c, y);
                    uint8_t* dst = &out[static_cast<size_t>(row * kCellHeight + y) * width +
                                        col * kCellWidth];
                    for (int x = 0; x < kCellWidth; ++x) dst[x] = (bits & (0x80 >> x)) ? fg : bg;
                }
            }
        return;
    }
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const size_t at = static_cast<size_t>(y) * d.stride + static_cast<size_t>(x);
            if (at < m.video.size()) out[static_cast<size_t>(y) * width + x] = m.video[at];
        }
}

void RenderRgb(std::vector<uint8_t>& out, int& width, int& height) {
    std::vector<uint8_t> indices;
    RenderIndices(indices, width, height);
    const auto& dac = TheMachine().dac;
    out.resize(indices.size() * 3);
    for (size_t i = 0; i < indices.size(); ++i)
        for (int c = 0; c < 3; ++c) out[3 * i + c] = Level8(dac[3 * indices[i] + c]);
}

// The SDL backend asks on every idle poll: the parts are compared where they are, without
// building a copy of the frame.
bool FrameChanged() {
    const std::vector<uint8_t>& presented = TheMachine().presentedFrame;
    size_t at = 0;
    bool same = true;
    FrameParts([&](const uint8_t* data, size_t size) {
        same = same && size <= presented.size() - at && std::memcmp(presented.data() + at, data, size) == 0;
        at += size;
    });
    return !same || at != presented.size();
}

void MarkFramePresented() {
    std::vector<uint8_t>& presented = TheMachine().presentedFrame;
    presented.clear();
    FrameParts([&](const uint8_t* data, size_t size) { presented.insert(presented.end(), data, data + size); });
}

bool SavePng(const std::string& path, std::string& error) {
    std::vector<uint8_t> rgb;
    int width = 0, height = 0;
    RenderRgb(rgb, width, height);
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGB;
    if (!png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr)) {
        error = path + ": " + image.message;
        return false;
    }
    return true;
}

bool SaveDump(const std::string& base, std::string& error) {
    std::vector<uint8_t> indices;
    int width = 0, height = 0;
    RenderIndices(indices, width, height);
    std::string pgm = "P5\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n";
    pgm.append(reinterpret_cast<const char*>(indices.data()), indices.size());
    const auto& dac = TheMachine().dac;
    return WriteWhole(base + ".pgm", pgm.data(), pgm.size(), error) &&
           WriteWhole(base + ".pal", dac.data(), dac.size(), error);
}

std::string TextScreenUtf8() {
    const Machine& m = TheMachine();
    std::string out;
    for (int row = 0; row < kTextRows; ++row) {
        const int end = UsedColumns(m, row);
        for (int col = 0; col < end; ++col)
            AppendUtf8(out, kCp437ToUnicode[m.text[2 * (row * kTextColumns + col)]]);
        out += '\n';
    }
    return out;
}

bool SaveText(const std::string& path, std::string& error) {
    const std::string text = TextScreenUtf8();
    return WriteWhole(path, text.data(), text.size(), error);
}

bool SaveConsoleTranscript(const std::string& path, std::string& error) {
    const std::string& text = TheMachine().consoleTranscript;
    return WriteWhole(path, text.data(), text.size(), error);
}

void PrintTextScreen(FILE* out, bool ansi) {
    const Machine& m = TheMachine();
    auto cell = [&m](int row, int col) { return m.text[2 * (row * kTextColumns + col)]; };
    auto attr = [&m](int row, int col) { return m.text[2 * (row * kTextColumns + col) + 1]; };
    int rows = m.cursorRow;   // the rows above the cursor's (0-based row = count of rows above)
    for (int row = 0; row < kTextRows; ++row)
        if (UsedColumns(m, row) > 0) rows = std::max(rows, row + 1);
    // Code page colour order (blue, green, red bits) to the terminal's (red, green, blue).
    auto terminalColour = [](int c) { return ((c & 1) << 2) | (c & 2) | ((c & 4) >> 2); };
    for (int row = 0; row < rows; ++row) {
        const int end = UsedColumns(m, row);
        std::string line;
        int current = -1;
        for (int col = 0; col < end; ++col) {
            if (ansi && attr(row, col) != current) {
                current = attr(row, col);
                const int fg = current & 0x0F, bg = (current >> 4) & 0x07;
                line += "\x1b[0;" + std::to_string((fg & 8 ? 90 : 30) + terminalColour(fg & 7));
                if (bg != 0) line += ";" + std::to_string(40 + terminalColour(bg));
                line += 'm';
            }
            AppendUtf8(line, kCp437ToUnicode[cell(row, col)]);
        }
        if (ansi && current >= 0) line += "\x1b[0m";
        line += '\n';
        std::fputs(line.c_str(), out);
    }
    std::fflush(out);
}

} // namespace pc
