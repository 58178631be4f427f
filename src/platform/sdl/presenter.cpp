// Painting a frame into the renderer.
//
// SDL's renderer has no shaders, and under software OpenGL each pass the renderer makes is a
// large part of a frame's cost (a render-target pass for the sharp stage took a quarter of it
// under Xvfb). So the sharp part of the default scaling (whole multiples, nearest neighbour)
// is done here on the processor, straight into the one streaming texture, and the renderer
// makes only the single smooth stretch to the 4:3 rectangle. A placement of whole factors
// (--integer-scale) needs no stretch: the native frame is drawn with nearest neighbour.
//
// The smooth stretch is the costly pass, and most frames change a few rows (a highlight bar,
// the pointer). So the stretched picture is kept in a texture of the output's size: a frame
// uploads only the rows it changed and stretches again only the output rows that read them,
// the whole stretch drawn each time but clipped to those rows, so that every pixel comes out
// as the full stretch gives it. The window then gets one copy of the kept picture, pixel for
// pixel, which covers all of it (border included): no clearing.
#include "platform/sdl/presenter.h"

#include <algorithm>

#include "platform/present.h"

namespace pc::sdl {
namespace {

struct Rows {
    int first, last; // [first, last)
};

// The output rows of the stretch of a texture of texH rows into dst whose pixels read texture
// rows [a, b): output row y samples texture row position (y - dst.y + 0.5) * texH / dst.h - 0.5
// and reads the two rows around it. Widened by a row each way, so that rounding never leaves
// one out; drawing a row more is harmless.
Rows OutputRows(const Rect& dst, int texH, int a, int b) {
    const long h = dst.h;
    const long first = dst.y + (long(a) - 1) * h / texH - 1;
    const long last = dst.y + ((long(b) + 1) * h + texH - 1) / texH + 1;
    return {static_cast<int>(std::clamp<long>(first, dst.y, dst.y + h)),
            static_cast<int>(std::clamp<long>(last, dst.y, dst.y + h))};
}

bool SameRect(const Rect& a, const Rect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

// The streaming texture of kx x ky enlargements of the frame (or the native frame where the
// renderer refuses the enlarged size); every row stale when it is made anew.
bool EnsureTexture(Presenter& p, int& kx, int& ky) {
    const int w = p.frameW, h = p.frameH;
    // Larger than the renderer takes (a huge window): the native frame, smoothed, without
    // asking for the refused size again on every paint.
    if (kx * w == p.refusedW && ky * h == p.refusedH) kx = ky = 1;
    if (!p.texture || p.textureW != kx * w || p.textureH != ky * h) {
        if (p.texture) SDL_DestroyTexture(p.texture);
        p.texture = SDL_CreateTexture(p.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                      kx * w, ky * h);
        if (!p.texture && (kx > 1 || ky > 1)) {
            p.refusedW = kx * w;
            p.refusedH = ky * h;
            kx = ky = 1;
            p.texture =
                SDL_CreateTexture(p.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
        }
        p.textureW = kx * w;
        p.textureH = ky * h;
        p.stale = true;
        p.pictureStale = true;
    }
    if (!p.texture) return false;
    kx = p.textureW / w;
    ky = p.textureH / h;
    return true;
}

// Uploads the stale rows, enlarged; `runs` gets the texture rows written, run by run.
void Upload(Presenter& p, int kx, int ky, std::vector<Rows>& runs) {
    const int w = p.frameW, h = p.frameH;
    if (p.stale) std::fill(p.rowStale.begin(), p.rowStale.end(), uint8_t{1});
    p.stale = false;
    for (int y = 0; y < h;) {
        if (!p.rowStale[static_cast<size_t>(y)]) {
            ++y;
            continue;
        }
        int end = y + 1;
        while (end < h && p.rowStale[static_cast<size_t>(end)])
            ++end;
        const SDL_Rect rect{0, y * ky, p.textureW, (end - y) * ky};
        void* pixels = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(p.texture, &rect, &pixels, &pitch) == 0) {
            EnlargeWhole(p.argb.data() + static_cast<size_t>(y) * w, w, end - y, kx, ky,
                         static_cast<uint32_t*>(pixels), pitch / 4);
            SDL_UnlockTexture(p.texture);
            std::fill(p.rowStale.begin() + y, p.rowStale.begin() + end, uint8_t{0});
            runs.push_back({y * ky, end * ky});
        }
        y = end;
    }
}

// The picture texture of the output's size; false where the renderer has none to give.
bool EnsurePicture(Presenter& p, int outW, int outH) {
    if (p.noTargets) return false;
    if (p.picture && p.pictureW == outW && p.pictureH == outH) return true;
    if (p.picture) SDL_DestroyTexture(p.picture);
    p.picture = nullptr;
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(p.renderer, &info) == 0 && (info.flags & SDL_RENDERER_TARGETTEXTURE))
        p.picture =
            SDL_CreateTexture(p.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, outW, outH);
    if (!p.picture) {
        p.noTargets = true;
        return false;
    }
    SDL_SetTextureBlendMode(p.picture, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(p.picture, SDL_ScaleModeNearest);
    p.pictureW = outW;
    p.pictureH = outH;
    p.pictureStale = true;
    return true;
}

// Output bands to stretch again for the texture rows written: overlapping ones and ones a
// few rows apart joined, few enough that each clipped pass is worth its setting up.
std::vector<Rows> Bands(const std::vector<Rows>& runs, const Rect& dst, int texH) {
    constexpr int kJoinGap = 16, kMostBands = 8;
    std::vector<Rows> bands;
    for (const Rows& r : runs) {
        const Rows out = OutputRows(dst, texH, r.first, r.last);
        if (out.last <= out.first) continue;
        if (!bands.empty() && out.first <= bands.back().last + kJoinGap)
            bands.back().last = std::max(bands.back().last, out.last);
        else
            bands.push_back(out);
    }
    if (bands.size() > kMostBands) bands = {{bands.front().first, bands.back().last}};
    return bands;
}

} // namespace

void Paint(Presenter& p, const uint8_t* indices, int w, int h, const uint32_t colour[256], bool changed,
           bool integerScale) {
    if (changed || p.argb.empty()) {
        const size_t n = static_cast<size_t>(w) * h;
        if (w != p.frameW || h != p.frameH || p.argb.size() != n) {
            p.argb.assign(n, 0);
            p.rowStale.assign(static_cast<size_t>(h), 1);
            p.frameW = w;
            p.frameH = h;
            p.stale = true;
            p.pictureStale = true;
        }
        // Through the colour table, noting the rows that differ from the frame last given.
        for (int y = 0; y < h; ++y) {
            uint32_t* row = p.argb.data() + static_cast<size_t>(y) * w;
            const uint8_t* in = indices + static_cast<size_t>(y) * w;
            bool differs = false;
            for (int x = 0; x < w; ++x) {
                const uint32_t c = colour[in[x]];
                differs |= c != row[x];
                row[x] = c;
            }
            if (differs) p.rowStale[static_cast<size_t>(y)] = 1;
        }
    }
    w = p.frameW;
    h = p.frameH;
    if (w <= 0 || h <= 0) return;
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(p.renderer, &outW, &outH);
    const Placement place = Place(outW, outH, w, h, integerScale);
    int kx = place.whole ? 1 : place.kx, ky = place.whole ? 1 : place.ky;
    if (!EnsureTexture(p, kx, ky)) return;
    std::vector<Rows> runs;
    Upload(p, kx, ky, runs);
    const SDL_Rect dst{place.dst.x, place.dst.y, place.dst.w, place.dst.h};
    SDL_SetTextureScaleMode(p.texture, place.whole ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    if (place.whole || !EnsurePicture(p, outW, outH)) {
        // Drawn in full: nothing to gain from keeping the picture.
        p.pictureStale = true;
        SDL_SetRenderDrawColor(p.renderer, 0, 0, 0, 255);
        SDL_RenderClear(p.renderer);
        SDL_RenderCopy(p.renderer, p.texture, nullptr, &dst);
        return;
    }
    if (!SameRect(place.dst, p.pictureDst)) p.pictureStale = true;
    if (SDL_SetRenderTarget(p.renderer, p.picture) != 0) {
        p.pictureStale = true;
        SDL_SetRenderDrawColor(p.renderer, 0, 0, 0, 255);
        SDL_RenderClear(p.renderer);
        SDL_RenderCopy(p.renderer, p.texture, nullptr, &dst);
        return;
    }
    if (p.pictureStale) {
        SDL_RenderSetClipRect(p.renderer, nullptr);
        SDL_SetRenderDrawColor(p.renderer, 0, 0, 0, 255);
        SDL_RenderClear(p.renderer);
        SDL_RenderCopy(p.renderer, p.texture, nullptr, &dst);
        p.pictureStale = false;
        p.pictureDst = place.dst;
    } else {
        for (const Rows& band : Bands(runs, place.dst, p.textureH)) {
            const SDL_Rect clip{dst.x, band.first, dst.w, band.last - band.first};
            SDL_RenderSetClipRect(p.renderer, &clip);
            SDL_RenderCopy(p.renderer, p.texture, nullptr, &dst);
        }
        SDL_RenderSetClipRect(p.renderer, nullptr);
    }
    SDL_SetRenderTarget(p.renderer, nullptr);
    SDL_RenderCopy(p.renderer, p.picture, nullptr, nullptr);
}

void Destroy(Presenter& p) {
    if (p.texture) SDL_DestroyTexture(p.texture);
    if (p.picture) SDL_DestroyTexture(p.picture);
    p.texture = p.picture = nullptr;
    p.textureW = p.textureH = p.frameW = p.frameH = 0;
    p.pictureW = p.pictureH = 0;
    p.pictureDst = {};
    p.refusedW = p.refusedH = 0;
    p.argb.clear();
    p.rowStale.clear();
    p.stale = p.pictureStale = true;
    p.noTargets = false;
}

} // namespace pc::sdl
