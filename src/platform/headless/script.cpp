// The script parser and the command line of diskmag-headless. A script holds one command a
// line; keys are named as on the keyboard and become the bytes the BIOS buffer would hold.
#include "platform/headless/headless.h"

#include <strings.h>

#include <cerrno>
#include <cstdlib>
#include <sstream>
#include <utility>

#include "platform/cp437.h"
#include "platform/utf8.h"

namespace pc::headless {

namespace {

std::string Trim(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return "";
    const size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

// '#' starts a comment at the start of a line or after a blank.
std::string StripComment(const std::string& line) {
    for (size_t i = 0; i < line.size(); ++i)
        if (line[i] == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t')) return line.substr(0, i);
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

// UTF-8 text to code page 437 bytes; false with the reason in `why`.
bool TextBytes(const std::string& text, std::vector<uint8_t>& bytes, std::string& why) {
    bytes.clear();
    for (size_t i = 0; i < text.size();) {
        char32_t cp = 0;
        if (!DecodeUtf8(text, i, cp)) {
            why = "text is not UTF-8";
            return false;
        }
        const int byte = UnicodeToCp437(cp);
        if (byte < 0) {
            why = "text not in code page 437";
            return false;
        }
        bytes.push_back(static_cast<uint8_t>(byte));
    }
    return true;
}

// The bytes one press of the named key puts in the keyboard buffer: an ordinary key gives its
// character, an extended key 0 and its scan code. The README lists these names.
bool KeyBytes(const std::string& name, std::vector<uint8_t>& bytes) {
    struct Named {
        const char* name;
        uint8_t first, second; // first != 0: an ordinary key with that byte
    };
    static constexpr Named kNames[] = {
        {"Enter", 13, 0},    {"Return", 13, 0},   {"Esc", 27, 0},      {"Escape", 27, 0}, {"Tab", 9, 0},
        {"Space", 32, 0},    {"Backspace", 8, 0}, {"ShiftTab", 0, 15}, {"Up", 0, 72},     {"Down", 0, 80},
        {"Left", 0, 75},     {"Right", 0, 77},    {"PgUp", 0, 73},     {"PageUp", 0, 73}, {"PgDn", 0, 81},
        {"PageDown", 0, 81}, {"Home", 0, 71},     {"End", 0, 79},      {"Ins", 0, 82},    {"Insert", 0, 82},
        {"Del", 0, 83},      {"Delete", 0, 83},   {"F11", 0, 133},     {"F12", 0, 134},   {"AltQ", 0, 16},
        {"AltE", 0, 18},
    };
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
    // Any other single character stands for itself (in code page 437).
    std::string why;
    std::vector<uint8_t> one;
    if (TextBytes(name, one, why) && one.size() == 1) {
        bytes = one;
        return true;
    }
    return false;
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
        for (std::string w; words >> w;)
            args.push_back(w);
        Command c;
        c.line = lineNo;
        auto wantArgs = [&](size_t low, size_t high) { return args.size() >= low && args.size() <= high; };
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
            std::string why;
            if (!TextBytes(textArg, c.bytes, why)) return fail(why);
        } else if (verb == "mouse" || verb == "point") {
            const bool units = verb == "mouse";
            c.kind = units ? CommandKind::Mouse : CommandKind::Point;
            if (!wantArgs(2, 2) || !ParseNumber(args[0], 0, units ? 639 : 359, a) ||
                !ParseNumber(args[1], 0, units ? 199 : 479, b))
                return fail(units ? "usage: mouse X Y (0..639, 0..199)"
                                  : "usage: point X Y (0..359, 0..479)");
            c.x = static_cast<int>(a);
            c.y = static_cast<int>(b);
        } else if (verb == "click" || verb == "break" || verb == "close") {
            c.kind = verb == "click"   ? CommandKind::Click
                     : verb == "break" ? CommandKind::Break
                                       : CommandKind::Close;
            if (!args.empty()) return fail("usage: " + verb);
        } else if (verb == "wait") {
            c.kind = CommandKind::Wait;
            if (!wantArgs(1, 1) || !ParseNumber(args[0], 0, 100000000, a)) return fail("usage: wait MS");
            c.count = static_cast<uint32_t>(a);
        } else if (verb == "shot" || verb == "dump" || verb == "text") {
            c.kind = verb == "shot"   ? CommandKind::Shot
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

} // namespace pc::headless
