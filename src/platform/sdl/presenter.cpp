// Painting a frame into the renderer.
//
// SDL's renderer has no shaders, and under software OpenGL each pass the renderer makes is a
// large part of a frame's cost (a render-target pass for the sharp stage took a quarter of it
// under Xvfb). So the sharp part of the default scaling (whole
// multiples, nearest neighbour) is done here on the processor, straight into the one streaming
// texture, and the renderer makes only the single smooth stretch to the 4:3 rectangle. A
// placement of whole factors (--integer-scale) needs no stretch: the native frame is drawn with
// nearest neighbour.
#include "platform/sdl/presenter.h"

#include "platform/present.h"

namespace pc::sdl {

void Paint(Presenter& p, const uint8_t* indices, int w, int h, const uint32_t colour[256], bool changed,
           bool integerScale) {
    if (changed || p.argb.empty()) {
        p.argb.resize(static_cast<size_t>(w) * h);
        for (size_t i = 0; i < p.argb.size(); ++i)
            p.argb[i] = colour[indices[i]];
        p.frameW = w;
        p.frameH = h;
        p.stale = true;
    }
    w = p.frameW;
    h = p.frameH;
    if (w <= 0 || h <= 0) return;
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(p.renderer, &outW, &outH);
    const Placement place = Place(outW, outH, w, h, integerScale);
    int kx = place.whole ? 1 : place.kx, ky = place.whole ? 1 : place.ky;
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
    }
    if (!p.texture) return;
    kx = p.textureW / w;
    ky = p.textureH / h;
    if (p.stale) {
        void* pixels = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(p.texture, nullptr, &pixels, &pitch) == 0) {
            EnlargeWhole(p.argb.data(), w, h, kx, ky, static_cast<uint32_t*>(pixels), pitch / 4);
            SDL_UnlockTexture(p.texture);
            p.stale = false;
        }
    }
    SDL_SetTextureScaleMode(p.texture, place.whole ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    const SDL_Rect dst{place.dst.x, place.dst.y, place.dst.w, place.dst.h};
    SDL_SetRenderDrawColor(p.renderer, 0, 0, 0, 255);
    SDL_RenderClear(p.renderer);
    SDL_RenderCopy(p.renderer, p.texture, nullptr, &dst);
}

void Destroy(Presenter& p) {
    if (p.texture) SDL_DestroyTexture(p.texture);
    p.texture = nullptr;
    p.textureW = p.textureH = p.frameW = p.frameH = 0;
    p.refusedW = p.refusedH = 0;
    p.argb.clear();
    p.stale = true;
}

} // namespace pc::sdl
