// The headless backend. Time is virtual: pauses and refreshes advance the clock at once. A
// keyboard or mouse poll that finds nothing, while no key, press or break is waiting, is an
// idle moment: the script acts there (one input event per idle moment; captures and waits
// before it), then the clock moves on 1 ms. After an input event the script lets the program
// settle for a few milliseconds of idle polling before it acts again, so that a capture shows
// the screen the event led to and a script that ends after a click lets the program finish.
#include "platform/headless/headless.h"

#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <utility>

#include "platform/backend.h"
#include "platform/cp437.h"
#include "platform/heap.h"
#include "platform/machine.h"
#include "platform/present.h"

namespace pc::headless {

namespace {

struct ToneChange {
    uint64_t at;     // microseconds
    uint16_t freq;   // 0: off
};

struct Harness {
    Options options;
    std::vector<Command> script;
    size_t next = 0;            // the command in progress
    uint32_t done = 0;          // presses or characters of it already delivered
    bool waiting = false;       // a wait command has started
    uint64_t waitUntil = 0;
    uint64_t now = 0;
    bool limited = false;       // the time limit applies (a run set up by Start or StartWith)
    uint64_t settledAt = 0;     // the script acts again from here (after the last input event)
    std::vector<ToneChange> tones;
};

Harness harness;

constexpr uint32_t kSampleRate = 22050;
// Idle polling after an input event before the script goes on: the program's loops poll
// every pass, so a few milliseconds let it act on the event and draw the result.
constexpr uint64_t kSettleMicros = 10000;

void Advance(uint64_t micros) {
    harness.now += micros;
    if (harness.limited && harness.now > static_cast<uint64_t>(harness.options.maxSeconds) * 1000000u)
        throw HarnessEnd{kTimeoutStatus};
}

void Capture(const Command& c) {
    std::string error;
    bool ok = true;
    switch (c.kind) {
    case CommandKind::Shot: ok = SavePng(c.file, error); break;
    case CommandKind::Dump: ok = SaveDump(c.file, error); break;
    case CommandKind::Text: ok = SaveText(c.file, error); break;
    default: break;
    }
    if (!ok) {
        std::fprintf(stderr, "diskmag-headless: script line %d: %s\n", c.line, error.c_str());
        throw HarnessEnd{kUsageStatus};
    }
}

// Delivers one event of an input command; true when the command is finished.
bool Deliver(const Command& c) {
    switch (c.kind) {
    case CommandKind::Key:
        for (uint8_t b : c.bytes) TheMachine().keys.push_back(b);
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
    case CommandKind::Click: AddMousePress(); return true;
    case CommandKind::Break: RequestBreak(); return true;
    case CommandKind::Close: RequestClose(); return true;
    default: return true;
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

bool IdleMoment() {
    const Machine& m = TheMachine();
    return m.keys.empty() && m.mouse.presses == 0 && !m.breakPending;
}

// ---- script parsing ----

std::string Trim(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return "";
    const size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

// '#' starts a comment at the start of a line or after a blank.
std::string StripComment(const std::string& line) {
    for (size_t i = 0; i < line.size(); ++i)
        if (line[i] == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t'))
            return line.substr(0, i);
    return line;
}

bool ParseNumber(const std::string& word, long low, long high, long& value) {
    if (word.empty()) return false;
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(word.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || v < low || v > high) return false;
    value = v;
    return true;
}

bool IEquals(const std::string& a, const char* b) {
    return strcasecmp(a.c_str(), b) == 0;
}

// The bytes one press of the named key puts in the keyboard buffer.
bool KeyBytes(const std::string& name, std::vector<uint8_t>& bytes) {
    struct Named {
        const char* name;
        uint8_t first, second;   // first != 0: an ordinary key with that byte
    };
    static constexpr Named kNames[] = {
        {"Enter", 13, 0},   {"Esc", 27, 0},     {"Tab", 9, 0},     {"Space", 32, 0},
        {"ShiftTab", 0, 15}, {"Up", 0, 72},     {"Down", 0, 80},   {"Left", 0, 75},
        {"Right", 0, 77},   {"PgUp", 0, 73},    {"PgDn", 0, 81},   {"Home", 0, 71},
        {"End", 0, 79},     {"Ins", 0, 82},     {"Del", 0, 83},    {"F11", 0, 133},
        {"F12", 0, 134},    {"AltQ", 0, 16},    {"AltE", 0, 18},
    };
    if (name.size() == 1) {
        bytes = {static_cast<uint8_t>(name[0])};
        return true;
    }
    for (const Named& n : kNames)
        if (IEquals(name, n.name)) {
            bytes = n.first ? std::vector<uint8_t>{n.first} : std::vector<uint8_t>{0, n.second};
            return true;
        }
    long f = 0;
    if ((name[0] == 'F' || name[0] == 'f') && ParseNumber(name.substr(1), 1, 10, f)) {
        bytes = {0, static_cast<uint8_t>(58 + f)};
        return true;
    }
    return false;
}

// UTF-8 text to code page 437 bytes.
bool TextBytes(const std::string& text, std::vector<uint8_t>& bytes) {
    bytes.clear();
    for (size_t i = 0; i < text.size();) {
        const auto b = static_cast<uint8_t>(text[i]);
        char32_t cp = 0;
        int extra = 0;
        if (b < 0x80) cp = b;
        else if ((b & 0xE0) == 0xC0) cp = b & 0x1F, extra = 1;
        else if ((b & 0xF0) == 0xE0) cp = b & 0x0F, extra = 2;
        else if ((b & 0xF8) == 0xF0) cp = b & 0x07, extra = 3;
        else return false;
        if (extra > 0 && i + static_cast<size_t>(extra) >= text.size()) return false;
        for (int k = 1; k <= extra; ++k) {
            const auto c = static_cast<uint8_t>(text[i + k]);
            if ((c & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (c & 0x3F);
        }
        i += 1 + extra;
        const int byte = UnicodeToCp437(cp);
        if (byte < 0) return false;
        bytes.push_back(static_cast<uint8_t>(byte));
    }
    return true;
}

void Usage(const char* message) {
    std::fprintf(stderr,
                 "diskmag-headless: %s\nusage: diskmag-headless [--no-mouse] [--no-vesa] [--heap BYTES] "
                 "[--console FILE] [--audio FILE.wav] [--max-seconds N] SCRIPT\n",
                 message);
}

// ---- audio ----

void Put16(std::string& out, uint32_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}

void Put32(std::string& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// Everything the speaker played from the start to now: a square wave while a tone is on.
bool SaveAudio(const std::string& path, std::string& error) {
    const uint64_t samples = harness.now * kSampleRate / 1000000u;
    std::string pcm;
    pcm.reserve(samples * 2);
    size_t change = 0;
    uint16_t freq = 0;
    double phase = 0;
    constexpr int16_t kAmplitude = 8000;
    for (uint64_t i = 0; i < samples; ++i) {
        const uint64_t t = i * 1000000u / kSampleRate;
        while (change < harness.tones.size() && harness.tones[change].at <= t) {
            if (harness.tones[change].freq != freq) phase = 0;
            freq = harness.tones[change].freq;
            ++change;
        }
        int16_t v = 0;
        if (freq != 0) {
            v = phase < 0.5 ? kAmplitude : static_cast<int16_t>(-kAmplitude);
            phase += static_cast<double>(freq) / kSampleRate;
            phase -= std::floor(phase);
        }
        Put16(pcm, static_cast<uint16_t>(v));
    }
    std::string wav = "RIFF";
    Put32(wav, static_cast<uint32_t>(36 + pcm.size()));
    wav += "WAVEfmt ";
    Put32(wav, 16);
    Put16(wav, 1);                  // PCM
    Put16(wav, 1);                  // mono
    Put32(wav, kSampleRate);
    Put32(wav, kSampleRate * 2);    // bytes a second
    Put16(wav, 2);                  // bytes a frame
    Put16(wav, 16);                 // bits a sample
    wav += "data";
    Put32(wav, static_cast<uint32_t>(pcm.size()));
    wav += pcm;
    return WriteWhole(path, wav.data(), wav.size(), error);
}

} // namespace

bool ParseScript(const std::string& text, const std::string& name, std::vector<Command>& out,
                 std::string& error) {
    out.clear();
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    auto fail = [&](const std::string& why) {
        error = name + ":" + std::to_string(lineNo) + ": " + why;
        return false;
    };
    while (std::getline(in, raw)) {
        ++lineNo;
        const std::string line = Trim(StripComment(raw));
        if (line.empty()) continue;
        std::istringstream words(line);
        std::string verb;
        words >> verb;
        std::vector<std::string> args;
        for (std::string w; words >> w;) args.push_back(w);
        Command c;
        c.line = lineNo;
        auto wantArgs = [&](size_t low, size_t high) {
            return args.size() >= low && args.size() <= high;
        };
        long a = 0, b = 0;
        if (verb == "key") {
            c.kind = CommandKind::Key;
            if (!wantArgs(1, 2)) return fail("usage: key NAME [N]");
            if (!KeyBytes(args[0], c.bytes)) return fail("unknown key \"" + args[0] + "\"");
            if (args.size() == 2) {
                if (!ParseNumber(args[1], 1, 100000, a)) return fail("bad count \"" + args[1] + "\"");
                c.count = static_cast<uint32_t>(a);
            }
        } else if (verb == "type") {
            c.kind = CommandKind::Type;
            const std::string textArg = Trim(line.substr(4));
            if (textArg.empty()) return fail("usage: type TEXT");
            if (!TextBytes(textArg, c.bytes)) return fail("text not in code page 437");
        } else if (verb == "mouse" || verb == "point") {
            const bool units = verb == "mouse";
            c.kind = units ? CommandKind::Mouse : CommandKind::Point;
            if (!wantArgs(2, 2) || !ParseNumber(args[0], 0, units ? 639 : 359, a) ||
                !ParseNumber(args[1], 0, units ? 199 : 479, b))
                return fail(units ? "usage: mouse X Y (0..639, 0..199)" : "usage: point X Y (0..359, 0..479)");
            c.x = static_cast<int>(a);
            c.y = static_cast<int>(b);
        } else if (verb == "click" || verb == "break" || verb == "close") {
            c.kind = verb == "click" ? CommandKind::Click
                     : verb == "break" ? CommandKind::Break
                                       : CommandKind::Close;
            if (!args.empty()) return fail("usage: " + verb);
        } else if (verb == "wait") {
            c.kind = CommandKind::Wait;
            if (!wantArgs(1, 1) || !ParseNumber(args[0], 0, 100000000, a)) return fail("usage: wait MS");
            c.count = static_cast<uint32_t>(a);
        } else if (verb == "shot" || verb == "dump" || verb == "text") {
            c.kind = verb == "shot" ? CommandKind::Shot
                     : verb == "dump" ? CommandKind::Dump
                                      : CommandKind::Text;
            if (!wantArgs(1, 1)) return fail("usage: " + verb + " FILE");
            c.file = args[0];
        } else {
            return fail("unknown command \"" + verb + "\"");
        }
        out.push_back(std::move(c));
    }
    return true;
}

bool ParseOptions(int argc, char** argv, Options& options, std::string& error) {
    options = Options{};
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&](std::string& into) {
            if (i + 1 >= argc) {
                error = arg + " needs a value";
                return false;
            }
            into = argv[++i];
            return true;
        };
        std::string v;
        long n = 0;
        if (arg == "--no-mouse") {
            options.noMouse = true;
        } else if (arg == "--no-vesa") {
            options.noVesa = true;
        } else if (arg == "--heap") {
            if (!value(v)) return false;
            if (!ParseNumber(v, 0, 0x7FFFFFFF, n)) {
                error = "bad heap size \"" + v + "\"";
                return false;
            }
            options.heapCap = static_cast<uint32_t>(n);
        } else if (arg == "--console") {
            if (!value(options.consoleFile)) return false;
        } else if (arg == "--audio") {
            if (!value(options.audioFile)) return false;
        } else if (arg == "--max-seconds") {
            if (!value(v)) return false;
            if (!ParseNumber(v, 1, 1000000, n)) {
                error = "bad time limit \"" + v + "\"";
                return false;
            }
            options.maxSeconds = static_cast<uint32_t>(n);
        } else if (arg.size() > 1 && arg[0] == '-') {
            error = "unknown option \"" + arg + "\"";
            return false;
        } else if (options.scriptFile.empty()) {
            options.scriptFile = arg;
        } else {
            error = "more than one script";
            return false;
        }
    }
    if (options.scriptFile.empty()) {
        error = "no script given";
        return false;
    }
    return true;
}

void StartWith(const Options& options, std::vector<Command> script) {
    harness = Harness{};
    harness.options = options;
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
    std::ifstream in(options.scriptFile, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "diskmag-headless: cannot read script %s: %s\n", options.scriptFile.c_str(),
                     std::strerror(errno));
        return kUsageStatus;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::vector<Command> script;
    if (!ParseScript(text.str(), options.scriptFile, script, error)) {
        std::fprintf(stderr, "diskmag-headless: %s\n", error.c_str());
        return kUsageStatus;
    }
    StartWith(options, std::move(script));
    InstallHostSignals();
    return 0;
}

int Finish(int status, bool ended) {
    std::string error;
    if (!harness.options.consoleFile.empty() && !SaveConsoleTranscript(harness.options.consoleFile, error)) {
        std::fprintf(stderr, "diskmag-headless: %s\n", error.c_str());
        if (status == 0) status = kUsageStatus;
    }
    if (!harness.options.audioFile.empty() && !SaveAudio(harness.options.audioFile, error)) {
        std::fprintf(stderr, "diskmag-headless: %s\n", error.c_str());
        if (status == 0) status = kUsageStatus;
    }
    // Captures left in the script when the program has ended show its last screen.
    if (ended) {
        try {
            while (harness.next < harness.script.size()) {
                const Command& c = harness.script[harness.next];
                if (c.kind != CommandKind::Shot && c.kind != CommandKind::Dump && c.kind != CommandKind::Text)
                    break;
                Capture(c);
                ++harness.next;
            }
        } catch (const HarnessEnd& end) {
            if (status == 0) status = end.status;
        }
    }
    if (ended && Display().kind == DisplayKind::Text) PrintTextScreen(stdout, isatty(STDOUT_FILENO) != 0);
    return status;
}

uint64_t Now() {
    return harness.now;
}

} // namespace pc::headless

namespace pc::backend {

uint64_t NowMicros() {
    return headless::harness.now;
}

void Idle() {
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
    auto& tones = headless::harness.tones;
    if (!tones.empty() && tones.back().at == headless::harness.now)
        tones.back().freq = freq;
    else
        tones.push_back({headless::harness.now, freq});
}

} // namespace pc::backend
