// The real window: presents the machine's frame at 4:3, turns host input into keyboard bytes
// and mouse-driver units, paces the refresh and plays the speaker.
#include "platform/sdl/window.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <strings.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "platform/backend.h"
#include "platform/dosfile.h"
#include "platform/keys.h"
#include "platform/machine.h"
#include "platform/playerout.h"
#include "platform/present.h"
#include "platform/scaling.h"
#include "platform/sdl/presenter.h"

namespace pc::sdl {
namespace {

struct WindowState {
    Options options;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    Presenter presenter;
    bool redraw = true;        // the window needs painting even if the frame is the same
    bool suppressText = false; // the key went in as an Alt or Ctrl combination
    bool placeStale = false;   // the window's size or mode changed: pointer and picture follow
    // Full screen done by the window itself where no window manager does it: the window moved
    // over the whole display, and where it was before.
    bool ownFullScreen = false;
    SDL_Rect windowed{};
    uint64_t lastPresent = 0;
    uint64_t titleUntil = 0; // when the title stops naming the saved shot (0: it does not)
    // The audio output exists only while there is something to hear: SDL's audio thread wakes
    // for every buffer even when it plays silence. It opens when the music or the speaker
    // starts and closes once neither has sounded for a while.
    SDL_AudioDeviceID audio = 0;
    bool audioReady = false;    // the audio subsystem is up and a device could be opened
    uint64_t soundWantedAt = 0; // when there was last something to hear
    int audioRate = 0;
    std::atomic<uint16_t> speakerFreq{0};
    double phase = 0;
    std::vector<uint8_t> indices;
    // For each kind of poll (the keys, the mouse): the program asked the time, or waited for a
    // refresh or a while, since its last idle poll of that kind. Such a poll waits a refresh
    // as the program's own pace has it; otherwise the program only waits for input, and its
    // idle poll sleeps until the next event. One flag for both kinds would let the key poll of
    // a loop pass take it, and the mouse poll after it would stop an animation.
    bool timed[2] = {true, true};
    // Until then idle polls wait a refresh at most: a loop that polls in more than one place
    // goes round once more after an event before it sleeps.
    uint64_t settleUntil = 0;
    // A signal wakes a sleeping wait: its handler writes to the pipe, and a thread that reads
    // it posts an event.
    int wakePipe[2] = {-1, -1};
    std::thread waker;
};

WindowState W;

uint64_t Now() {
    using namespace std::chrono;
    static const auto start = steady_clock::now();
    return static_cast<uint64_t>(duration_cast<microseconds>(steady_clock::now() - start).count());
}

void Present(bool force) {
    if (!W.renderer) return;
    const bool changed = FrameChanged();
    if (!changed && !W.redraw && !force) return;
    int w = 0, h = 0;
    uint32_t colour[256];
    if (changed || W.presenter.argb.empty()) {
        RenderIndices(W.indices, w, h);
        // Through the DAC once per entry, then once per pixel.
        const auto& dac = TheMachine().dac;
        for (int i = 0; i < 256; ++i)
            colour[i] = 0xFF000000u | uint32_t(Level8(dac[3 * i])) << 16 |
                        uint32_t(Level8(dac[3 * i + 1])) << 8 | Level8(dac[3 * i + 2]);
        Paint(W.presenter, W.indices.data(), w, h, colour, true, W.options.integerScale);
        MarkFramePresented();
    } else {
        Paint(W.presenter, nullptr, 0, 0, nullptr, false, W.options.integerScale);
    }
    SDL_RenderPresent(W.renderer);
    W.redraw = false;
    W.lastPresent = Now();
}

constexpr uint64_t kSavedTitleMicros = 2000000; // how long the title names a saved shot

// Back to the plain title once the saved shot has been named long enough.
void RestoreTitle() {
    if (W.titleUntil && Now() >= W.titleUntil) {
        SDL_SetWindowTitle(W.window, W.options.title.c_str());
        W.titleUntil = 0;
    }
}

// Names a saved file in the title for a while.
void ShowSavedInTitle(const std::string& what) {
    const std::string title = "Saved " + what + " - " + W.options.title;
    SDL_SetWindowTitle(W.window, title.c_str());
    W.titleUntil = Now() + kSavedTitleMicros;
}

// A review the reader saved with E: the program gives no sign of it on the screen.
void NoteCreatedFile(const std::string& hostName) {
    const size_t dot = hostName.rfind('.');
    if (!W.window || dot == std::string::npos || strcasecmp(hostName.c_str() + dot, ".REV") != 0) return;
    const size_t slash = hostName.rfind('/');
    ShowSavedInTitle(slash == std::string::npos ? hostName : hostName.substr(slash + 1));
}

// Creates an empty file of that name unless one exists; false with errno set otherwise.
bool Reserve(const char* name) {
    const int fd = ::open(name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

// F12: the screen at its native size (with its pixels' shape recorded) under a name that is
// not taken yet, and beside it the same at 4:3 as the window shows it. The title names them.
void SaveScreenshot() {
    for (int n = 1; n < 10000; ++n) {
        char name[32], wide[40];
        std::snprintf(name, sizeof name, "diskmag-%04d.png", n);
        std::snprintf(wide, sizeof wide, "diskmag-%04d-4x3.png", n);
        // Both names are taken before either is written: neither overwrites an older file.
        if (!Reserve(name)) {
            if (errno == EEXIST) continue;
            std::fprintf(stderr, "diskmag: cannot write a screen shot: %s\n", std::strerror(errno));
            return;
        }
        if (!Reserve(wide)) {
            const int err = errno;
            ::unlink(name);
            if (err == EEXIST) continue;
            std::fprintf(stderr, "diskmag: cannot write a screen shot: %s\n", std::strerror(err));
            return;
        }
        std::string error;
        if (!SavePng(name, error) || !SavePngFourThree(wide, error)) {
            std::fprintf(stderr, "diskmag: %s\n", error.c_str());
            return;
        }
        ShowSavedInTitle(std::string(name) + " and " + wide);
        return;
    }
}

// Window coordinates to the driver position that puts the program's pointer where the host
// pointer is.
void MouseAt(int x, int y) {
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(W.renderer, &outW, &outH);
    int winW = 0, winH = 0;
    SDL_GetWindowSize(W.window, &winW, &winH);
    // Window and renderer sizes differ on high-density displays.
    if (winW > 0 && winH > 0) {
        x = x * outW / winW;
        y = y * outH / winH;
    }
    const Placement place = Place(outW, outH, W.presenter.frameW ? W.presenter.frameW : 360,
                                  W.presenter.frameH ? W.presenter.frameH : 480, W.options.integerScale);
    int px = 0, py = 0;
    // The window's positions are whole pixels: their centres.
    if (!LayoutPixelAt(place.dst, x + 0.5, y + 0.5, px, py)) return;
    uint16_t cx = 0, dx = 0;
    DriverUnitsForPixel(px, py, cx, dx);
    SetMouseUnits(cx, dx);
}

// The X display and window under the SDL window, when it is an X window.
bool X11Of(::Display*& display, ::Window& window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(W.window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    display = info.info.x11.display;
    window = info.info.x11.window;
    return display != nullptr;
}

// Whether a window manager runs that can take a window to full screen. Only an X display can
// lack one; SDL asks the manager for full screen and takes it as done.
bool FullScreenManaged() {
    ::Display* display = nullptr;
    ::Window window = 0;
    if (!X11Of(display, window)) return true;
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) return false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const bool found = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW,
                                          &type, &format, &count, &after, &data) == Success &&
                       type == XA_WINDOW && count == 1;
    if (data) XFree(data);
    return found;
}

// The size the window has on the display, which SDL's own record can miss where no window
// manager answers its requests.
bool RealWindowSize(int& w, int& h) {
    ::Display* display = nullptr;
    ::Window window = 0;
    XWindowAttributes attributes;
    if (!X11Of(display, window) || !XGetWindowAttributes(display, window, &attributes)) return false;
    w = attributes.width;
    h = attributes.height;
    return true;
}

// The host pointer's position in the window, asked of the display.
bool PointerInWindow(int& x, int& y) {
    ::Display* display = nullptr;
    ::Window window = 0;
    if (!X11Of(display, window)) {
        int left = 0, top = 0;
        SDL_GetGlobalMouseState(&x, &y);
        SDL_GetWindowPosition(W.window, &left, &top);
        x -= left;
        y -= top;
        return true;
    }
    ::Window root = 0, child = 0;
    int rootX = 0, rootY = 0;
    unsigned int buttons = 0;
    return XQueryPointer(display, window, &root, &child, &rootX, &rootY, &x, &y, &buttons) == True;
}

bool FullScreen() {
    return W.ownFullScreen || (SDL_GetWindowFlags(W.window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void ToggleFullScreen() {
    if (W.ownFullScreen) {
        W.ownFullScreen = false;
        SDL_SetWindowSize(W.window, W.windowed.w, W.windowed.h);
        SDL_SetWindowPosition(W.window, W.windowed.x, W.windowed.y);
    } else if (SDL_GetWindowFlags(W.window) & SDL_WINDOW_FULLSCREEN_DESKTOP) {
        SDL_SetWindowFullscreen(W.window, 0);
    } else if (FullScreenManaged()) {
        SDL_SetWindowFullscreen(W.window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else {
        // Nobody to ask: the window covers its display itself.
        SDL_Rect bounds;
        if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(W.window)), &bounds) != 0) return;
        SDL_GetWindowPosition(W.window, &W.windowed.x, &W.windowed.y);
        SDL_GetWindowSize(W.window, &W.windowed.w, &W.windowed.h);
        W.ownFullScreen = true;
        SDL_SetWindowPosition(W.window, bounds.x, bounds.y);
        SDL_SetWindowSize(W.window, bounds.w, bounds.h);
    }
    W.placeStale = true;
}

// After a change of the window's size or mode: the picture is placed anew from the size the
// window has now, and the program's pointer goes where the host pointer is.
void FollowPlacement() {
    if (!W.placeStale) return;
    W.placeStale = false;
    W.redraw = true;
    // SDL's record of the size follows the window's real one.
    int realW = 0, realH = 0, w = 0, h = 0;
    SDL_GetWindowSize(W.window, &w, &h);
    if (!(SDL_GetWindowFlags(W.window) & SDL_WINDOW_FULLSCREEN_DESKTOP) && RealWindowSize(realW, realH) &&
        (realW != w || realH != h))
        SDL_SetWindowSize(W.window, realW, realH);
    // Held at the minimum size also where no window manager reads the window's hints.
    if (!FullScreen()) {
        SDL_GetWindowSize(W.window, &w, &h);
        if (w < kMinimumWidth || h < kMinimumHeight)
            SDL_SetWindowSize(W.window, std::max(w, kMinimumWidth), std::max(h, kMinimumHeight));
    }
    // Where the host pointer is now, over the window: SDL's records wait for the next motion.
    int x = 0, y = 0;
    if (!PointerInWindow(x, y)) return;
    SDL_GetWindowSize(W.window, &w, &h);
    if (x >= 0 && y >= 0 && x < w && y < h) MouseAt(x, y);
}

// The SDL key for the shared key table.
HostKey HostKeyOf(SDL_Keycode sym) {
    struct Named {
        SDL_Keycode sym;
        HostKey key;
    };
    static const Named kNamed[] = {
        {SDLK_UP, HostKey::Up},
        {SDLK_DOWN, HostKey::Down},
        {SDLK_LEFT, HostKey::Left},
        {SDLK_RIGHT, HostKey::Right},
        {SDLK_PAGEUP, HostKey::PageUp},
        {SDLK_PAGEDOWN, HostKey::PageDown},
        {SDLK_HOME, HostKey::Home},
        {SDLK_END, HostKey::End},
        {SDLK_INSERT, HostKey::Insert},
        {SDLK_DELETE, HostKey::Delete},
        {SDLK_F1, HostKey::F1},
        {SDLK_F2, HostKey::F2},
        {SDLK_F3, HostKey::F3},
        {SDLK_F4, HostKey::F4},
        {SDLK_F5, HostKey::F5},
        {SDLK_F6, HostKey::F6},
        {SDLK_F7, HostKey::F7},
        {SDLK_F8, HostKey::F8},
        {SDLK_F9, HostKey::F9},
        {SDLK_F10, HostKey::F10},
        {SDLK_F11, HostKey::F11},
        {SDLK_RETURN, HostKey::Enter},
        {SDLK_KP_ENTER, HostKey::Enter},
        {SDLK_ESCAPE, HostKey::Escape},
        {SDLK_BACKSPACE, HostKey::Backspace},
        {SDLK_TAB, HostKey::Tab},
        {SDLK_PAUSE, HostKey::Pause},
        {SDLK_CANCEL, HostKey::Cancel},
    };
    for (const Named& n : kNamed)
        if (n.sym == sym) return n.key;
    return sym >= SDLK_a && sym <= SDLK_z ? HostKey::Letter : HostKey::Other;
}

void KeyDown(const SDL_KeyboardEvent& key) {
    const SDL_Keycode sym = key.keysym.sym;
    const Uint16 mod = key.keysym.mod;
    W.suppressText = false;
    if ((sym == SDLK_RETURN || sym == SDLK_KP_ENTER) && (mod & KMOD_ALT)) {
        ToggleFullScreen();
        W.suppressText = true;
        return;
    }
    if (sym == SDLK_F12) {
        SaveScreenshot();
        return;
    }
    const HostKey host = HostKeyOf(sym);
    const char letter = host == HostKey::Letter ? static_cast<char>(sym) : 0;
    const KeyModifiers mods{(mod & KMOD_SHIFT) != 0, (mod & KMOD_CTRL) != 0, (mod & KMOD_ALT) != 0};
    // Keys that went in as keys or combinations send no text of their own.
    if (PressHostKey(host, letter, mods) && (mods.alt || mods.ctrl)) W.suppressText = true;
}

void TextInput(const char* utf8) {
    if (W.suppressText) {
        W.suppressText = false;
        return;
    }
    TypeHostText(utf8);
}

// The audio thread: the module player's music with the speaker's square wave on top.
void AudioCallback(void*, Uint8* stream, int len) {
    RenderAudio(reinterpret_cast<int16_t*>(stream), static_cast<uint32_t>(len / 2),
                static_cast<uint32_t>(W.audioRate), W.speakerFreq.load(), W.phase);
}

// Runs open with standard error sent to /dev/null: the audio libraries under SDL print pages
// of their own errors when the machine has no sound device, which SDL then reports in one line.
template <typename F> auto WithoutLibraryChatter(F open) {
    fflush(stderr);
    const int saved = dup(STDERR_FILENO);
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved >= 0 && null >= 0) dup2(null, STDERR_FILENO);
    if (null >= 0) close(null);
    auto result = open();
    if (saved >= 0) {
        fflush(stderr);
        dup2(saved, STDERR_FILENO);
        close(saved);
    }
    return result;
}

// Opens the output and starts it; false (the reason in SDL_GetError) where no device opens.
bool OpenAudioDevice() {
    SDL_AudioSpec want{}, have{};
    want.freq = 44100;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 1024;
    want.callback = AudioCallback;
    W.audio = WithoutLibraryChatter([&] { return SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0); });
    if (!W.audio) return false;
    W.audioRate = have.freq;
    SDL_PauseAudioDevice(W.audio, 0);
    return true;
}

void CloseAudioDevice() {
    if (!W.audio) return;
    SDL_CloseAudioDevice(W.audio);
    W.audio = 0;
}

void SayNoSound() {
    std::fprintf(stderr, "diskmag: no sound device (%s); running without sound\n", SDL_GetError());
}

// At the start: whether there is a device at all, said once if not. The device opened to find
// out stays open for the while an unwanted one is kept.
void OpenAudio() {
    const bool opened =
        WithoutLibraryChatter([] { return SDL_InitSubSystem(SDL_INIT_AUDIO) == 0; }) && OpenAudioDevice();
    if (!opened) {
        SayNoSound();
        return;
    }
    W.audioReady = true;
    W.soundWantedAt = Now();
}

constexpr uint64_t kAudioLingerMicros = 1000000; // how long an output nobody hears is kept

// When the open output closes unless something is to be heard by then (0: it is not open).
uint64_t AudioCloseDue() {
    return W.audio ? W.soundWantedAt + kAudioLingerMicros : 0;
}

// Opens the output when the music plays or the speaker sounds; closes it once neither has for
// a while, so that a run of beeps keeps one device.
void UpdateAudio() {
    if (!W.audioReady) return;
    const uint64_t now = Now();
    if (ModulePlaying() || W.speakerFreq.load() != 0) {
        W.soundWantedAt = now;
        if (!W.audio && !OpenAudioDevice()) {
            // The device went away: the rest of the run is silent, as without one.
            SayNoSound();
            W.audioReady = false;
        }
        return;
    }
    if (W.audio && now >= AudioCloseDue()) CloseAudioDevice();
}

constexpr uint64_t kSettleMicros = 100000;

void Handle(const SDL_Event& e) {
    if (e.type != SDL_USEREVENT) W.settleUntil = Now() + kSettleMicros;
    switch (e.type) {
    case SDL_QUIT:
        RequestClose();
        break;
    case SDL_KEYDOWN:
        KeyDown(e.key);
        break;
    case SDL_TEXTINPUT:
        TextInput(e.text.text);
        break;
    case SDL_MOUSEMOTION:
        MouseAt(e.motion.x, e.motion.y);
        break;
    case SDL_MOUSEBUTTONDOWN:
        if (e.button.button == SDL_BUTTON_LEFT) {
            MouseAt(e.button.x, e.button.y);
            AddMousePress();
        }
        break;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_EXPOSED:
            W.redraw = true;
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
            W.placeStale = true;
            break;
        // Minimised, the magazine is silent; back on the screen, it plays what the reader chose.
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            SetOutputHidden(true);
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_MAXIMIZED:
            SetOutputHidden(false);
            W.redraw = true;
            break;
        default:
            break;
        }
        break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
        // The kept picture is gone with the renderer's targets.
        W.presenter.pictureStale = true;
        W.redraw = true;
        break;
    default:
        break;
    }
}

void Pump() {
    SDL_Event e;
    while (SDL_PollEvent(&e))
        Handle(e);
    FollowPlacement();
    RestoreTitle();
    UpdateAudio();
}

// Waits until `deadline` (backend clock), handling events as they come, presenting at each
// refresh when something changed. Returns early once an event was handled if `untilEvent`.
// The program does not run while this waits, so its frame is compared once (not at all when
// the caller has just done so, `compared`); later refreshes only repaint a window that asks.
void WaitUntil(uint64_t deadline, bool untilEvent, bool compared) {
    for (;;) {
        const uint64_t now = Now();
        if (now >= deadline) return;
        RestoreTitle();
        UpdateAudio();
        if (now >= W.lastPresent + RefreshPeriodMicros() && (!compared || W.redraw)) {
            Present(false);
            compared = true;
        }
        const uint64_t next = std::min(deadline, NextRefreshMicros(now));
        const int ms = static_cast<int>((next - now + 999) / 1000);
        SDL_Event e;
        if (SDL_WaitEventTimeout(&e, ms)) {
            Handle(e);
            Pump();
            if (untilEvent) return;
        }
        // A signal's flag is taken over at once, not at the program's next poll.
        if (untilEvent && HostSignalPending()) return;
    }
}

// Sleeps until an event comes (or a signal), handles it and returns. The window's own timer
// (the title naming a saved file) still runs; what changed or asks to be repainted is shown
// first and after each event that does not end the wait.
void WaitForInput(bool untilKeyEvent) {
    for (;;) {
        RestoreTitle();
        UpdateAudio();
        Present(false);
        if (HostSignalPending()) return;
        SDL_Event e;
        bool got = false;
        // The window's own timers: the title, and the audio output's closing.
        uint64_t due = W.titleUntil;
        if (const uint64_t audio = AudioCloseDue(); audio && (!due || audio < due)) due = audio;
        if (due) {
            const uint64_t now = Now();
            got = SDL_WaitEventTimeout(&e, due > now ? static_cast<int>((due - now + 999) / 1000) : 1) != 0;
        } else {
            got = SDL_WaitEvent(&e) != 0;
        }
        if (!got) continue;
        Handle(e);
        Pump();
        if (!untilKeyEvent) return;
        const Machine& m = TheMachine();
        if (!m.keys.empty() || m.closePending || m.breakPending || e.type == SDL_USEREVENT) return;
    }
}

// The signal handlers the machine installed, each followed by a wake-up of the window.
struct sigaction gMachineHandler[3];
constexpr int kWakeSignals[3] = {SIGINT, SIGTERM, SIGHUP};

void OnWakeSignal(int sig) {
    const int saved = errno;
    for (int i = 0; i < 3; ++i)
        if (kWakeSignals[i] == sig && gMachineHandler[i].sa_handler != SIG_DFL &&
            gMachineHandler[i].sa_handler != SIG_IGN)
            gMachineHandler[i].sa_handler(sig);
    const char wake = 1;
    if (W.wakePipe[1] >= 0) (void)!::write(W.wakePipe[1], &wake, 1);
    errno = saved;
}

// Puts the wake-up after the machine's handlers (installed again each time they are).
void ChainWakeSignals() {
    if (W.wakePipe[1] < 0) return;
    for (int i = 0; i < 3; ++i) {
        struct sigaction current {};
        sigaction(kWakeSignals[i], nullptr, &current);
        if (current.sa_handler == OnWakeSignal) continue;
        gMachineHandler[i] = current;
        struct sigaction action = current;
        action.sa_handler = OnWakeSignal;
        sigaction(kWakeSignals[i], &action, nullptr);
    }
}

void StopWaker();

void StartWaker() {
    if (W.waker.joinable() || ::pipe2(W.wakePipe, O_CLOEXEC) != 0) return;
    // An exit that skips Close (Xlib ends the process when the X server goes away) stops the
    // thread too: a std::thread still running when the statics are destroyed aborts the process.
    static const bool stopsAtExit = std::atexit(StopWaker) == 0;
    (void)stopsAtExit;
    W.waker = std::thread([fd = W.wakePipe[0]] {
        char byte = 0;
        for (;;) {
            const ssize_t n = ::read(fd, &byte, 1);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0 || byte == 0) return;
            SDL_Event e{};
            e.type = SDL_USEREVENT;
            SDL_PushEvent(&e);
        }
    });
    ChainWakeSignals();
}

void StopWaker() {
    if (!W.waker.joinable()) return;
    for (int i = 0; i < 3; ++i) {
        struct sigaction current {};
        sigaction(kWakeSignals[i], nullptr, &current);
        if (current.sa_handler == OnWakeSignal) sigaction(kWakeSignals[i], &gMachineHandler[i], nullptr);
    }
    const char stop = 0;
    (void)!::write(W.wakePipe[1], &stop, 1);
    W.waker.join();
    ::close(W.wakePipe[0]);
    ::close(W.wakePipe[1]);
    W.wakePipe[0] = W.wakePipe[1] = -1;
}

} // namespace

void HandleSignals() {
    InstallHostSignals();
    ChainWakeSignals();
}

bool Open(const Options& options, std::string& error) {
    W.options = options;
    // The machine handles SIGINT (user break) and SIGTERM (close) itself.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // With neither an X nor a Wayland display only the console's own graphics can work; asking
    // the others would only add their complaints to the one line we print.
    const bool noDisplay =
        !SDL_getenv("SDL_VIDEODRIVER") && !SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY");
    if (noDisplay) SDL_SetHint(SDL_HINT_VIDEODRIVER, "kmsdrm");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        error = noDisplay ? std::string("no display available (DISPLAY and WAYLAND_DISPLAY are not set)")
                          : std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    // Without a display SDL falls back to drawing into memory, where nobody would see the
    // magazine: that counts as no display unless it was asked for by name.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) &&
        !(asked && std::strcmp(asked, driver) == 0)) {
        error = "no display available (is DISPLAY or WAYLAND_DISPLAY set?)";
        SDL_Quit();
        return false;
    }
    int width = 960, height = 720;
    SDL_DisplayMode desktop;
    if (SDL_GetDesktopDisplayMode(0, &desktop) == 0 && desktop.w > 0 && desktop.h > 0) {
        // Less on a small desktop: at most nine tenths of it, still 4:3, never below the minimum.
        while ((width > desktop.w * 9 / 10 || height > desktop.h * 9 / 10) && width - 40 >= kMinimumWidth) {
            width -= 40;
            height -= 30;
        }
    }
    W.window = SDL_CreateWindow(W.options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                width, height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!W.window) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        SDL_Quit();
        return false;
    }
    SDL_SetWindowMinimumSize(W.window, kMinimumWidth, kMinimumHeight);
    if (options.iconRgba && options.iconSize > 0) {
        SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<unsigned char*>(options.iconRgba),
                                                               options.iconSize, options.iconSize, 32,
                                                               options.iconSize * 4, SDL_PIXELFORMAT_RGBA32);
        if (icon) {
            SDL_SetWindowIcon(W.window, icon);
            SDL_FreeSurface(icon);
        }
    }
    // One streaming texture is all the presenter draws with: any renderer will do.
    W.renderer = SDL_CreateRenderer(W.window, -1, 0);
    if (!W.renderer) W.renderer = SDL_CreateRenderer(W.window, -1, SDL_RENDERER_SOFTWARE);
    W.presenter.renderer = W.renderer;
    if (!W.renderer) {
        error = std::string("cannot draw in the window: ") + SDL_GetError();
        SDL_DestroyWindow(W.window);
        SDL_Quit();
        return false;
    }
    SDL_ShowCursor(SDL_DISABLE); // the program draws its own pointer
    SDL_StartTextInput();

    // Sound is optional: without a device the program runs on silently, saying so once.
    OpenAudio();
    InstallHostSignals();
    StartWaker();
    ResetMachine();
    SetOutputHidden(false);
    SetCreatedFileHook(NoteCreatedFile);
    // Console lines written under the graphics screen cannot be seen there: the terminal gets them.
    // quirk(console-echo-stderr)
    TheMachine().echoGraphicsConsole = true;
    W.lastPresent = Now();
    return true;
}

void HoldFinalScreen() {
    Machine& m = TheMachine();
    m.keys.clear();
    m.closePending = false;
    m.ending = false; // the program has ended: the close button is taken again
    W.redraw = true;
    for (;;) {
        TakeHostSignals();
        if (!m.keys.empty() || m.closePending || m.breakPending) break;
        WaitForInput(true);
    }
}

void Close() {
    StopWaker();
    CloseAudioDevice();
    W.audioReady = false;
    Destroy(W.presenter);
    if (W.renderer) SDL_DestroyRenderer(W.renderer);
    if (W.window) SDL_DestroyWindow(W.window);
    W.renderer = nullptr;
    W.window = nullptr;
    W.titleUntil = 0;
    SetCreatedFileHook(nullptr);
    SDL_Quit();
    // As DOS leaves the text screen at the prompt.
    if (Display().kind == DisplayKind::Text) PrintTextScreen(stdout, isatty(STDOUT_FILENO) != 0);
}

} // namespace pc::sdl

namespace pc::backend {

// The program asked the time or waited: its next idle poll of either kind keeps its pace.
void KeptTime() {
    sdl::W.timed[0] = sdl::W.timed[1] = true;
}

uint64_t NowMicros() {
    KeptTime();
    // Music started between two waits (while the program loads or computes) is heard at once.
    if (!sdl::W.audio) sdl::UpdateAudio();
    return sdl::Now();
}

void PumpEvents() {
    sdl::Pump();
}

void Idle(IdlePoll poll) {
    auto& W = sdl::W;
    sdl::Pump();
    bool& timed = W.timed[poll == IdlePoll::Keys ? 0 : 1];
    const bool kept = timed;
    timed = false;
    // A poll of one kind can find nothing while input of another kind waits (a mouse query with
    // a key in the buffer): the program comes back for it at the next refresh.
    const Machine& m = TheMachine();
    const bool pending =
        !m.keys.empty() || m.mouse.presses != 0 || m.breakPending || m.closePending || HostSignalPending();
    if (kept || pending || sdl::Now() < W.settleUntil) {
        // Show what changed and sleep until the next event or refresh.
        sdl::WaitUntil(NextRefreshMicros(sdl::Now()), true, false);
        return;
    }
    // A program that only waits for input: the window sleeps until the reader does something.
    sdl::WaitForInput(false);
}

void WaitRefresh() {
    KeptTime();
    sdl::Present(false);
    sdl::WaitUntil(NextRefreshMicros(sdl::Now()), false, true);
}

void Sleep(uint32_t ms) {
    KeptTime();
    sdl::WaitUntil(sdl::Now() + uint64_t(ms) * 1000, false, false);
}

void Speaker(uint16_t freq) {
    sdl::W.speakerFreq = freq;
    sdl::UpdateAudio();
}

void EscapeQuits(bool) {}

} // namespace pc::backend
