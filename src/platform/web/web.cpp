// The page's machine side: presents the frame to the page's canvas when it changed, turns the
// page's keys and pointer into keyboard bytes and mouse-driver units, waits in the browser's
// event loop (until an input event or the next refresh) and feeds Web Audio.
#include "platform/web/web.h"

#include <emscripten.h>
#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backend.h"
#include "platform/dosfile.h"
#include "platform/keys.h"
#include "platform/machine.h"
#include "platform/playerout.h"
#include "platform/present.h"
#include "platform/scaling.h"
#include "platform/textruns.h"
#include "platform/utf8.h"

// The page's side (site/page.js keeps these on Module.dm).
// The frame: w x h pixels, four bytes each (R, G, B, A), shown as kx by ky whole multiples
// stretched to the rectangle (x, y, rw, rh) in device pixels.
EM_JS(void, dm_js_show, (const uint8_t* rgba, int w, int h, int kx, int ky, int x, int y, int rw, int rh),
      { Module.dm.show(HEAPU8.subarray(rgba, rgba + w * h * 4), w, h, kx, ky, x, y, rw, rh); });
// Resolves after ms milliseconds (never, for a negative ms), or earlier (with 1) when an input
// event arrives.
EM_ASYNC_JS(int, dm_js_wait, (int ms), { return await Module.dm.wait(ms); });
// Offers the file as a download.
EM_JS(void, dm_js_download, (const char* name, const uint8_t* data, int size),
      { Module.dm.download(UTF8ToString(name), HEAPU8.slice(data, data + size)); });
// Whether sound is wanted now (music playing or the speaker on): the page keeps its audio
// output running only then.
EM_JS(void, dm_js_sound, (int wanted), { Module.dm.sound(wanted); });
// An idle poll: the program found no key and no press waiting (the tests act at these moments,
// as the headless runner's script does).
EM_JS(void, dm_js_idle, (), { Module.dm.idlePolls++; });
// Whether an Esc now would end the program (its top menus).
EM_JS(void, dm_js_escape_quits, (int quits), { Module.dm.escapeQuits = !!quits; });
// The program has ended: the text screen's lines, plain and with the terminal's colour codes,
// and the exit code.
EM_JS(void, dm_js_ended, (const char* text, const char* coloured, int code),
      { Module.dm.ended(UTF8ToString(text), UTF8ToString(coloured), code); });

// The screen's text for the page's text layer (JSON, UTF-8); a page without a text layer is
// given nothing.
EM_JS(void, dm_js_text_layer, (const char* json), {
    if (Module.dm.textLayer) Module.dm.textLayer(UTF8ToString(json));
});

// A side file the page fetches in the background (the archive): whether it is still on its way,
// and a wait until it is in the file system or has failed.
EM_JS(int, dm_js_file_coming, (const char* name),
      { return Module.dm.fileComing(UTF8ToString(name)) ? 1 : 0; });
EM_ASYNC_JS(void, dm_js_file_arrival, (const char* name),
            { await Module.dm.fileArrival(UTF8ToString(name)); });

namespace pc::web {
namespace {

struct PageState {
    int outW = 960, outH = 720; // the page's drawing area in device pixels
    Placement place;            // where the frame was last shown
    bool redraw = true;         // the page needs the frame again even if it is the same
    uint64_t lastPresent = 0;
    bool soundWanted = false;
    // For each kind of poll (the keys, the mouse): the program asked the time, or waited for a
    // refresh or a while, since its last idle poll of that kind: it keeps its own pace, and
    // that poll adds no wait. Otherwise it waits only for input, and an idle poll waits for the
    // next event, however long that takes. One flag for both would let the key poll of a pass
    // take it, and the mouse poll after it would stop an animation until the reader moves.
    bool timed[2] = {true, true};
    // Until then idle polls wait a refresh at most: a loop that polls in more than one place
    // (the mouse, then the keys) goes round once more after an event before it waits for the next.
    uint64_t settleUntil = 0;
    uint16_t speakerFreq = 0;
    double phase = 0;
    std::vector<uint8_t> indices;
    std::vector<uint32_t> rgba;
    std::vector<int16_t> audio;
    int shots = 0; // F12 pictures saved so far
    // The screen's text as last handed to the page, and the serials it was built at.
    std::string textLayer;
    uint64_t textSerial = ~uint64_t{0}, textModeSerial = ~uint64_t{0};
};

PageState P;

uint64_t Now() {
    return static_cast<uint64_t>(emscripten_get_now() * 1000.0);
}

constexpr uint64_t kSettleMicros = 100000;

// The program asked the time or waited: the next idle poll of either kind goes on at once.
void KeptTime() {
    P.timed[0] = P.timed[1] = true;
}

// Waits ms milliseconds (negative: until an event); true when an input event ended the wait.
bool WaitForEvent(int ms) {
    if (!dm_js_wait(ms)) return false;
    P.settleUntil = Now() + kSettleMicros;
    return true;
}

// The screen's text to the page when it changed, and after every mode set. The text screen's
// runs come from its cells, which change with the frame.
void HandOverText(bool frameChanged) {
    const uint64_t serial = TextRunsSerial(), modeSerial = TextModeSerial();
    const bool modeChanged = modeSerial != P.textModeSerial;
    if (!modeChanged && serial == P.textSerial && !(frameChanged && Display().kind == DisplayKind::Text))
        return;
    P.textSerial = serial;
    P.textModeSerial = modeSerial;
    std::string json = ScreenTextJson(CurrentScreenText());
    if (!modeChanged && json == P.textLayer) return;
    P.textLayer = std::move(json);
    dm_js_text_layer(P.textLayer.c_str());
}

// Shows the frame to the page's canvas.
void ShowFrame() {
    int w = 0, h = 0;
    RenderIndices(P.indices, w, h);
    uint32_t colour[256];
    const auto& dac = TheMachine().dac;
    for (int i = 0; i < 256; ++i)
        colour[i] = 0xFF000000u | uint32_t(Level8(dac[3 * i + 2])) << 16 |
                    uint32_t(Level8(dac[3 * i + 1])) << 8 | Level8(dac[3 * i]);
    P.rgba.resize(P.indices.size());
    for (size_t i = 0; i < P.indices.size(); ++i)
        P.rgba[i] = colour[P.indices[i]];
    MarkFramePresented();
    P.place = Place(P.outW, P.outH, w, h, false);
    const Rect& d = P.place.dst;
    dm_js_show(reinterpret_cast<const uint8_t*>(P.rgba.data()), w, h, P.place.kx, P.place.ky, d.x, d.y, d.w,
               d.h);
    P.redraw = false;
    P.lastPresent = Now();
}

// Shows the frame if it changed, or if the page needs it again, and the screen's text.
void Present() {
    const bool changed = FrameChanged();
    if (changed || P.redraw) ShowFrame();
    HandOverText(changed);
}

// The page keeps its audio output running only while there is something to hear.
void UpdateSound() {
    const bool wanted = ModulePlaying() || P.speakerFreq != 0;
    if (wanted == P.soundWanted) return;
    P.soundWanted = wanted;
    dm_js_sound(wanted ? 1 : 0);
}

// Waits until `deadline`, presenting at each refresh when something changed; returns early
// once an input event came if `untilEvent`. The program does not run while this waits, so its
// frame is compared once (not at all when the caller has just done so, `compared`).
void WaitUntil(uint64_t deadline, bool untilEvent, bool compared) {
    UpdateSound();
    for (;;) {
        const uint64_t now = Now();
        if (now >= deadline) return;
        if (now >= P.lastPresent + RefreshPeriodMicros() && (!compared || P.redraw)) {
            Present();
            compared = true;
        }
        const uint64_t next = std::min(deadline, NextRefreshMicros(now));
        const int ms = static_cast<int>((next - now + 999) / 1000);
        if (WaitForEvent(ms) && untilEvent) return;
    }
}

// The file at path, offered to the reader as a download named `name`.
void OfferDownload(const std::string& path, const std::string& name) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return;
    std::vector<uint8_t> bytes;
    uint8_t block[4096];
    for (size_t n; (n = std::fread(block, 1, sizeof block, f)) > 0;)
        bytes.insert(bytes.end(), block, block + n);
    std::fclose(f);
    dm_js_download(name.c_str(), bytes.data(), static_cast<int>(bytes.size()));
}

// F12: the frame at 4:3 as the window shows it (square pixels, which every viewer shows in the
// right shape), as a download named as the window names its own 4:3 picture.
void SaveScreenshot() {
    char name[40];
    std::snprintf(name, sizeof name, "diskmag-%04d-4x3.png", ++P.shots);
    const std::string path = std::string("/tmp/") + name;
    std::string error;
    if (!SavePngFourThree(path, error)) {
        std::fprintf(stderr, "diskmag: %s\n", error.c_str());
        return;
    }
    OfferDownload(path, name);
    std::remove(path.c_str());
}

// A review the reader saved leaves the page as a download of the same name.
void OfferSavedReview(const std::string& hostName) {
    const size_t dot = hostName.rfind('.');
    if (dot == std::string::npos || strcasecmp(hostName.c_str() + dot, ".REV") != 0) return;
    const size_t slash = hostName.rfind('/');
    OfferDownload(hostName, slash == std::string::npos ? hostName : hostName.substr(slash + 1));
}

// The DOM's key names for the shared key table.
HostKey HostKeyOf(std::string_view key) {
    struct Named {
        const char* name;
        HostKey key;
    };
    static const Named kNamed[] = {
        {"ArrowUp", HostKey::Up},     {"ArrowDown", HostKey::Down},
        {"ArrowLeft", HostKey::Left}, {"ArrowRight", HostKey::Right},
        {"PageUp", HostKey::PageUp},  {"PageDown", HostKey::PageDown},
        {"Home", HostKey::Home},      {"End", HostKey::End},
        {"Insert", HostKey::Insert},  {"Delete", HostKey::Delete},
        {"F1", HostKey::F1},          {"F2", HostKey::F2},
        {"F3", HostKey::F3},          {"F4", HostKey::F4},
        {"F5", HostKey::F5},          {"F6", HostKey::F6},
        {"F7", HostKey::F7},          {"F8", HostKey::F8},
        {"F9", HostKey::F9},          {"F10", HostKey::F10},
        {"F11", HostKey::F11},        {"Enter", HostKey::Enter},
        {"Escape", HostKey::Escape},  {"Backspace", HostKey::Backspace},
        {"Tab", HostKey::Tab},        {"Pause", HostKey::Pause},
        {"Cancel", HostKey::Cancel},
    };
    for (const Named& n : kNamed)
        if (key == n.name) return n.key;
    return HostKey::Other;
}

// One character, as a key event's `key` gives a printable key ("Enter" and the like name the
// others).
bool OneCharacter(std::string_view key) {
    if (key.empty()) return false;
    const Utf8Char c = DecodeUtf8At(key, 0);
    return c.fault == Utf8Fault::None && c.length == key.size();
}

// The archive arrives while the program runs: an open of it waits in the browser's event loop
// until the page has it, and the detection counts it as there while it is on its way.
bool ArrivingFile(const std::string& name, bool wait) {
    if (!dm_js_file_coming(name.c_str())) return false;
    if (wait) dm_js_file_arrival(name.c_str());
    return true;
}

} // namespace

void Open() {
    ResetMachine();
    SetCreatedFileHook(OfferSavedReview);
    SetArrivingFileHook(ArrivingFile);
    // Console lines written under the graphics screen cannot be seen there: the page shows them.
    // quirk(console-echo-stderr)
    TheMachine().echoGraphicsConsole = true;
    P.lastPresent = Now();
}

namespace {

// The text screen as the terminal is given it at the end.
std::string FinalTextScreen(bool ansi) {
    std::string text;
    char* buffer = nullptr;
    size_t size = 0;
    if (FILE* out = open_memstream(&buffer, &size)) {
        if (Display().kind == DisplayKind::Text) PrintTextScreen(out, ansi);
        std::fclose(out);
        text.assign(buffer, size);
    }
    std::free(buffer);
    return text;
}

} // namespace

void ShowEnd(int exitCode) {
    UpdateSound();
    dm_js_ended(FinalTextScreen(false).c_str(), FinalTextScreen(true).c_str(), exitCode);
}

} // namespace pc::web

// What the page calls.
extern "C" {

// Where the page writes a key event's two names (UTF-8, each at most 63 bytes and a 0).
EMSCRIPTEN_KEEPALIVE char* dm_web_key_names() {
    static char names[128];
    return names;
}

// A key went down: key and code as the DOM names them, mods 1 Shift, 2 Ctrl, 4 Alt, 8 Meta,
// 16 AltGr, 32 the keyboard locked to the page in full screen. Returns 1 when the magazine took
// the key (the page then keeps it from the browser); every other key is the browser's.
EMSCRIPTEN_KEEPALIVE int dm_web_key(const char* key, const char* code, int mods) {
    using namespace pc;
    const std::string_view k(key), c(code);
    PageKeyEvent e{k, c};
    e.shift = (mods & 1) != 0;
    e.ctrl = (mods & 2) != 0;
    e.alt = (mods & 4) != 0;
    e.meta = (mods & 8) != 0;
    e.altGraph = (mods & 16) != 0;
    e.keyboardLocked = (mods & 32) != 0;
    switch (ClassifyPageKey(e)) {
    case PageKey::Browser:
        return 0;
    case PageKey::Screenshot:
        web::SaveScreenshot();
        return 1;
    case PageKey::Magazine:
        break;
    }
    if (e.altGraph && web::OneCharacter(k)) {
        TypeHostText(k);
        return 1;
    }
    const KeyModifiers m{e.shift, e.ctrl, e.alt};
    HostKey host = web::HostKeyOf(k);
    char letter = 0;
    // Letters by their place on the keyboard: with Alt some layouts give another character.
    if (host == HostKey::Other && c.size() == 4 && c.substr(0, 3) == "Key" && c[3] >= 'A' && c[3] <= 'Z') {
        host = HostKey::Letter;
        letter = static_cast<char>(c[3] - 'A' + 'a');
    }
    if (PressHostKey(host, letter, m)) return 1;
    if (!m.ctrl && !m.alt && web::OneCharacter(k)) {
        TypeHostText(k);
        return 1;
    }
    return 0;
}

// The page is hidden (another tab, a minimised browser) or shown again: hidden, it is silent.
EMSCRIPTEN_KEEPALIVE void dm_web_hidden(int hidden) {
    pc::SetOutputHidden(hidden != 0);
}

// The pointer at (x, y) in device pixels of the page's drawing area; press 1 for a press of
// the main button (or a touch).
EMSCRIPTEN_KEEPALIVE void dm_web_pointer(double x, double y, int press) {
    using namespace pc;
    int px = 0, py = 0;
    if (!LayoutPixelAt(web::P.place.dst, x, y, px, py)) return;
    uint16_t cx = 0, dx = 0;
    DriverUnitsForPixel(px, py, cx, dx);
    SetMouseUnits(cx, dx);
    if (press) AddMousePress();
}

// The page's drawing area changed size (device pixels): the frame is placed again.
EMSCRIPTEN_KEEPALIVE void dm_web_resize(int w, int h) {
    pc::web::P.outW = w > 0 ? w : 1;
    pc::web::P.outH = h > 0 ? h : 1;
    pc::web::P.redraw = true;
}

// The next n samples of sound, 16-bit mono at rate Hz, in a buffer the page reads.
EMSCRIPTEN_KEEPALIVE const int16_t* dm_web_audio(int n, int rate) {
    auto& P = pc::web::P;
    P.audio.resize(static_cast<size_t>(n > 0 ? n : 0));
    pc::RenderAudio(P.audio.data(), static_cast<uint32_t>(P.audio.size()), static_cast<uint32_t>(rate),
                    P.speakerFreq, P.phase);
    return P.audio.data();
}

} // extern "C"

namespace pc::backend {

uint64_t NowMicros() {
    web::KeptTime();
    return web::Now();
}

void PumpEvents() {
    // The page's events reach the machine as they happen.
}

void Idle(IdlePoll poll) {
    auto& P = web::P;
    const Machine& m = TheMachine();
    // A poll of one kind can find nothing while input of another kind waits (a mouse query with
    // a key in the buffer): the program comes back for it at the next refresh.
    const bool pending = !m.keys.empty() || m.mouse.presses != 0 || m.breakPending || m.closePending;
    if (!pending) dm_js_idle();
    bool& timed = P.timed[poll == IdlePoll::Keys ? 0 : 1];
    if (timed) {
        // The program's own waits (a retrace, a pause) set its pace and let the page take its
        // events and show the frame: this poll goes on at once, as the headless runner's clock
        // moves on only a millisecond.
        timed = false;
        return;
    }
    if (pending || web::Now() < P.settleUntil) {
        // Show what changed and wait until the next event or refresh.
        web::WaitUntil(NextRefreshMicros(web::Now()), true, false);
        return;
    }
    // A program that only waits for input: the page sleeps until the reader does something.
    web::UpdateSound();
    web::Present();
    while (!web::WaitForEvent(-1)) {
    }
}

void WaitRefresh() {
    web::KeptTime();
    web::Present();
    web::WaitUntil(NextRefreshMicros(web::Now()), false, true);
}

void Sleep(uint32_t ms) {
    web::KeptTime();
    web::WaitUntil(web::Now() + uint64_t(ms) * 1000, false, false);
}

void Speaker(uint16_t freq) {
    web::P.speakerFreq = freq;
    web::UpdateSound();
}

// In full screen, the page turns an Esc that would end the program into leaving full screen:
// quirk(page-esc-leaves-full-screen)
void EscapeQuits(bool quits) {
    dm_js_escape_quits(quits ? 1 : 0);
}

} // namespace pc::backend
