/* audio_open_bench: how much later a sound is heard when the audio output has to be opened for
 * it than when the output already runs. The output is the window's (44.1 kHz, 16-bit mono,
 * 1024-frame buffers) on SDL's current audio driver. For each of ROUNDS sounds, at a moment
 * unrelated to the output's buffers, a sound is asked for and the time until the callback first
 * renders it is taken: with the output running (the anchor: at most a buffer), and with the
 * output opened at that moment (what the window does after a quiet while), and closed after. Prints the
 * medians, ranges and their ratio; nothing is asserted.
 *
 *   audio_open_bench [ROUNDS] */
#include <SDL.h>
#include <stdio.h>
#include <stdlib.h>

static SDL_atomic_t wanted;     /* a sound is asked for */
static volatile Uint64 heardAt; /* when the callback first rendered it */
static Uint64 frequency;

static void Callback(void* user, Uint8* stream, int len) {
    (void)user;
    SDL_memset(stream, 0, (size_t)len);
    if (SDL_AtomicGet(&wanted) && !heardAt) heardAt = SDL_GetPerformanceCounter();
}

static SDL_AudioDeviceID Open(void) {
    SDL_AudioSpec want, have;
    SDL_zero(want);
    want.freq = 44100;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 1024;
    want.callback = Callback;
    SDL_AudioDeviceID id = SDL_OpenAudioDevice(NULL, 0, &want, &have, 0);
    if (id) SDL_PauseAudioDevice(id, 0);
    return id;
}

/* Milliseconds from now until the callback renders the sound asked for now. */
static double Delay(int openIt, SDL_AudioDeviceID* running) {
    heardAt = 0;
    const Uint64 start = SDL_GetPerformanceCounter();
    SDL_AtomicSet(&wanted, 1);
    SDL_AudioDeviceID id = openIt ? Open() : *running;
    if (!id) return -1;
    while (!heardAt)
        SDL_Delay(0);
    const double ms = (double)(heardAt - start) * 1000.0 / (double)frequency;
    SDL_AtomicSet(&wanted, 0);
    if (openIt) SDL_CloseAudioDevice(id);
    return ms;
}

static int Compare(const void* a, const void* b) {
    const double x = *(const double*)a, y = *(const double*)b;
    return (x > y) - (x < y);
}

static void Report(const char* what, double* v, int n) {
    qsort(v, (size_t)n, sizeof *v, Compare);
    printf("  %-28s median %6.2f ms [%.2f-%.2f]\n", what, v[n / 2], v[0], v[n - 1]);
}

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? atoi(argv[1]) : 21;
    if (rounds < 1 || SDL_Init(SDL_INIT_AUDIO) != 0) {
        fprintf(stderr, "audio_open_bench: %s\n", rounds < 1 ? "bad ROUNDS" : SDL_GetError());
        return 1;
    }
    frequency = SDL_GetPerformanceFrequency();
    double* running = calloc((size_t)rounds, sizeof *running);
    double* opened = calloc((size_t)rounds, sizeof *opened);
    SDL_AudioDeviceID device = Open();
    if (!running || !opened || !device) {
        fprintf(stderr, "audio_open_bench: cannot open the output: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Delay(200);
    srand(1);
    /* Each after a pause that is no whole number of buffers. The running output is closed
     * before the others open: some drivers have one device only. */
    for (int i = 0; i < rounds; ++i) {
        SDL_Delay(30 + (Uint32)(rand() % 23));
        running[i] = Delay(0, &device);
    }
    SDL_CloseAudioDevice(device);
    for (int i = 0; i < rounds; ++i) {
        SDL_Delay(30 + (Uint32)(rand() % 23));
        opened[i] = Delay(1, NULL);
        if (opened[i] < 0) {
            fprintf(stderr, "audio_open_bench: cannot open the output: %s\n", SDL_GetError());
            return 1;
        }
    }
    printf("sound asked for until first rendered, %d rounds, driver %s:\n", rounds,
           SDL_GetCurrentAudioDriver());
    Report("output running (anchor)", running, rounds);
    Report("output opened for it", opened, rounds);
    printf("  ratio of the medians %.3fx; a refresh is 16.67 ms at 60 Hz, 14.29 ms at 70 Hz\n",
           opened[rounds / 2] / running[rounds / 2]);
    free(running);
    free(opened);
    SDL_Quit();
    return 0;
}
