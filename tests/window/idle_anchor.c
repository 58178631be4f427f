/* idle_anchor: the least an SDL window can cost while it waits: one 960x720 window drawn once,
 * then blocked in SDL_WaitEvent, drawing again only when asked to, until it is closed or
 * gets SIGTERM. The idle benchmark's measure of nothing. */
#include <SDL.h>

int main(int argc, char** argv) {
    (void)argc;
    (void)argv;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* window =
        SDL_CreateWindow("idle_anchor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 960, 720, 0);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : NULL;
    if (!renderer) return 1;
    SDL_Event e;
    int draw = 1;
    for (;;) {
        if (draw) {
            SDL_SetRenderDrawColor(renderer, 0, 0, 80, 255);
            SDL_RenderClear(renderer);
            SDL_RenderPresent(renderer);
            draw = 0;
        }
        if (!SDL_WaitEvent(&e) || e.type == SDL_QUIT) break;
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_EXPOSED) draw = 1;
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
