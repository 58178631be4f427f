// Painting a frame into the renderer.
#include "platform/sdl/presenter.h"

#include <algorithm>

namespace pc::sdl {

void Paint(Presenter& p, const uint8_t* indices, int w, int h, const uint32_t colour[256], bool changed,
           bool integerScale) {
    if (changed || !p.frame) {
        if (w != p.frameW || h != p.frameH || !p.frame) {
            if (p.frame) SDL_DestroyTexture(p.frame);
            p.frame = SDL_CreateTexture(p.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
            SDL_SetTextureScaleMode(p.frame, SDL_ScaleModeNearest);
            p.frameW = w;
            p.frameH = h;
        }
        p.argb.resize(static_cast<size_t>(w) * h);
        for (size_t i = 0; i < p.argb.size(); ++i) p.argb[i] = colour[indices[i]];
        SDL_UpdateTexture(p.frame, nullptr, p.argb.data(), w * 4);
    }
    w = p.frameW;
    h = p.frameH;
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(p.renderer, &outW, &outH);
    const Placement place = Place(outW, outH, w, h, integerScale);
    const SDL_Rect dst{place.dst.x, place.dst.y, place.dst.w, place.dst.h};
    SDL_SetRenderTarget(p.renderer, nullptr);
    SDL_SetRenderDrawColor(p.renderer, 0, 0, 0, 255);
    SDL_RenderClear(p.renderer);
    const int kx = place.kx, ky = place.ky;
    if (place.whole || !SDL_RenderTargetSupported(p.renderer)) {
        SDL_SetTextureScaleMode(p.frame, place.whole ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
        SDL_RenderCopy(p.renderer, p.frame, nullptr, &dst);
    } else {
        // Sharp pixels: whole multiples with nearest neighbour, then one smooth pass to the
        // exact rectangle.
        if (!p.upscaled || p.upW != kx * w || p.upH != ky * h) {
            if (p.upscaled) SDL_DestroyTexture(p.upscaled);
            p.upscaled =
                SDL_CreateTexture(p.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, kx * w, ky * h);
            SDL_SetTextureScaleMode(p.upscaled, SDL_ScaleModeLinear);
            p.upW = kx * w;
            p.upH = ky * h;
        }
        SDL_SetRenderTarget(p.renderer, p.upscaled);
        SDL_SetTextureScaleMode(p.frame, SDL_ScaleModeNearest);
        SDL_RenderCopy(p.renderer, p.frame, nullptr, nullptr);
        SDL_SetRenderTarget(p.renderer, nullptr);
        SDL_RenderCopy(p.renderer, p.upscaled, nullptr, &dst);
    }
}

void Destroy(Presenter& p) {
    if (p.upscaled) SDL_DestroyTexture(p.upscaled);
    if (p.frame) SDL_DestroyTexture(p.frame);
    p.upscaled = p.frame = nullptr;
    p.frameW = p.frameH = p.upW = p.upH = 0;
}

} // namespace pc::sdl
