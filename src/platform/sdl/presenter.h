// Painting a frame of palette indices into an SDL renderer, as the window shows it. Apart from
// the window so that the window benchmark can drive the same code.
#pragma once
#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/scaling.h"

namespace pc::sdl {

struct Presenter {
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr; // what the renderer draws: the frame, enlarged or not
    int textureW = 0, textureH = 0;
    int frameW = 0, frameH = 0;
    std::vector<uint32_t> argb;     // the native frame through the colour table
    std::vector<uint8_t> rowStale;  // per frame row: the texture does not hold it yet
    bool stale = true;              // no row of the texture holds argb yet
    int refusedW = 0, refusedH = 0; // an enlarged size the renderer would not take
    // The whole output as last painted (the smoothed picture with its black border), kept so
    // that a frame redraws only the rows it changed. Null where the renderer has no targets.
    SDL_Texture* picture = nullptr;
    int pictureW = 0, pictureH = 0;
    Rect pictureDst;          // where the frame is in it
    bool pictureStale = true; // the picture must be drawn again in full (also after a reset)
    bool noTargets = false;   // the renderer refused the picture: every paint draws in full
};

// Paints the frame (w x h palette indices, colour: ARGB of each index) into the renderer's
// whole output, placed as Place() says; the caller presents. changed = false repaints the
// frame last given (indices and colour are then not read).
void Paint(Presenter& p, const uint8_t* indices, int w, int h, const uint32_t colour[256], bool changed,
           bool integerScale);
void Destroy(Presenter& p);

} // namespace pc::sdl
