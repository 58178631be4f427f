// The script parser and the command line of diskmag-headless. A script holds one command a
// line; keys are named as on the keyboard and become the bytes the BIOS buffer would hold.
#include "platform/headless/headless.h"

#include <strings.h>

#include <algorithm>
#include <cstdint>
#include <sstream>
#include <string_view>
#include <utility>

#include "platform/cp437.h"
#include "platform/utf8.h"

namespace pc::headless {

namespace {

// How much of a word of the script an error message quotes.
constexpr size_t kQuotedChars = 80;

// Text as a message shows it (see Printable); in quotes also the quote and the backslash
// escaped. Stops before the character that would make it longer than maxChars, and says so
// with "...".
std::string Shown(std::string_view text, bool quoted, size_t maxChars) {
    std::string out;
    size_t chars = 0;
    for (size_t i = 0; i < text.size();) {
        const Utf8Char c = DecodeUtf8At(text, i);
        const bool hidden =
            c.fault != Utf8Fault::None || c.cp < 0x20 || (c.cp >= 0x7F && c.cp < 0xA0) || c.cp == 0xFEFF;
        std::string piece;
        size_t width = 1;
        if (hidden) {
            static constexpr char kHex[] = "0123456789ABCDEF";
            for (size_t k = 0; k < c.length; ++k) {
                const auto b = static_cast<unsigned char>(text[i + k]);
                piece += {'\\', 'x', kHex[b >> 4], kHex[b & 15]};
            }
            width = piece.size();
        } else if (quoted && (c.cp == '"' || c.cp == '\\')) {
            piece = {'\\', static_cast<char>(c.cp)};
            width = 2;
        } else {
            piece.assign(text.substr(i, c.length));
        }
        if (chars + width > maxChars) {
            out += "...";
            break;
        }
        out += piece;
        chars += width;
        i += c.length;
    }
    return out;
}

// A word of the script as an error message quotes it.
std::string Quoted(std::string_view word) {
    return "\"" + Shown(word, true, kQuotedChars) + "\"";
}

// The words of a line, between blanks and tabs.
std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words;
    for (size_t at = 0;;) {
        at = line.find_first_not_of(" \t", at);
        if (at == std::string::npos) return words;
        const size_t end = std::min(line.find_first_of(" \t", at), line.size());
        words.push_back(line.substr(at, end - at));
        at = end;
    }
}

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

// Numbers, in a script and on the command line, are plain decimal digits: no sign, no blank and
// no leading zero ("0" itself aside), so that "+3" or "007" is refused rather than read as 3 or 7.
bool ParseNumber(const std::string& word, long low, long high, long& value) {
    if (word.empty() || word.size() > 10 || (word.size() > 1 && word[0] == '0')) return false;
    uint64_t v = 0; // ten digits fit
    for (const char ch : word) {
        if (ch < '0' || ch > '9') return false;
        v = v * 10 + static_cast<uint64_t>(ch - '0');
    }
    if (v < static_cast<uint64_t>(low) || v > static_cast<uint64_t>(high)) return false;
    value = static_cast<long>(v);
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

std::string Printable(std::string_view text) {
    return Shown(text, false, std::string_view::npos);
}

bool ParseScript(const std::string& text, const std::string& name, std::vector<Command>& out,
                 std::string& error) {
    out.clear();
    // A byte-order mark, which some editors put at the start of a UTF-8 file, is not part of the
    // first command.
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    std::istringstream in(text.compare(0, kByteOrderMark.size(), kByteOrderMark) == 0
                              ? text.substr(kByteOrderMark.size())
                              : text);
    std::string raw;
    int lineNo = 0;
    const std::string shownName = Printable(name);
    auto fail = [&](const std::string& why) {
        error = shownName + ":" + std::to_string(lineNo) + ": " + why;
        return false;
    };
    while (std::getline(in, raw)) {
        ++lineNo;
        const std::string line = Trim(StripComment(raw));
        if (line.empty()) continue;
        std::vector<std::string> args = Words(line);
        const std::string verb = args.front();
        args.erase(args.begin());
        Command c;
        c.line = lineNo;
        auto wantArgs = [&](size_t low, size_t high) { return args.size() >= low && args.size() <= high; };
        long a = 0, b = 0;
        if (verb == "key") {
            c.kind = CommandKind::Key;
            if (!wantArgs(1, 2)) return fail("usage: key NAME [N]");
            if (!KeyBytes(args[0], c.bytes)) return fail("unknown key " + Quoted(args[0]));
            if (args.size() == 2) {
                if (!ParseNumber(args[1], 1, 100000, a)) return fail("bad count " + Quoted(args[1]));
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
        } else if (verb == "shot" || verb == "dump" || verb == "text" || verb == "runs") {
            c.kind = verb == "shot"   ? CommandKind::Shot
                     : verb == "dump" ? CommandKind::Dump
                     : verb == "text" ? CommandKind::Text
                                      : CommandKind::Runs;
            if (!wantArgs(1, 1)) return fail("usage: " + verb + " FILE");
            c.file = args[0];
        } else {
            return fail("unknown command " + Quoted(verb));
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
