// window_bench: the processor time each presented frame costs, through the window's own
// presenter and through a minimal SDL program that streams one texture of the frame's size and
// lets the renderer stretch it to the same 4:3 rectangle at SDL's default scale quality
// (nearest): the cheapest way to show the frame. Both run in one process, on
// one renderer, taking turns, on the same frames; the figure is their ratio. Nothing is
// asserted: the machines differ, the ratio is the measure.
//
//   window_bench [--frames N] [--rounds R] [--size WxH] [--capture DIR]
//
// --capture DIR also writes DIR/window-WxH.png: the window's pixels after painting a fixed test
// frame of each mode, for comparing the picture before and after a change to the presenter. It
// fails (exit 1) where the same frame reached through a run of frames that change a few rows,
// or painted again unchanged, differs from it by a pixel.
#include <SDL.h>
#include <png.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "platform/scaling.h"
#include "platform/sdl/presenter.h"

namespace {

struct Mode {
    int w, h;
    const char* name;
};
const Mode kModes[] = {
    {360, 480, "360x480 layout"}, {320, 200, "320x200 (0x13)"}, {640, 400, "640x400 (VESA, text)"}};

double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + t.tv_nsec * 1e-9;
}

// A palette like the magazine's: a red ramp, a grey ramp, then assorted colours.
void TestColours(uint32_t colour[256]) {
    for (int i = 0; i < 256; ++i) {
        uint32_t r, g, b;
        if (i < 64) {
            r = uint32_t(i * 4), g = 0, b = 0;
        } else if (i < 128) {
            r = g = b = uint32_t((i - 64) * 4);
        } else {
            r = uint32_t(i * 37 & 255), g = uint32_t(i * 91 & 255), b = uint32_t(i * 53 & 255);
        }
        colour[i] = 0xFF000000u | r << 16 | g << 8 | b;
    }
}

// Frame `n` of a menu-like sequence: a backdrop ramp, a panel with one-pixel edges and rows of
// small glyph-like marks, a highlight bar that moves down one row each frame and a pointer.
std::vector<uint8_t> TestFrame(int w, int h, int n) {
    std::vector<uint8_t> f(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            f[size_t(y) * w + x] = uint8_t(y * 63 / (h - 1));
    const int px = w / 8, py = h / 3, pw = w * 3 / 4, ph = h / 3;
    for (int y = py; y < py + ph; ++y)
        for (int x = px; x < px + pw; ++x) {
            const bool edge = x == px || y == py || x == px + pw - 1 || y == py + ph - 1;
            uint8_t c = edge ? 127 : 112;
            const int row = (y - py) / 10, cx = (x - px) / 6;
            const bool bar = row == (n % (ph / 10));
            // 5x7 marks in 6x10 cells, bit patterns from the cell number.
            const int gx = (x - px) % 6, gy = (y - py) % 10;
            const unsigned bits = (unsigned(cx * 2654435761u + row * 40503u) >> 7);
            if (!edge && gx < 5 && gy >= 2 && gy < 9 && (bits >> ((gy - 2) * 5 + gx) % 31 & 1))
                c = bar ? 200 : 64;
            else if (!edge && bar)
                c = 150;
            f[size_t(y) * w + x] = c;
        }
    const int mx = (n * 7) % (w - 8), my = (n * 5) % (h - 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x <= y; ++x)
            f[size_t(my + y) * w + mx + x] = 63;
    return f;
}

// The minimal program's frame: one streaming texture of the frame's size, one stretch as SDL
// draws it by default.
struct Minimal {
    SDL_Texture* texture = nullptr;
    std::vector<uint32_t> argb;
};

void PaintMinimal(SDL_Renderer* renderer, Minimal& m, const uint8_t* indices, int w, int h,
                  const uint32_t colour[256]) {
    if (!m.texture) {
        m.texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
    }
    m.argb.resize(size_t(w) * h);
    for (size_t i = 0; i < m.argb.size(); ++i)
        m.argb[i] = colour[indices[i]];
    SDL_UpdateTexture(m.texture, nullptr, m.argb.data(), w * 4);
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(renderer, &outW, &outH);
    const pc::Rect r = pc::FourThree(outW, outH);
    const SDL_Rect dst{r.x, r.y, r.w, r.h};
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, m.texture, nullptr, &dst);
}

// The window's pixels, three bytes each; empty when they cannot be read.
std::vector<uint8_t> ReadWindow(SDL_Renderer* renderer, int& w, int& h) {
    SDL_GetRendererOutputSize(renderer, &w, &h);
    std::vector<uint8_t> rgb(size_t(w) * h * 3);
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGB24, rgb.data(), w * 3) != 0) {
        std::fprintf(stderr, "window_bench: cannot read the window: %s\n", SDL_GetError());
        rgb.clear();
    }
    return rgb;
}

bool SavePng(const std::vector<uint8_t>& rgb, int w, int h, const std::string& path) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(w);
    image.height = png_uint_32(h);
    image.format = PNG_FORMAT_RGB;
    if (!png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr)) {
        std::fprintf(stderr, "window_bench: %s: %s\n", path.c_str(), image.message);
        return false;
    }
    return true;
}

// Pixels that differ between two window pictures of the same size.
long Differing(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    long n = 0;
    for (size_t i = 0; i + 2 < a.size() && i + 2 < b.size(); i += 3)
        n += a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2];
    return n;
}

// The picture of frame 3 painted on a fresh presenter, saved as DIR/window-WxH.png, against the
// same frame reached through a run of frames that each change a few rows (the presenter redraws
// only those) and against a repaint of it unchanged: all three must be the same pixels.
bool CapturePictures(SDL_Renderer* renderer, const std::vector<std::vector<uint8_t>>& seq, const Mode& mode,
                     const uint32_t colour[256], const std::string& dir) {
    const std::string name = std::to_string(mode.w) + "x" + std::to_string(mode.h);
    int w = 0, h = 0;
    pc::sdl::Presenter fresh;
    fresh.renderer = renderer;
    pc::sdl::Paint(fresh, seq[3].data(), mode.w, mode.h, colour, true, false);
    const std::vector<uint8_t> whole = ReadWindow(renderer, w, h);
    SDL_RenderPresent(renderer);
    pc::sdl::Destroy(fresh);
    if (whole.empty() || !SavePng(whole, w, h, dir + "/window-" + name + ".png")) return false;

    pc::sdl::Presenter stepped;
    stepped.renderer = renderer;
    for (const int n : {20, 0, 1, 2, 3}) {
        pc::sdl::Paint(stepped, seq[size_t(n)].data(), mode.w, mode.h, colour, true, false);
        SDL_RenderPresent(renderer);
    }
    // Single pixels that come and go: rows alone, far from other changes, and at the edges.
    std::vector<uint8_t> dotted = seq[3];
    for (const auto& [x, y] : {std::pair{mode.w / 2, mode.h / 2}, std::pair{mode.w / 3, mode.h / 5 + 1},
                               std::pair{0, 0}, std::pair{mode.w - 1, mode.h - 1}})
        dotted[size_t(y) * mode.w + x] ^= 0x80;
    pc::sdl::Paint(stepped, dotted.data(), mode.w, mode.h, colour, true, false);
    SDL_RenderPresent(renderer);
    pc::sdl::Paint(stepped, seq[3].data(), mode.w, mode.h, colour, true, false);
    const std::vector<uint8_t> steps = ReadWindow(renderer, w, h);
    SDL_RenderPresent(renderer);
    pc::sdl::Paint(stepped, nullptr, 0, 0, nullptr, false, false);
    const std::vector<uint8_t> again = ReadWindow(renderer, w, h);
    SDL_RenderPresent(renderer);
    pc::sdl::Destroy(stepped);
    if (steps.empty() || again.empty()) return false;
    const long differ = Differing(whole, steps), differAgain = Differing(whole, again);
    if (differ || differAgain) {
        SavePng(steps, w, h, dir + "/window-" + name + "-steps.png");
        std::fprintf(stderr,
                     "window_bench: %s: %ld pixels differ after a run of frames, %ld after a repaint\n",
                     mode.name, differ, differAgain);
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    int frames = 60, rounds = 4, winW = 960, winH = 720;
    std::string capture;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--frames" && i + 1 < argc)
            frames = std::atoi(argv[++i]);
        else if (a == "--rounds" && i + 1 < argc)
            rounds = std::atoi(argv[++i]);
        else if (a == "--size" && i + 1 < argc && std::sscanf(argv[i + 1], "%dx%d", &winW, &winH) == 2)
            ++i;
        else if (a == "--capture" && i + 1 < argc)
            capture = argv[++i];
        else {
            std::fprintf(stderr,
                         "usage: window_bench [--frames N] [--rounds R] [--size WxH] [--capture DIR]\n");
            return 2;
        }
    }
    if (frames < 1 || rounds < 1 || winW < 64 || winH < 48) {
        std::fprintf(stderr, "window_bench: bad counts or size\n");
        return 2;
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "window_bench: %s\n", SDL_GetError());
        return 1;
    }
    // The window and renderer as the magazine opens them.
    SDL_Window* window = SDL_CreateWindow("window_bench", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          winW, winH, SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
    if (!renderer) {
        std::fprintf(stderr, "window_bench: %s\n", SDL_GetError());
        return 1;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    std::printf("renderer %s, window %dx%d, %d rounds of %d frames each way\n", info.name, winW, winH, rounds,
                frames);

    uint32_t colour[256];
    TestColours(colour);
    constexpr int kCycle = 32; // frames made in advance, so that making them is not measured
    double firstRatio = 0;
    for (const Mode& mode : kModes) {
        std::vector<std::vector<uint8_t>> seq;
        for (int n = 0; n < kCycle; ++n)
            seq.push_back(TestFrame(mode.w, mode.h, n));
        pc::sdl::Presenter ours;
        ours.renderer = renderer;
        Minimal minimal;
        if (!capture.empty() && !CapturePictures(renderer, seq, mode, colour, capture)) return 1;
        double cpuOurs = 0, cpuMinimal = 0;
        int n = 0;
        // One untimed frame each way first: texture creation is not the steady cost.
        pc::sdl::Paint(ours, seq[0].data(), mode.w, mode.h, colour, true, false);
        SDL_RenderPresent(renderer);
        PaintMinimal(renderer, minimal, seq[0].data(), mode.w, mode.h, colour);
        SDL_RenderPresent(renderer);
        for (int r = 0; r < rounds; ++r) {
            double t0 = CpuSeconds();
            for (int i = 0; i < frames; ++i, ++n) {
                SDL_PumpEvents();
                pc::sdl::Paint(ours, seq[n % kCycle].data(), mode.w, mode.h, colour, true, false);
                SDL_RenderPresent(renderer);
            }
            cpuOurs += CpuSeconds() - t0;
            t0 = CpuSeconds();
            for (int i = 0; i < frames; ++i, ++n) {
                SDL_PumpEvents();
                PaintMinimal(renderer, minimal, seq[n % kCycle].data(), mode.w, mode.h, colour);
                SDL_RenderPresent(renderer);
            }
            cpuMinimal += CpuSeconds() - t0;
        }
        pc::sdl::Destroy(ours);
        SDL_DestroyTexture(minimal.texture);
        const double count = double(frames) * rounds;
        const double ratio = cpuOurs / cpuMinimal;
        if (firstRatio == 0) firstRatio = ratio;
        std::printf("%-22s CPU per frame: ours %.2f ms, minimal %.2f ms, ratio %.2fx\n", mode.name,
                    1000 * cpuOurs / count, 1000 * cpuMinimal / count, ratio);
    }
    std::printf("ratio (360x480 layout at %dx%d): %.2fx\n", winW, winH, firstRatio);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
