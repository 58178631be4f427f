/*
 * Reads the issue's issue.txt, checks each value and generates the C++ constants for its file
 * names and words. The table kKeys drives it: LoadIdentity looks up each key's rule there, and the
 * rule's kind selects the check that stores the value through a member pointer. A check stores its
 * value only after passing it, so a wrong one leaves the member at its start value and a message
 * in the Diagnostics. Problems are collected rather than ending the run at the first, and
 * EmbedIdentityCommand generates nothing once there is an error.
 */
#include "identity.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <map>

#include "consoletext.h"
#include "hostfiles.h"
#include "hosttext.h"
#include "issuekeys.h"
#include "platform/cp437.h"
#include "platform/utf8.h"

namespace fs = std::filesystem;

namespace tool {
namespace {

// Selects the check that LoadIdentity runs on a value.
enum class Kind {
    DosName,     // code, index
    Text,        // magazine, number, title, date, description: UTF-8 of at most `limit` characters
    ShotCount,   // shots
    ClosingLine, // closing-title, closing-date: console markup
};

// One key of issue.txt: how its value is checked and which member of IssueIdentity receives it.
struct KeyRule {
    const char* key;
    Kind kind;
    int limit;                         // Text: characters
    std::string IssueIdentity::*value; // every kind but ShotCount
    const char* what;                  // for the message about a missing key
};

// The one list of known keys: lookup, the check for missing keys and the lists in messages all go
// through it. The shots row has no member pointer because IssueIdentity::shots is an int, so
// LoadIdentity passes that member by name.
const KeyRule kKeys[] = {
    {"code", Kind::DosName, 0, &IssueIdentity::code, "the name of the side files CODE.DAT and CODE.MUS"},
    {"index", Kind::DosName, 0, &IssueIdentity::index, "the name of the issue files INDEX.IDX and INDEX.TXT"},
    {"magazine", Kind::Text, kMaxWordsCharacters, &IssueIdentity::magazine, "the magazine's name"},
    {"number", Kind::Text, kMaxWordsCharacters, &IssueIdentity::number, "the issue's number"},
    {"title", Kind::Text, kMaxTitleCharacters, &IssueIdentity::title, "the window and page title"},
    {"date", Kind::Text, kMaxDateCharacters, &IssueIdentity::date, "the issue's month"},
    {"description", Kind::Text, kMaxDescriptionCharacters, &IssueIdentity::description,
     "one sentence for the desktop entry"},
    {"shots", Kind::ShotCount, 0, nullptr, "the number of screen shots, 0..255"},
    {"closing-title", Kind::ClosingLine, 0, &IssueIdentity::closingTitle, "the first closing line"},
    {"closing-date", Kind::ClosingLine, 0, &IssueIdentity::closingDate, "the second closing line"},
};

std::string Quote(std::string_view s) {
    return "'" + std::string(s) + "'";
}

// Joins the keys in table order, as "code, index, magazine" and so on, so that messages follow the
// table by themselves.
std::string KeyList() {
    std::string list;
    for (const KeyRule& rule : kKeys)
        list += (list.empty() ? "" : ", ") + std::string(rule.key);
    return list;
}

// DOS keeps CON, PRN, AUX, NUL, COMn and LPTn for its devices whatever the extension: a file
// CON.DAT is the console.
bool IsDeviceName(const std::string& name) {
    static const char* const kDevices[] = {"CON", "PRN", "AUX", "NUL"};
    // Compares capitals only, which is enough because CheckDosName has already refused lower-case
    // letters.
    if (std::find(std::begin(kDevices), std::end(kDevices), name) != std::end(kDevices)) return true;
    // COM1 and LPT9 match; COM0 and COM10 do not.
    return name.size() == 4 && (name.rfind("COM", 0) == 0 || name.rfind("LPT", 0) == 0) && name[3] >= '1' &&
           name[3] <= '9';
}

// A name the program opens in the current directory, on DOS as on the host: A-Z, 0-9, '-' and '_'
// (DOS allows more punctuation, but these need no quoting in a shell, a URL or a build rule).
void CheckDosName(const hosttool::IssueKey& k, const std::string& path, std::string& out,
                  Diagnostics& diags) {
    const std::string& v = k.value;
    // Turns a byte offset into a column. The two agree because the scan stops at the first
    // character that is not allowed, so the bytes before it are ASCII.
    const auto at = [&](size_t i) { return Where{path, k.line, k.valueColumn + static_cast<int>(i)}; };
    // Reports the first wrong character and gives up on the value, which leaves out untouched. The
    // common slips, lower case, an extension and a path, get messages of their own.
    for (size_t i = 0; i < v.size(); ++i) {
        const char c = v[i];
        if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_') continue;
        if (c >= 'a' && c <= 'z')
            diags.Error(at(i), Quote(k.key) + " has the lower-case letter " + Quote(std::string(1, c)) +
                                   ": DOS names are written in capitals");
        else if (c == '.')
            diags.Error(at(i), Quote(k.key) +
                                   " is the name before the dot: the program adds the extensions " +
                                   (k.key == "code" ? ".DAT and .MUS" : ".IDX and .TXT"));
        else if (c == '/' || c == '\\' || c == ':')
            diags.Error(at(i), Quote(k.key) + " is a file name in the current directory, without a path (" +
                                   Quote(std::string(1, c)) + ")");
        else
            diags.Error(at(i),
                        Quote(k.key) + ": " +
                            (static_cast<unsigned char>(c) < 0x80 ? Quote(std::string(1, c))
                                                                  : std::string("a character beyond ASCII")) +
                            " is not a character of these names: A-Z, 0-9, '-' and '_'");
        return;
    }
    // Here the value is pure ASCII, so its size is its number of characters. The message points at
    // the first one too many: for a name of 10 characters, the ninth.
    if (v.size() > static_cast<size_t>(kDosNameLength)) {
        diags.Error(at(kDosNameLength), Quote(k.key) + " is " + std::to_string(v.size()) +
                                            " characters; a DOS name has at most 8 before its dot");
        return;
    }
    if (IsDeviceName(v)) {
        diags.Error(at(0), Quote(v) + " is the name of a DOS device: a file " + v +
                               (k.key == "code" ? ".DAT" : ".IDX") + " would be the device itself");
        return;
    }
    out = v;
}

// Text shown by the desktop, the window system and the terminal: UTF-8 without control
// characters, at most `limit` characters.
void CheckText(const hosttool::IssueKey& k, int limit, const std::string& path, std::string& out,
               Diagnostics& diags) {
    int characters = 0;
    // i moves by the bytes of each character while characters counts them one by one, so columns
    // and the limit are in characters: after "é", two bytes in UTF-8, i is 2 and characters is 1.
    for (size_t i = 0; i < k.value.size(); ++characters) {
        const pc::Utf8Char c = pc::DecodeUtf8At(k.value, i);
        const Where at{path, k.line, k.valueColumn + characters};
        if (c.fault != pc::Utf8Fault::None) {
            diags.Error(at, "invalid UTF-8 byte sequence (the sources must be UTF-8)");
            return;
        }
        // Covers the controls below the space, DEL, and the second control range U+0080 to U+009F,
        // which UTF-8 writes as two bytes.
        if (c.cp < 0x20 || c.cp == 0x7F || (c.cp >= 0x80 && c.cp < 0xA0)) {
            diags.Error(at, "control character " + hosttool::CodePointName(c.cp) + " in " + Quote(k.key) +
                                (c.cp == 9 ? " (write spaces instead of a tab)" : ""));
            return;
        }
        // characters is the number already accepted. With a limit of 20, the twentieth character
        // arrives with a count of 19 and passes; a twenty-first arrives with 20 and is reported at
        // its own column.
        if (characters == limit) {
            diags.Error(at, Quote(k.key) + " is longer than " + std::to_string(limit) + " characters, " +
                                "the most that fit where it is shown");
            return;
        }
        i += c.length;
    }
    out = k.value;
}

// Accepts "0", "7" and "255"; refuses "07", "+7" and "256". The number is stored only when it is
// in range, so shots otherwise keeps its start value of -1.
void CheckShotCount(const hosttool::IssueKey& k, const std::string& path, int& out, Diagnostics& diags) {
    const Where at{path, k.line, k.valueColumn};
    const std::string& v = k.value;
    // The test for an empty value is needed because all_of is true for an empty range.
    if (v.empty() || !std::all_of(v.begin(), v.end(), [](char c) { return c >= '0' && c <= '9'; }) ||
        (v.size() > 1 && v[0] == '0')) {
        diags.Error(at, "'shots' must be a whole number 0..255 (digits, no leading zero), not " + Quote(v));
        return;
    }
    // The length is tested first because std::stoi throws on a number too large for an int; with
    // at most three digits left, it cannot.
    if (v.size() > 3 || std::stoi(v) > kMaxShots) {
        diags.Error(at, "'shots' is " + v +
                            "; shot numbers are bytes (a release's first-shot and shot-count, a menu's "
                            "screen-shot item), so an issue has at most 255 screen shots");
        return;
    }
    out = std::stoi(v);
}

// Stores the encoded console bytes, not the text of the source line; Shown has to decode them
// again for comparisons.
void CheckClosingLine(const hosttool::IssueKey& k, const std::string& path, std::string& out,
                      Diagnostics& diags) {
    hosttool::MarkupFault fault;
    std::string bytes;
    if (!hosttool::EncodeConsoleLine(k.value, bytes, fault)) {
        // A fault's column counts from 1 within the value: with the value at column 16, a fault at
        // 3 is at column 18 of the line. Column 0 means no particular place, and the message then
        // points at the start of the value.
        diags.Error({path, k.line, fault.column ? k.valueColumn + fault.column - 1 : k.valueColumn},
                    Quote(k.key) + ": " + fault.message);
        return;
    }
    out = bytes;
}

// What a closing line shows: its console codes taken out, the doubled characters single.
std::string Shown(const std::string& console) {
    std::string visible;
    for (size_t i = 0; i < console.size(); ++i) {
        const auto b = static_cast<unsigned char>(console[i]);
        // Both codes take one more byte, skipped below. The byte twice in a row stands for the
        // character itself: F9 07 41 F9 F9 shows 41 and one F9. A code at the very end, with
        // nothing after it, shows nothing.
        if (b == 0xF9 || b == 0xFE) {
            if (i + 1 < console.size() && static_cast<unsigned char>(console[i + 1]) == b)
                visible += console[i];
            ++i;
        } else {
            visible += console[i];
        }
    }
    // The words it is compared with are UTF-8, so the bytes are converted first.
    return pc::Cp437ToUtf8(visible);
}

bool ReadIdentityFile(const std::string& path, std::string& text, Diagnostics& diags) {
    std::error_code ec;
    const fs::file_status st = fs::status(path, ec);
    // Tested before ec, since a missing file can set ec too and would then get the less helpful
    // message. The status follows links, so a link to a regular file is accepted.
    if (st.type() == fs::file_type::not_found) {
        diags.Error({path},
                    "file is missing (the issue's names: " + KeyList() + "; see data/issue/README.md)");
        return false;
    }
    if (ec || st.type() != fs::file_type::regular) {
        diags.Error({path}, ec ? "cannot examine the file: " + ec.message() : "not a regular file");
        return false;
    }
    if (!hosttool::ReadWholeFile(path, text)) {
        diags.Error({path}, "cannot read the file");
        return false;
    }
    return true;
}

// The C++ of a string_view constant.
std::string ViewConstant(const char* name, std::string_view value) {
    // Gives no length, so the view ends at the first zero byte; the checks of LoadIdentity let
    // none into the values written this way.
    return "extern const std::string_view " + std::string(name) + " = " + hosttool::CppStringLiteral(value) +
           ";\n";
}

} // namespace

// An identity whose index was refused has an empty name here, giving just ".IDX"; callers check
// the error count before using it. The three functions below work alike.
std::string IndexFileName(const IssueIdentity& identity) {
    return identity.index + ".IDX";
}
std::string TextFileName(const IssueIdentity& identity) {
    return identity.index + ".TXT";
}
std::string ArchiveFileName(const IssueIdentity& identity) {
    return identity.code + ".DAT";
}
std::string ModuleFileName(const IssueIdentity& identity) {
    return identity.code + ".MUS";
}

// Handles the keys in file order, then reports the missing ones, then compares the closing lines
// with the plain values. It returns an identity even after errors, so the caller has to look at
// diags before using it.
IssueIdentity LoadIdentity(const std::string& dir, Diagnostics& diags) {
    IssueIdentity identity;
    const std::string path = dir + "/" + kIdentityFile;
    identity.source = path;
    std::string text;
    if (!ReadIdentityFile(path, text, diags)) return identity;
    std::vector<hosttool::IssueKeyFault> faults;
    const std::vector<hosttool::IssueKey> keys = hosttool::ReadIssueKeys(text, faults);
    // The lines that are no `key: value`, in their place among the others.
    size_t nextFault = 0;
    // Merges two lists by line number: before a key is handled, the faults of earlier lines are
    // reported. nextFault keeps its place between calls, so each fault is reported once. This
    // relies on the faults being in line order.
    const auto faultsBefore = [&](int line) {
        for (; nextFault < faults.size() && faults[nextFault].line < line; ++nextFault) {
            const hosttool::IssueKeyFault& f = faults[nextFault];
            diags.Error({path, f.line, f.column}, f.message + " (the keys are: " + KeyList() + ")");
        }
    };
    std::map<std::string, int> seen; // key, line
    for (const hosttool::IssueKey& k : keys) {
        faultsBefore(k.line);
        const Where at{path, k.line, k.keyColumn};
        const KeyRule* rule = nullptr;
        for (const KeyRule& r : kKeys)
            if (k.key == r.key) rule = &r;
        if (!rule) {
            diags.Error(at, "unknown key " + Quote(k.key) + " (the keys are: " + KeyList() + ")");
            continue;
        }
        // The first occurrence stands; the value of a repeated key is neither checked nor stored.
        if (const auto it = seen.find(k.key); it != seen.end()) {
            diags.Error(at, "key " + Quote(k.key) + " given twice (first on line " +
                                std::to_string(it->second) + ")");
            continue;
        }
        // Recorded before the value is looked at, so that a key with an empty or wrong value is
        // not also reported as missing.
        seen[k.key] = k.line;
        if (k.value.empty()) {
            diags.Error({path, k.line, k.valueColumn}, Quote(k.key) + " is empty; it gives " + rule->what);
            continue;
        }
        switch (rule->kind) {
        case Kind::DosName:
            CheckDosName(k, path, identity.*(rule->value), diags);
            break;
        case Kind::Text:
            CheckText(k, rule->limit, path, identity.*(rule->value), diags);
            break;
        case Kind::ShotCount:
            CheckShotCount(k, path, identity.shots, diags);
            break;
        case Kind::ClosingLine:
            CheckClosingLine(k, path, identity.*(rule->value), diags);
            break;
        }
    }
    // Reports the faults that come after the last key; the bound lies above any real line number.
    faultsBefore(INT32_MAX);
    for (const KeyRule& r : kKeys)
        if (!seen.count(r.key))
            diags.Error({path}, "key " + Quote(r.key) + " is missing: it gives " + r.what);

    // The closing lines say in their own shading what the keys say plainly.
    const auto warnUnless = [&](const char* key, const std::string& line, const std::string& words,
                                const char* wordsKey) {
        // An empty side means that the value was missing or refused, which has been reported
        // already. The search is for the exact words, including upper and lower case, anywhere in
        // the visible line.
        if (line.empty() || words.empty() || Shown(line).find(words) != std::string::npos) return;
        // A line that is not empty came from a key that was seen, so the lookup finds its line
        // number and inserts nothing. This is only a warning, as a closing line may word things
        // differently, and it does not stop the embedding.
        diags.Warning({path, seen[key]}, Quote(key) + " does not show the issue's " + wordsKey + " " +
                                             Quote(words) + " (its '" + wordsKey + "' key)");
    };
    warnUnless("closing-title", identity.closingTitle, identity.magazine, "magazine");
    warnUnless("closing-title", identity.closingTitle, identity.number, "number");
    warnUnless("closing-date", identity.closingDate, identity.date, "date");
    return identity;
}

std::string IdentitySource(const IssueIdentity& identity) {
    std::string out =
        "// Generated by diskmag-tool embed-identity from the issue's issue.txt; edit that, not this "
        "file.\n#include \"embedded/issuefilenames.h\"\n#include \"embedded/issueidentity.h\"\n\n";
    out += "extern const char kIssueIndexName[] = " + hosttool::CppStringLiteral(IndexFileName(identity)) +
           ";\n";
    out +=
        "extern const char kIssueTextName[] = " + hosttool::CppStringLiteral(TextFileName(identity)) + ";\n";
    out += ViewConstant("kArchiveFileName", ArchiveFileName(identity));
    out += ViewConstant("kModuleFileName", ModuleFileName(identity));
    out += ViewConstant("kIssueMagazine", identity.magazine);
    out += ViewConstant("kIssueNumber", identity.number);
    out += ViewConstant("kIssueTitle", identity.title);
    return out;
}

int EmbedIdentityCommand(const std::string& dirArg, const std::string& cppPath) {
    std::string dir = dirArg;
    // Makes "data/issue//" into "data/issue", so that paths in messages have a single slash; the
    // size test keeps "/" itself.
    while (dir.size() > 1 && dir.back() == '/')
        dir.pop_back();
    Diagnostics diags;
    const IssueIdentity identity = LoadIdentity(dir, diags);
    // Printed before the error check, so that warnings appear on a successful run too.
    diags.Print(std::cerr);
    if (diags.ErrorCount()) {
        std::cerr << identity.source << ": " << diags.ErrorCount() << " error(s); nothing written\n";
        return 1;
    }
    if (!hosttool::WriteFileIfChanged(cppPath, IdentitySource(identity))) {
        std::cerr << "diskmag-tool: cannot write " << cppPath << '\n';
        return 1;
    }
    return 0;
}

} // namespace tool
