// The headless backend's virtual machine: the clock, the script's input events and the
// captures (the script parser and the WAV writer live beside it). Time is virtual: pauses and
// refreshes advance the clock at once. A keyboard or mouse poll that finds nothing, while no
// key, press or break is waiting, is an idle moment: the script acts there (one input event
// per idle moment; captures and waits before it), then the clock moves on 1 ms. After an input
// event the script lets the program settle for a few milliseconds of idle polling before it
// acts again, so that a capture shows the screen the event led to and a script that ends after
// a click lets the program finish.
#include "platform/headless/headless.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#include "platform/backend.h"
#include "platform/headless/wav.h"
#include "platform/heap.h"
#include "platform/machine.h"
#include "platform/playerout.h"
#include "platform/present.h"
#include "platform/textruns.h"

namespace pc::headless {

namespace {

struct Harness {
    Options options;
    std::vector<Command> script;
    size_t next = 0;      // the command in progress
    uint32_t done = 0;    // presses or characters of it already delivered
    bool waiting = false; // a wait command has started
    uint64_t waitUntil = 0;
    uint64_t now = 0;
    bool limited = false;   // the time limit applies (a run set up by Start or StartWith)
    uint64_t settledAt = 0; // the script acts again from here (after the last input event)
    uint64_t clickedAt = 0; // the last click
    WavStream audio;        // the audio capture, written as the clock goes
};

Harness harness;

// Idle polling after an input event before the script goes on: the program's loops poll
// every pass, so a few milliseconds let it act on the event and draw the result.
constexpr uint64_t kSettleMicros = 10000;

// With an audio capture the module player renders along the clock, so that every start, stop
// and volume change is heard at the moment the program made it.
// The samples rendered are written at once: the clock only moves on after them, so no tone
// change can come for them any more.
void RenderMusicTo(uint64_t micros) {
    const uint64_t upTo = micros * kSampleRate / 1000000u;
    constexpr uint64_t kPart = 16384; // the most samples held at a time
    while (harness.audio.rendered < upTo) {
        const auto n = static_cast<uint32_t>(std::min(upTo - harness.audio.rendered, kPart));
        RenderModule(WavMusic(harness.audio, n), n, kSampleRate);
        WavWriteTo(harness.audio, harness.audio.rendered);
    }
}

void Advance(uint64_t micros) {
    if (!harness.options.audioFile.empty()) RenderMusicTo(harness.now + micros);
    harness.now += micros;
    if (harness.limited && harness.now > static_cast<uint64_t>(harness.options.maxSeconds) * 1000000u)
        throw HarnessEnd{kTimeoutStatus};
}

void Capture(const Command& c) {
    std::string error;
    bool ok = true;
    switch (c.kind) {
    case CommandKind::Shot:
        ok = SavePng(c.file, error);
        break;
    case CommandKind::Dump:
        ok = SaveDump(c.file, error);
        break;
    case CommandKind::Text:
        ok = SaveText(c.file, error);
        break;
    case CommandKind::Runs:
        ok = SaveScreenText(c.file, error);
        break;
    default:
        break;
    }
    if (!ok) {
        std::fprintf(stderr, "diskmag-headless: script line %d: %s\n", c.line, Printable(error).c_str());
        throw HarnessEnd{kUsageStatus};
    }
}

// Delivers one event of an input command; true when the command is finished.
bool Deliver(const Command& c) {
    switch (c.kind) {
    case CommandKind::Key:
        for (uint8_t b : c.bytes)
            TheMachine().keys.push_back(b);
        return ++harness.done >= c.count;
    case CommandKind::Type:
        if (!c.bytes.empty()) PushKey(c.bytes[harness.done]);
        return ++harness.done >= c.bytes.size();
    case CommandKind::Mouse:
        SetMouseUnits(static_cast<uint16_t>(c.x), static_cast<uint16_t>(c.y));
        return true;
    case CommandKind::Point: {
        uint16_t cx = 0, dx = 0;
        DriverUnitsForPixel(c.x, c.y, cx, dx);
        SetMouseUnits(cx, dx);
        return true;
    }
    case CommandKind::Click:
        AddMousePress();
        harness.clickedAt = harness.now;
        return true;
    case CommandKind::Break:
        RequestBreak();
        return true;
    case CommandKind::Close:
        RequestClose();
        return true;
    default:
        return true;
    }
}

void RunScript() {
    if (harness.now < harness.settledAt) return;
    while (harness.next < harness.script.size()) {
        const Command& c = harness.script[harness.next];
        switch (c.kind) {
        case CommandKind::Shot:
        case CommandKind::Dump:
        case CommandKind::Text:
        case CommandKind::Runs:
            Capture(c);
            ++harness.next;
            continue;
        case CommandKind::Wait:
            if (!harness.waiting) {
                harness.waiting = true;
                harness.waitUntil = harness.now + static_cast<uint64_t>(c.count) * 1000u;
            }
            if (harness.now < harness.waitUntil) return;
            harness.waiting = false;
            ++harness.next;
            continue;
        case CommandKind::Click:
            // Without a mouse driver no one takes the press: it would keep every later moment
            // from being idle and the script would never go on. A click without a mouse does
            // nothing, and the next command follows at once.
            if (!TheMachine().mouse.installed) {
                ++harness.next;
                continue;
            }
            [[fallthrough]];
        default:
            if (Deliver(c)) {
                ++harness.next;
                harness.done = 0;
            }
            harness.settledAt = harness.now + kSettleMicros;
            return;
        }
    }
    throw HarnessEnd{kTimeoutStatus};
}

// A press the program leaves in the driver (a screen that answers only keys) stops counting as
// pending after a while, so that the script can go on to the key that screen waits for.
// quirk(headless-script-waits)
constexpr uint64_t kIgnoredPressMicros = 200000;

bool IdleMoment() {
    const Machine& m = TheMachine();
    const bool pressPending = m.mouse.presses != 0 && harness.now < harness.clickedAt + kIgnoredPressMicros;
    return m.keys.empty() && !pressPending && !m.breakPending;
}

// What kind of file a script or capture path names, for a message that refuses it.
const char* KindOfFile(mode_t mode) {
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISSOCK(mode)) return "a socket";
    return "an unknown kind of file";
}

// The whole script file, or false with the reason. A script is a regular file of at most
// kMaxScriptBytes: a device such as /dev/zero would never end, a FIFO would wait for a writer
// (it is opened without waiting, and then refused). Each read is checked: a stream would open
// a directory without complaint and then read nothing, so it would run as an empty script.
bool ReadScriptFile(const std::string& path, std::string& text, std::string& error) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    auto refuse = [&](std::string reason) {
        error = std::move(reason);
        close(fd);
        return false;
    };
    const std::string tooLarge = "larger than " + std::to_string(kMaxScriptBytes >> 20) + " MiB";
    struct stat st {};
    if (fstat(fd, &st) != 0) return refuse(std::strerror(errno));
    if (S_ISDIR(st.st_mode)) return refuse(std::strerror(EISDIR));
    if (!S_ISREG(st.st_mode))
        return refuse(std::string("not a regular file (") + KindOfFile(st.st_mode) + ")");
    if (st.st_size > static_cast<off_t>(kMaxScriptBytes)) return refuse(tooLarge);
    text.clear();
    char buffer[65536];
    // A file that grows while it is read, or one whose size the system does not know (those
    // under /proc), is held to the same limit: one byte past it is enough to tell.
    while (text.size() <= kMaxScriptBytes) {
        const size_t want = std::min(sizeof buffer, kMaxScriptBytes + 1 - text.size());
        const ssize_t n = read(fd, buffer, want);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return refuse(std::strerror(errno));
        if (n == 0) break;
        text.append(buffer, static_cast<size_t>(n));
    }
    if (text.size() > kMaxScriptBytes) return refuse(tooLarge);
    close(fd);
    return true;
}

// Whether a capture file named on the command line can be written at the end of the run, so
// that a wrong name fails before the run rather than after it; false with the reason. A new
// file is made to find out and removed again; an existing one is opened without truncating it.
// A FIFO or a device (/dev/null, /dev/stdout) is taken as it is: the end writes into it.
bool CaptureWritable(const std::string& path, std::string& error) {
    struct stat st {};
    if (stat(path.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) {
            error = std::strerror(EISDIR);
            return false;
        }
        if (!S_ISREG(st.st_mode)) return true;
        const int fd = open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0) {
            error = std::strerror(errno);
            return false;
        }
        close(fd);
        return true;
    }
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        // A link to a file that is not there yet: the end makes the file it names.
        if (errno == EEXIST) return true;
        error = std::strerror(errno);
        return false;
    }
    close(fd);
    unlink(path.c_str());
    return true;
}

void Usage(const char* message) {
    std::fprintf(stderr,
                 "diskmag-headless: %s\nusage: diskmag-headless [--no-mouse] [--no-vesa] [--heap BYTES] "
                 "[--console FILE] [--audio FILE.wav] [--max-seconds N] SCRIPT\n"
                 "  --no-mouse: no mouse driver; a click in the script then does nothing\n",
                 Printable(message).c_str());
}

} // namespace

void StartWith(const Options& options, std::vector<Command> script) {
    WavAbandon(harness.audio);
    harness = Harness{};
    harness.options = options;
    if (!options.audioFile.empty()) WavBegin(harness.audio, options.audioFile);
    harness.script = std::move(script);
    harness.limited = true;
    ResetMachine();
    HeapReset(options.heapCap);
    Machine& m = TheMachine();
    m.vesaPresent = !options.noVesa;
    m.mouse.installed = !options.noMouse;
}

int Start(int argc, char** argv) {
    Options options;
    std::string error;
    if (!ParseOptions(argc, argv, options, error)) {
        Usage(error.c_str());
        return kUsageStatus;
    }
    std::string text;
    if (!ReadScriptFile(options.scriptFile, text, error)) {
        std::fprintf(stderr, "diskmag-headless: cannot read script %s: %s\n",
                     Printable(options.scriptFile).c_str(), error.c_str());
        return kUsageStatus;
    }
    std::vector<Command> script;
    if (!ParseScript(text, options.scriptFile, script, error)) {
        std::fprintf(stderr, "diskmag-headless: %s\n", error.c_str());
        return kUsageStatus;
    }
    for (const auto& [file, what] : {std::pair{&options.consoleFile, "console transcript"},
                                     std::pair{&options.audioFile, "audio capture"}}) {
        if (!file->empty() && !CaptureWritable(*file, error)) {
            std::fprintf(stderr, "diskmag-headless: cannot write the %s %s: %s\n", what,
                         Printable(*file).c_str(), error.c_str());
            return kUsageStatus;
        }
    }
    StartWith(options, std::move(script));
    InstallHostSignals();
    return 0;
}

// Colours only on a terminal. Compiled for node, the C library always calls its output a
// terminal: node itself knows.
static bool OutputIsTerminal() {
#ifdef __EMSCRIPTEN__
    return EM_ASM_INT({ return require('tty').isatty(1) ? 1 : 0; }) != 0;
#else
    return isatty(STDOUT_FILENO) != 0;
#endif
}

int Finish(int status, bool ended) {
    std::string error;
    if (!harness.options.consoleFile.empty() && !SaveConsoleTranscript(harness.options.consoleFile, error)) {
        std::fprintf(stderr, "diskmag-headless: %s\n", Printable(error).c_str());
        if (status == 0) status = kUsageStatus;
    }
    if (!harness.options.audioFile.empty() && !WavEnd(harness.audio, harness.now, error)) {
        std::fprintf(stderr, "diskmag-headless: %s\n", Printable(error).c_str());
        if (status == 0) status = kUsageStatus;
    }
    // Captures left in the script when the program has ended show its last screen.
    if (ended) {
        try {
            while (harness.next < harness.script.size()) {
                const Command& c = harness.script[harness.next];
                if (c.kind != CommandKind::Shot && c.kind != CommandKind::Dump &&
                    c.kind != CommandKind::Text && c.kind != CommandKind::Runs)
                    break;
                Capture(c);
                ++harness.next;
            }
        } catch (const HarnessEnd& end) {
            if (status == 0) status = end.status;
        }
    }
    if (ended && Display().kind == DisplayKind::Text) PrintTextScreen(stdout, OutputIsTerminal());
    return status;
}

uint64_t Now() {
    return harness.now;
}

void HandleSignals() {
    InstallHostSignals();
}

} // namespace pc::headless

namespace pc::backend {

uint64_t NowMicros() {
    return headless::harness.now;
}

void Idle(IdlePoll) {
    // Either poll: a millisecond of the clock.
    if (headless::IdleMoment()) headless::RunScript();
    headless::Advance(1000);
}

void WaitRefresh() {
    const uint64_t hz = Display().refreshHz ? Display().refreshHz : 70;
    const uint64_t tick = headless::harness.now * hz / 1000000u + 1;
    const uint64_t at = (tick * 1000000u + hz - 1) / hz;
    headless::Advance(at - headless::harness.now);
}

void Sleep(uint32_t ms) {
    headless::Advance(static_cast<uint64_t>(ms) * 1000u);
}

void PumpEvents() {}

void Speaker(uint16_t freq) {
    if (!headless::harness.options.audioFile.empty())
        WavTone(headless::harness.audio, headless::harness.now, freq);
}

void EscapeQuits(bool) {}

} // namespace pc::backend
