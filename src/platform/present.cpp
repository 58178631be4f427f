// Presenting and capturing the displayed frame.
#include "platform/present.h"

#include <png.h>
#include <zlib.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <numeric>

#include "platform/cp437.h"
#include "platform/dosfile.h"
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
    while (end > 0 && BlankCell(m.text[2 * (row * kTextColumns + end - 1)]))
        --end;
    return end;
}

// The displayed frame as FrameChanged sees it, handed to visit(data, size) part by part: the
// mode, the DAC, then the visible memory.
template <typename Visit> void FrameParts(Visit visit) {
    const Machine& m = TheMachine();
    const DisplayState& d = m.display;
    const uint8_t head[8] = {static_cast<uint8_t>(d.kind),        static_cast<uint8_t>(d.width),
                             static_cast<uint8_t>(d.width >> 8),  static_cast<uint8_t>(d.height),
                             static_cast<uint8_t>(d.height >> 8), static_cast<uint8_t>(d.stride),
                             static_cast<uint8_t>(d.stride >> 8), d.biosMode};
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

namespace {

bool WriteStream(const std::string& path, const void* data, size_t size, std::string& error) {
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

} // namespace

// quirk(capture-written-whole)
bool WriteWhole(const std::string& path, const void* data, size_t size, std::string& error) {
    // A device or a pipe (/dev/stdout, say) takes the bytes as they come.
    struct stat st;
    if (stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        if (S_ISDIR(st.st_mode)) {
            errno = EISDIR;
            error = Reason(path);
            return false;
        }
        return WriteStream(path, data, size, error);
    }
    // A file is written whole under a temporary name beside it, then renamed: the name never
    // holds part of the file, and whatever was there (another name of an old file, a link) is
    // replaced, never written through.
    std::string temporary;
    const int fd = CreateBeside(path, temporary);
    if (fd < 0) {
        error = Reason(path);
        return false;
    }
    bool ok = true;
    const auto* p = static_cast<const uint8_t*>(data);
    for (size_t done = 0; ok && done < size;) {
        const ssize_t n = write(fd, p + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) done += static_cast<size_t>(n);
    }
    int err = errno;
    if (close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (ok && rename(temporary.c_str(), path.c_str()) != 0) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        unlink(temporary.c_str());
        errno = err;
        error = Reason(path);
    }
    return ok;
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
                    uint8_t* dst =
                        &out[static_cast<size_t>(row * kCellHeight + y) * width + col * kCellWidth];
                    for (int x = 0; x < kCellWidth; ++x)
                        dst[x] = (bits & (0x80 >> x)) ? fg : bg;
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
        for (int c = 0; c < 3; ++c)
            out[3 * i + c] = Level8(dac[3 * indices[i] + c]);
}

// The SDL backend asks on every idle poll: the parts are compared where they are, without
// building a copy of the frame.
uint64_t RefreshPeriodMicros() {
    const uint8_t hz = Display().refreshHz ? Display().refreshHz : 70;
    return 1000000u / hz;
}

uint64_t NextRefreshMicros(uint64_t now) {
    const uint64_t period = RefreshPeriodMicros();
    return (now / period + 1) * period;
}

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
    FrameParts(
        [&](const uint8_t* data, size_t size) { presented.insert(presented.end(), data, data + size); });
}

void EnlargeWhole(const uint32_t* src, int w, int h, int kx, int ky, uint32_t* dst, int dstPitch) {
    const size_t rowBytes = static_cast<size_t>(kx) * w * 4;
    for (int y = 0; y < h; ++y) {
        uint32_t* first = dst + static_cast<size_t>(y) * ky * dstPitch;
        const uint32_t* in = src + static_cast<size_t>(y) * w;
        if (kx == 1)
            std::memcpy(first, in, rowBytes);
        else
            for (int x = 0; x < w; ++x)
                std::fill_n(first + x * kx, kx, in[x]);
        for (int r = 1; r < ky; ++r)
            std::memcpy(first + static_cast<size_t>(r) * dstPitch, first, rowBytes);
    }
}

void PixelsPerUnit(int width, int height, uint32_t& across, uint32_t& down) {
    // Shown 4 units wide and 3 high: width / 4 pixels a unit across, height / 3 down.
    const uint32_t a = 3u * static_cast<uint32_t>(width), d = 4u * static_cast<uint32_t>(height);
    const uint32_t g = std::gcd(a, d);
    across = g ? a / g : 1;
    down = g ? d / g : 1;
}

void RenderFourThree(std::vector<uint8_t>& rgb, int& width, int& height) {
    std::vector<uint8_t> indices;
    int w = 0, h = 0;
    RenderIndices(indices, w, h);
    const auto& dac = TheMachine().dac;
    std::vector<uint32_t> native(indices.size());
    for (size_t i = 0; i < indices.size(); ++i) {
        const uint8_t* c = &dac[3 * indices[i]];
        native[i] = uint32_t(Level8(c[0])) << 16 | uint32_t(Level8(c[1])) << 8 | Level8(c[2]);
    }
    width = kFourThreeWidth;
    height = kFourThreeHeight;
    rgb.assign(static_cast<size_t>(width) * height * 3, 0);
    if (w <= 0 || h <= 0) return;
    const int kx = std::max(1, width / w), ky = std::max(1, height / h);
    const int sw = kx * w, sh = ky * h;
    std::vector<uint32_t> sharp(static_cast<size_t>(sw) * sh);
    EnlargeWhole(native.data(), w, h, kx, ky, sharp.data(), sw);
    // The smooth pass samples between the centres of the two nearest pixels on each axis, the
    // edge pixels repeated beyond the border, as the renderer's linear filter does.
    struct Tap {
        int a, b;
        int f; // weight of b in 256ths
    };
    auto taps = [](int out, int in) {
        std::vector<Tap> t(static_cast<size_t>(out));
        for (int i = 0; i < out; ++i) {
            const double u = (i + 0.5) * in / out - 0.5;
            const int a = static_cast<int>(std::floor(u));
            const int f = static_cast<int>(std::lround((u - a) * 256));
            t[i] = {std::clamp(a, 0, in - 1), std::clamp(a + 1, 0, in - 1), f};
        }
        return t;
    };
    const std::vector<Tap> tx = taps(width, sw), ty = taps(height, sh);
    for (int y = 0; y < height; ++y) {
        const uint32_t* row0 = &sharp[static_cast<size_t>(ty[y].a) * sw];
        const uint32_t* row1 = &sharp[static_cast<size_t>(ty[y].b) * sw];
        const int fy = ty[y].f;
        uint8_t* out = &rgb[static_cast<size_t>(y) * width * 3];
        for (int x = 0; x < width; ++x) {
            const Tap& t = tx[x];
            for (int c = 0; c < 3; ++c) {
                const int shift = 16 - 8 * c;
                auto at = [shift](uint32_t p) { return static_cast<int>((p >> shift) & 0xFF); };
                const int top = at(row0[t.a]) * (256 - t.f) + at(row0[t.b]) * t.f;
                const int bottom = at(row1[t.a]) * (256 - t.f) + at(row1[t.b]) * t.f;
                out[3 * x + c] = static_cast<uint8_t>((top * (256 - fy) + bottom * fy + 32768) >> 16);
            }
        }
    }
}

namespace {

void PutBig32(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v >> 24);
    p[1] = static_cast<uint8_t>(v >> 16);
    p[2] = static_cast<uint8_t>(v >> 8);
    p[3] = static_cast<uint8_t>(v);
}

// RGB rows as a PNG file with a pHYs chunk (across, down pixels per unspecified unit). The
// simplified writer has no pHYs, so the chunk is put in after IHDR, which is always the 25
// bytes after the 8-byte signature; pHYs must come before the image data.
bool WritePng(const std::string& path, const std::vector<uint8_t>& rgb, int width, int height,
              uint32_t across, uint32_t down, std::string& error) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGB;
    png_alloc_size_t size = 0;
    if (!png_image_write_get_memory_size(image, size, 0, rgb.data(), 0, nullptr)) {
        error = path + ": " + image.message;
        return false;
    }
    std::vector<uint8_t> png(size);
    if (!png_image_write_to_memory(&image, png.data(), &size, 0, rgb.data(), 0, nullptr)) {
        error = path + ": " + image.message;
        return false;
    }
    png.resize(size);
    constexpr size_t kAfterHeader = 8 + 25;
    uint8_t phys[4 + 4 + 9 + 4] = {0, 0, 0, 9, 'p', 'H', 'Y', 's'};
    PutBig32(phys + 8, across);
    PutBig32(phys + 12, down);
    phys[16] = 0; // unit unknown: the values give the aspect only
    PutBig32(phys + 17, static_cast<uint32_t>(crc32(0L, phys + 4, 4 + 9))); // zlib, under libpng
    png.insert(png.begin() + kAfterHeader, phys, phys + sizeof phys);
    return WriteWhole(path, png.data(), png.size(), error);
}

} // namespace

bool SavePng(const std::string& path, std::string& error) {
    std::vector<uint8_t> rgb;
    int width = 0, height = 0;
    RenderRgb(rgb, width, height);
    uint32_t across = 1, down = 1;
    PixelsPerUnit(width, height, across, down);
    return WritePng(path, rgb, width, height, across, down, error);
}

bool SavePngFourThree(const std::string& path, std::string& error) {
    std::vector<uint8_t> rgb;
    int width = 0, height = 0;
    RenderFourThree(rgb, width, height);
    return WritePng(path, rgb, width, height, 1, 1, error);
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
    int rows = m.cursorRow; // the rows above the cursor's (0-based row = count of rows above)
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
