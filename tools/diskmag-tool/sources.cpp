#include "sources.h"
#include "breaks.h"
#include "core/format.h"
#include "core/score.h"
#include "encode.h"
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>

namespace fs = std::filesystem;

namespace tool {
namespace {

// What the archive holds, for messages: "it holds shots 1..29", or that the issue has none.
std::string ShotRange(int shotCount) {
    return shotCount == 0 ? "the issue has none, 'shots: 0' in issue.txt"
                          : "it holds shots 1.." + std::to_string(shotCount);
}

struct SourceFile {
    bool found = false;             // read in full; otherwise the reason has been reported
    std::vector<std::string> lines; // without line ends (LF; a CR before it is dropped)
    bool endsWithNewline = false;
};

// What a status is, for messages: "a folder", "a FIFO".
std::string KindOf(fs::file_type type) {
    switch (type) {
    case fs::file_type::regular:
        return "a regular file";
    case fs::file_type::directory:
        return "a folder";
    case fs::file_type::symlink:
        return "a symbolic link";
    case fs::file_type::block:
        return "a block device";
    case fs::file_type::character:
        return "a character device";
    case fs::file_type::fifo:
        return "a FIFO";
    case fs::file_type::socket:
        return "a socket";
    default:
        return "not a file the tool knows";
    }
}

std::string KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return KindOf(fs::file_type::directory);
    if (S_ISBLK(mode)) return KindOf(fs::file_type::block);
    if (S_ISCHR(mode)) return KindOf(fs::file_type::character);
    if (S_ISFIFO(mode)) return KindOf(fs::file_type::fifo);
    if (S_ISSOCK(mode)) return KindOf(fs::file_type::socket);
    return KindOf(fs::file_type::unknown);
}

std::string ErrnoText(int error) {
    return std::error_code(error, std::generic_category()).message();
}

// The bytes of a regular file (links followed), or the reason there are none. Opened without
// waiting, so that a FIFO in place of a source is reported instead of read for good.
bool ReadRegularFile(const std::string& path, std::string& bytes, int& error, std::string& reason) {
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = errno;
        reason = ErrnoText(error);
        return false;
    }
    struct stat st {};
    if (fstat(fd, &st) != 0) {
        error = errno;
        reason = ErrnoText(error);
        close(fd);
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        error = 0;
        reason = "it is " + KindOf(st.st_mode) + ", not a regular file";
        close(fd);
        return false;
    }
    bytes.clear();
    char buffer[65536];
    while (true) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = errno;
            reason = ErrnoText(error);
            close(fd);
            return false;
        }
        if (n == 0) break;
        bytes.append(buffer, static_cast<size_t>(n));
    }
    close(fd);
    return true;
}

// Reads a source file. When it cannot be read, says why: a file that does not exist is
// "missing" (`missingNote` says what it should hold), any other is one that cannot be read.
SourceFile ReadSource(const std::string& path, Diagnostics& diags, const std::string& missingNote = "") {
    SourceFile file;
    std::string content, reason;
    int error = 0;
    if (!ReadRegularFile(path, content, error, reason)) {
        if (error == ENOENT)
            diags.Error({path}, "file is missing" + (missingNote.empty() ? "" : " (" + missingNote + ")"));
        else
            diags.Error({path}, "cannot read the file: " + reason);
        return file;
    }
    file.found = true;
    if (content.rfind("\xEF\xBB\xBF", 0) == 0) content.erase(0, 3); // a byte-order mark
    file.endsWithNewline = !content.empty() && content.back() == '\n';
    if (file.endsWithNewline) content.pop_back();
    if (content.empty() && !file.endsWithNewline) return file;
    size_t start = 0;
    while (true) {
        const size_t end = content.find('\n', start);
        std::string line = content.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        file.lines.push_back(std::move(line));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return file;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

bool IsBlank(std::string_view s) {
    return Trim(s).empty();
}

std::string Quote(std::string_view s) {
    return "'" + std::string(s) + "'";
}

// The character column (1-based) of byte offset `offset` of a UTF-8 line.
int ColumnOf(std::string_view line, size_t offset) {
    return CountCharacters(line.substr(0, std::min(offset, line.size()))) + 1;
}

// A whole number in lo..hi; reports and returns nullopt otherwise.
std::optional<long long> ParseInteger(std::string_view text, long long lo, long long hi,
                                      const std::string& what, const Where& at, Diagnostics& diags) {
    const std::string range = std::to_string(lo) + ".." + std::to_string(hi);
    long long value = 0;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    if (text.empty()) {
        diags.Error(at, what + " needs a whole number " + range);
        return std::nullopt;
    }
    const bool digitsOnly = std::all_of(text.begin() + (text[0] == '-' ? 1 : 0), text.end(),
                                        [](char c) { return c >= '0' && c <= '9'; }) &&
                            text != "-";
    const auto [ptr, ec] = std::from_chars(first, last, value);
    if (!digitsOnly || ptr != last || ec == std::errc::invalid_argument) {
        diags.Error(at, what + " must be a whole number " + range + " (digits only), not " + Quote(text));
        return std::nullopt;
    }
    if (ec == std::errc::result_out_of_range || value < lo || value > hi) {
        diags.Error(at, what + " is " + std::string(text) + ", out of range: allowed " + range);
        return std::nullopt;
    }
    return value;
}

// A decimal number written as digits with an optional sign and fraction ("-12", "968.3").
std::optional<double> ParseDecimal(const std::string& s) {
    size_t k = (!s.empty() && s[0] == '-') ? 1 : 0;
    const size_t intStart = k;
    while (k < s.size() && s[k] >= '0' && s[k] <= '9')
        ++k;
    if (k == intStart) return std::nullopt;
    if (k < s.size()) {
        if (s[k] != '.') return std::nullopt;
        const size_t fracStart = ++k;
        while (k < s.size() && s[k] >= '0' && s[k] <= '9')
            ++k;
        if (k == fracStart || k != s.size()) return std::nullopt;
    }
    double value = 0;
    const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), value, std::chars_format::fixed);
    if (ec != std::errc() || ptr != s.data() + s.size()) return std::nullopt;
    return value;
}

const char* const kScoreRange = "-99999999999999.9..99999999999999.9";

int DaysInMonth(int month, int year) {
    static const int kDays[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month == 2 && year % 4 == 0 && (year % 100 != 0 || year % 400 == 0)) return 29;
    return kDays[month];
}

// ---- menus.txt: the static menus and the places of the texts ------------------------------------

// The arguments 1..4 of a music item.
const char* const kMusicDevices[] = {"sound-blaster", "sound-source", "speaker", "none"};
const char* const kActions =
    "text ID, submenu N or NAME, reviews, shot N, ad N, music DEVICE, charts size or score, options";

struct Word {
    std::string text;
    size_t offset = 0; // in the line
};

// The words of line[from, to), separated by spaces or tabs.
std::vector<Word> WordsOf(const std::string& line, size_t from, size_t to) {
    std::vector<Word> words;
    for (size_t k = from; k < to;) {
        if (line[k] == ' ' || line[k] == '\t') {
            ++k;
            continue;
        }
        const size_t start = k;
        while (k < to && line[k] != ' ' && line[k] != '\t')
            ++k;
        words.push_back({line.substr(start, k - start), start});
    }
    return words;
}

bool IsDigits(const std::string& s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A menu's name: letters, digits and '-', with at least one letter.
bool IsMenuName(const std::string& s) {
    bool letter = false;
    for (char c : s) {
        const bool isLetter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!isLetter && !(c >= '0' && c <= '9') && c != '-') return false;
        letter = letter || isLetter;
    }
    return letter;
}

static_assert(kStaticMenuCount == 6 && kMenuByGroup == 7 && kMenuByGameType == 8 && kMenuCount == 27,
              "the messages below");

// What a menu number beyond the issue's 1..6 is, for messages.
std::string NotAStaticMenu(long long n) {
    if (n == kMenuByGroup || n == kMenuByGameType)
        return "menus 7 and 8 are the program's sort menus (the item 'reviews' enters the one the sort "
               "type selects)";
    if (n >= kMenuReleaseBase && n <= kMenuCount) return "menus 9..27 are the program's release menus";
    return "there is no menu " + std::to_string(n) + " (an issue describes the menus 1..6)";
}

// Whether menu `to` is entered, through submenu items, from menu `from` (or is it).
bool Reaches(const Issue& issue, int from, int to, std::array<bool, kStaticMenuCount + 1>& seen) {
    if (from == to) return true;
    if (seen[from]) return false;
    seen[from] = true;
    for (const MenuEntry& item : issue.menus[from].items)
        if (item.kind == kKindSubmenu && !item.reviews && item.argument >= 1 &&
            item.argument <= kStaticMenuCount && Reaches(issue, item.argument, to, seen))
            return true;
    return false;
}

// The menus the reader can see: the music choice, the main menu that follows it, and every menu
// a submenu item of those enters.
std::array<bool, kStaticMenuCount + 1> ReachedMenus(const Issue& issue) {
    std::array<bool, kStaticMenuCount + 1> reached{};
    std::vector<int> next;
    for (const int start : {int(kMenuMusic), int(kMenuMain)})
        if (issue.menus[start].number) next.push_back(start);
    while (!next.empty()) {
        const int m = next.back();
        next.pop_back();
        if (reached[m]) continue;
        reached[m] = true;
        for (const MenuEntry& item : issue.menus[m].items)
            if (item.kind == kKindSubmenu && !item.reviews && item.argument >= 1 &&
                item.argument <= kStaticMenuCount && issue.menus[item.argument].number)
                next.push_back(item.argument);
    }
    return reached;
}

// The item of the menus that shows screen shot `shot`, if one does.
const MenuEntry* ShotItem(const Issue& issue, int shot) {
    for (const Menu& menu : issue.menus)
        for (const MenuEntry& item : menu.items)
            if (item.kind == kKindScreenShot && item.argument == shot) return &item;
    return nullptr;
}

// The action of an item line "ACTION ARGUMENT: Label", its words before the colon; false when it
// is not valid (and said so).
bool ParseItem(const std::vector<Word>& words, const std::function<Where(size_t)>& at, MenuEntry& item,
               Diagnostics& diags) {
    const std::string& action = words[0].text;
    const auto arguments = [&](size_t count, const char* form) {
        if (words.size() == count + 1) return true;
        diags.Error(at(std::min(words.size() - 1, count + 1)), "'" + action + "' takes " +
                                                                   (count ? "one argument" : "no argument") +
                                                                   ": '" + form + ": Label'");
        return false;
    };
    item.at = at(0);
    item.argumentAt = at(words.size() > 1 ? 1 : 0);
    bool ok = true;
    const auto number = [&](long long lo, long long hi, const std::string& what) {
        const auto v = ParseInteger(words[1].text, lo, hi, what, at(1), diags);
        ok = ok && v.has_value();
        return v ? static_cast<uint8_t>(*v) : uint8_t{0};
    };
    if (action == "text") {
        if (!arguments(1, "text ID")) return false;
        item.kind = kKindContent;
        item.argument = number(kTextIdMin, kTextIdMax, "the text id");
    } else if (action == "submenu") {
        if (!arguments(1, "submenu N")) return false;
        item.kind = kKindSubmenu;
        const std::string& target = words[1].text;
        if (IsDigits(target)) {
            item.argument = number(0, 255, "the menu number");
            if (!ok) return false;
            if (item.argument < 1 || item.argument > kStaticMenuCount) {
                diags.Error(at(1), "'submenu " + target +
                                       "' names no menu of the issue: " + NotAStaticMenu(item.argument));
                return false;
            }
        } else if (IsMenuName(target)) {
            item.targetName = target;
        } else {
            diags.Error(at(1), "'submenu' takes a menu's number 1..6 or its name (letters, digits and '-'), "
                               "not " +
                                   Quote(target));
            return false;
        }
    } else if (action == "reviews") {
        if (!arguments(0, "reviews")) return false;
        item.kind = kKindSubmenu;
        item.reviews = true;
    } else if (action == "shot") {
        if (!arguments(1, "shot N")) return false;
        item.kind = kKindScreenShot;
        item.argument = number(1, 255, "the screen-shot number");
    } else if (action == "ad") {
        if (!arguments(1, "ad N")) return false;
        item.kind = kKindAdvertisement;
        item.argument = number(1, kAdvertisementCount, "the advertisement (the program carries two)");
    } else if (action == "music") {
        if (!arguments(1, "music DEVICE")) return false;
        const auto device = std::find(std::begin(kMusicDevices), std::end(kMusicDevices), words[1].text);
        if (device == std::end(kMusicDevices)) {
            diags.Error(at(1), "unknown music device " + Quote(words[1].text) +
                                   " (the devices are sound-blaster, sound-source, speaker and none)");
            return false;
        }
        item.kind = kKindMusic;
        item.argument = static_cast<uint8_t>(kMusicSoundBlaster + (device - std::begin(kMusicDevices)));
    } else if (action == "charts") {
        if (!arguments(1, "charts size")) return false;
        if (words[1].text != "size" && words[1].text != "score") {
            diags.Error(at(1), "'charts' shows the group rankings by 'size' or by 'score', not " +
                                   Quote(words[1].text));
            return false;
        }
        item.kind = words[1].text == "size" ? kKindChartsBySize : kKindChartsByScore;
    } else if (action == "options") {
        if (!arguments(0, "options")) return false;
        item.kind = kKindOptions;
        item.argument = 1;
    } else {
        diags.Error(at(0), "unknown action " + Quote(action) + " (the actions are " + kActions + ")");
        return false;
    }
    return ok;
}

void LoadMenus(const std::string& dir, Issue& issue, Diagnostics& diags) {
    const std::string path = dir + "/menus.txt";
    const SourceFile file =
        ReadSource(path, diags, "the static menus 1..6, each a line 'menu N NAME: Title' and its items");
    if (!file.found) return;
    issue.menusFile = path;
    Menu ignored; // a menu given twice: its items are read for their own faults only
    Menu* current = nullptr;
    std::map<std::string, int> names;         // of the menus
    std::array<int, kTextIdCount> placedOn{}; // the line of a text's store listing
    int reviewsLine = 0;
    for (size_t k = 0; k < file.lines.size(); ++k) {
        const std::string& line = file.lines[k];
        const int lineNo = static_cast<int>(k) + 1;
        const std::string_view trimmed = Trim(line);
        if (trimmed.empty() || trimmed[0] == '#') continue;
        const size_t colon = line.find(':');
        const std::vector<Word> words = WordsOf(line, 0, colon == std::string::npos ? line.size() : colon);
        const auto at = [&](size_t w) { return Where{path, lineNo, ColumnOf(line, words[w].offset)}; };
        if (colon == std::string::npos || words.empty()) {
            diags.Error({path, lineNo, ColumnOf(line, line.find_first_not_of(" \t"))},
                        "expected a menu line 'menu N NAME: Title', an item 'ACTION: Label' or a line "
                        "'store S: ID ...'");
            continue;
        }
        size_t valueStart = colon + 1;
        while (valueStart < line.size() && (line[valueStart] == ' ' || line[valueStart] == '\t'))
            ++valueStart;
        const Where valueAt{path, lineNo, ColumnOf(line, valueStart)};
        const std::string_view value = Trim(std::string_view(line).substr(colon + 1));
        const std::string& key = words[0].text;

        if (key == "menu") {
            current = &ignored;
            ignored = Menu{};
            if (words.size() < 2 || words.size() > 3) {
                diags.Error(at(words.size() < 2 ? 0 : 3),
                            "a menu line is 'menu N NAME: Title': its number 1..6 and, if you like, a name "
                            "without spaces");
                continue;
            }
            const auto n = ParseInteger(words[1].text, 0, 255, "the menu number", at(1), diags);
            if (!n) continue;
            if (*n < 1 || *n > kStaticMenuCount) {
                diags.Error(at(1), "menu " + words[1].text + " is out of range: " + NotAStaticMenu(*n));
                continue;
            }
            Menu& menu = issue.menus[*n];
            if (menu.number) {
                diags.Error(at(1), "menu " + std::to_string(*n) + " given twice (first on line " +
                                       std::to_string(menu.at.line) + ")");
                continue;
            }
            menu.number = static_cast<int>(*n);
            menu.at = {path, lineNo};
            if (words.size() == 3) {
                const std::string& name = words[2].text;
                if (!IsMenuName(name) || IsDigits(name))
                    diags.Error(at(2), "the menu name " + Quote(name) +
                                           " is not a name: letters, digits and '-', at least one letter");
                else if (auto other = names.find(name); other != names.end())
                    diags.Error(at(2), "the name " + Quote(name) + " is menu " +
                                           std::to_string(other->second) + "'s already (line " +
                                           std::to_string(issue.menus[other->second].at.line) + ")");
                else
                    names[name] = menu.number;
                menu.name = name;
            }
            const Encoded e = EncodeLine(value, Markup::Codes, valueAt, diags, valueAt.column);
            if (e.ok && e.bytes.size() > kMenuTextCapacity)
                diags.Error(valueAt, "the title is " + std::to_string(e.bytes.size()) +
                                         " bytes; a menu's title holds 40 (inline codes count 2 each)");
            menu.title = e.bytes;
            current = &menu;
            continue;
        }

        if (key == "store") {
            if (words.size() != 2) {
                diags.Error(at(words.size() < 2 ? 0 : 2), "a store line is 'store S: ID ...', S 1 or 2");
                continue;
            }
            const auto store = ParseInteger(words[1].text, 1, kTextStoreCount, "the store", at(1), diags);
            const std::vector<Word> ids = WordsOf(line, colon + 1, line.size());
            if (ids.empty()) diags.Error(valueAt, "the store line lists no text: 'store S: ID ...'");
            for (const Word& w : ids) {
                const Where idAt{path, lineNo, ColumnOf(line, w.offset)};
                const auto id = ParseInteger(w.text, kTextIdMin, kTextIdMax, "a text id", idAt, diags);
                if (!id || !store) continue;
                int& placed = placedOn[*id - kTextIdMin];
                if (placed) {
                    diags.Error(idAt, "text " + w.text + " is placed twice (first on line " +
                                          std::to_string(placed) + ")");
                    continue;
                }
                placed = lineNo;
                issue.storeOrder.push_back({static_cast<int>(*store), static_cast<int>(*id), idAt});
            }
            continue;
        }

        if (!current) {
            diags.Error(at(0), "an item before the first menu line 'menu N NAME: Title'");
            continue;
        }
        MenuEntry item;
        if (!ParseItem(words, at, item, diags)) continue;
        const Encoded e = EncodeLine(value, Markup::Codes, valueAt, diags, valueAt.column);
        if (e.ok && e.bytes.empty()) diags.Error(valueAt, "the label is empty");
        if (e.ok && e.bytes.size() > kMenuTextCapacity)
            diags.Error(valueAt, "the label is " + std::to_string(e.bytes.size()) +
                                     " bytes; a menu item holds 40 (inline codes count 2 each)");
        item.label = e.bytes;
        for (const MenuEntry& other : current->items)
            if (!item.label.empty() && other.label == item.label) {
                diags.Warning(valueAt, "the label " + Quote(value) + " is in menu " +
                                           std::to_string(current->number) + " twice (first on line " +
                                           std::to_string(other.at.line) +
                                           "): the reader cannot tell them apart");
                break;
            }
        if (item.reviews) {
            if (reviewsLine)
                diags.Error(at(0), "a second 'reviews' item (the first is on line " +
                                       std::to_string(reviewsLine) +
                                       "): the program points one item at the sort menu");
            reviewsLine = lineNo;
        }
        const size_t shown = current->title.empty() ? kMenuItemsShown : kMenuItemsShownTitled;
        static_assert(kMenuItemsShownTitled == 21 && kMenuItemsShown == 23, "the message below");
        if (current->items.size() == shown && current->number)
            diags.Error({path, lineNo}, "menu " + std::to_string(current->number) + " has more than " +
                                            std::to_string(shown) +
                                            " items: a menu shows at most 21 with a title and 23 without "
                                            "one; a longer list reaches the Quit/Back button");
        current->items.push_back(std::move(item));
    }

    // The submenus by name, and whether every submenu is a menu of the file.
    for (Menu& menu : issue.menus)
        for (MenuEntry& item : menu.items) {
            if (item.kind != kKindSubmenu || item.reviews) continue;
            if (!item.targetName.empty()) {
                const auto named = names.find(item.targetName);
                if (named == names.end()) {
                    diags.Error(item.argumentAt, "no menu is named " + Quote(item.targetName) +
                                                     " (a menu's name follows its number: 'menu N NAME: "
                                                     "Title')");
                    continue;
                }
                item.argument = static_cast<uint8_t>(named->second);
            } else if (!issue.menus[item.argument].number) {
                diags.Error(item.argumentAt, "menu " + std::to_string(item.argument) +
                                                 " is not in menus.txt: give it a line 'menu " +
                                                 std::to_string(item.argument) +
                                                 " NAME: Title' and its items");
            }
        }

    // What the program relies on: it starts on the music choice, which leads to the main menu, and
    // one item leads to the releases.
    if (!issue.menus[kMenuMain].number)
        diags.Error({path}, "menu 1, the main menu, is missing: the music choice leads to it");
    if (!issue.menus[kMenuMusic].number)
        diags.Error({path}, "menu 4, the music choice that the program starts on, is missing");
    if (!reviewsLine)
        diags.Error({path}, "the item 'reviews' is missing: it is the way to the releases (menus 7 and 8)");
    for (const Menu& menu : issue.menus) {
        if (menu.number && menu.items.empty())
            diags.Error(menu.at, "menu " + std::to_string(menu.number) + " has no items");
        for (const MenuEntry& item : menu.items) {
            if (menu.number == kMenuMusic && item.kind != kKindMusic)
                diags.Error(item.at,
                            "menu 4 is the music choice that the program starts on: its items choose "
                            "the music ('music DEVICE'), and each leads on to the main menu");
            if (item.kind == kKindSubmenu && !item.reviews && item.argument >= 1 &&
                item.argument <= kStaticMenuCount && issue.menus[item.argument].number) {
                std::array<bool, kStaticMenuCount + 1> seen{};
                if (Reaches(issue, item.argument, menu.number, seen))
                    diags.Error(item.argumentAt,
                                "this submenu leads back to menu " + std::to_string(menu.number) +
                                    ": the menus form a loop, and the program keeps the way back through "
                                    "at most 27 menus");
            }
        }
    }
    const auto reached = ReachedMenus(issue);
    for (const Menu& menu : issue.menus)
        if (menu.number && !reached[menu.number])
            diags.Warning(menu.at, "menu " + std::to_string(menu.number) +
                                       " is not reached: no item of the menus that the main menu leads to "
                                       "enters it");
}

// The menu items against the rest of the issue: the texts they open, the screen shots and the
// advertisement pictures they show; and every text a menu opens. Nothing without menus.txt.
void CheckMenuReferences(const std::string& dir, Issue& issue, Diagnostics& diags) {
    if (issue.menusFile.empty()) return;
    const auto reached = ReachedMenus(issue);
    std::error_code ec;
    std::array<bool, kTextIdCount> opened{};
    for (const Menu& menu : issue.menus)
        for (const MenuEntry& item : menu.items) {
            const std::string n = std::to_string(item.argument);
            if (item.kind == kKindContent && item.argument >= kTextIdMin) {
                if (reached[menu.number]) opened[item.argument - kTextIdMin] = true;
                if (issue.textFiles[item.argument - kTextIdMin].empty())
                    diags.Error(item.argumentAt,
                                "text " + n + " has no file: write texts/" + n + "-role.txt (ROLE free)");
            }
            if (item.kind == kKindScreenShot && item.argument > issue.shotCount)
                diags.Error(item.argumentAt,
                            "screen shot " + n + " is beyond the archive: " + ShotRange(issue.shotCount));
            // The pictures are the issue's pictures/adN.png: the build embeds no other, and an
            // item showing a picture the issue lacks would have nothing to decode.
            if (item.kind == kKindAdvertisement && item.argument >= 1) {
                const std::string picture = "pictures/ad" + n + ".png";
                if (!fs::is_regular_file(dir + "/" + picture, ec))
                    diags.Error(item.argumentAt, "advertisement " + n + " has no picture: the issue's " +
                                                     picture + " is missing");
            }
        }
    for (const Text& text : issue.texts)
        if (text.id && !opened[text.id - kTextIdMin])
            diags.Warning({text.source, 1}, "no menu opens text " + std::to_string(text.id) +
                                                " (a menu reached from the main menu needs an item 'text " +
                                                std::to_string(text.id) + ": Label')");
}

// Where the texts go: those of the store lines in their order, then every other one, by id, at
// the end of the first store with room for it.
void PlaceTexts(Issue& issue, Diagnostics& diags) {
    std::array<uint32_t, kTextStoreCount> bytes{};
    std::array<bool, kTextStoreCount> reportedFull{};
    std::array<bool, kTextIdCount> placed{};
    static_assert(kTextStoreMaxBytes == 65535, "the messages below");
    for (const StoreListing& listing : issue.storeOrder) {
        const Text& text = issue.texts[listing.id - kTextIdMin];
        if (!text.id) {
            if (issue.textFiles[listing.id - kTextIdMin].empty())
                diags.Error(listing.at, "text " + std::to_string(listing.id) +
                                            " has no file to place: write it or take it off the line");
            continue;
        }
        const int s = listing.store - 1;
        placed[listing.id - kTextIdMin] = true;
        issue.stores[s].push_back(listing.id);
        bytes[s] += static_cast<uint32_t>(text.bytes.size() + 2);
        if (bytes[s] > kTextStoreMaxBytes && !reportedFull[s]) {
            reportedFull[s] = true;
            diags.Error(listing.at, "store " + std::to_string(listing.store) + " reaches " +
                                        std::to_string(bytes[s]) + " bytes with text " +
                                        std::to_string(listing.id) +
                                        "; a store holds at most 65,535 bytes of entries (its size is a "
                                        "16-bit number)");
        }
    }
    for (const Text& text : issue.texts) {
        if (!text.id || placed[text.id - kTextIdMin]) continue;
        const uint32_t entry = static_cast<uint32_t>(text.bytes.size() + 2);
        int s = 0;
        while (s < kTextStoreCount && bytes[s] + entry > kTextStoreMaxBytes)
            ++s;
        if (s == kTextStoreCount) {
            diags.Error({text.source, 1}, "no store has room for text " + std::to_string(text.id) + " (" +
                                              std::to_string(entry) +
                                              " bytes with its entry size): store 1 holds " +
                                              std::to_string(bytes[0]) + " and store 2 " +
                                              std::to_string(bytes[1]) + " bytes of at most 65,535 each");
            continue;
        }
        issue.stores[s].push_back(text.id);
        bytes[s] += entry;
    }
}

// ---- release files ----------------------------------------------------------------------------

enum class Kind { String, Byte, Size, Date };

struct FieldRule {
    const char* key;
    Kind kind;
    int limit; // String: capacity in bytes; Byte: the largest value
    std::string Release::*text = nullptr;
    uint8_t Release::*byte = nullptr;
    int32_t Release::*size = nullptr;
    // String fields shown on the review page's data sheet: the label that precedes the value
    // on its display line, which is cut at 39 bytes.
    const char* sheetLabel = nullptr;
};

constexpr int kDisplayLineBytes = 39;

const FieldRule kFields[] = {
    {"title", Kind::String, 35, &Release::title},
    {"file", Kind::String, 29, &Release::fileName, nullptr, nullptr, "File Name     :"},
    {"disks", Kind::Byte, 255, nullptr, &Release::diskCount},
    {"group", Kind::Byte, kGroupCount, nullptr, &Release::group},
    {"group-text", Kind::String, 10, &Release::groupText, nullptr, nullptr, "Group         :"},
    {"distributor", Kind::String, 30, &Release::distributor, nullptr, nullptr, "Distributed by:"},
    {"date", Kind::Date, 8, &Release::releaseDate},
    {"installed-size", Kind::Size, 0, nullptr, nullptr, &Release::installedSize},
    {"zip-size", Kind::Size, 0, nullptr, nullptr, &Release::zipSize},
    {"game-type", Kind::Byte, kGameTypeCount, nullptr, &Release::gameType},
    {"game-type-text", Kind::String, 35, &Release::gameTypeText, nullptr, nullptr, "Game Type     :"},
    {"sound", Kind::String, 40, &Release::soundSupport, nullptr, nullptr, "Sound :"},
    {"video", Kind::String, 40, &Release::videoSupport, nullptr, nullptr, "Video :"},
    {"install-1", Kind::String, 29, &Release::installNote1},
    {"install-2", Kind::String, 29, &Release::installNote2},
    {"review-time", Kind::String, 10, &Release::reviewTime},
    {"docs", Kind::String, 40, &Release::docs, nullptr, nullptr, "Docs  :"},
    {"cheats", Kind::String, 40, &Release::cheats, nullptr, nullptr, "Cheats:"},
    {"reviewer", Kind::String, 20, &Release::reviewer},
    {"playability", Kind::Byte, 10, nullptr, &Release::playability},
    {"graphics", Kind::Byte, 10, nullptr, &Release::graphics},
    {"originality", Kind::Byte, 10, nullptr, &Release::originality},
    {"sound-score", Kind::Byte, 10, nullptr, &Release::soundScore},
    {"bonus", Kind::Byte, 255, nullptr, &Release::bonus},
    {"penalty", Kind::Byte, 255, nullptr, &Release::penalty},
    // A shot number is a byte; the issue's own count (issue.txt) is checked with the release.
    {"first-shot", Kind::Byte, 255, nullptr, &Release::firstShot},
    {"shot-count", Kind::Byte, 255, nullptr, &Release::shotCount},
};

std::string KeyList() {
    std::string list;
    for (const FieldRule& f : kFields)
        list += (list.empty() ? "" : ", ") + std::string(f.key);
    return list;
}

struct HeaderValue {
    int line = 0;
    int column = 0;      // of the value
    std::string text;    // as written (UTF-8)
    std::string encoded; // String fields: the code page 437 bytes
};

// Parses one release file; the lines of its keys are kept for the checks across releases.
Release ParseRelease(const std::string& path, const SourceFile& file,
                     std::map<std::string, HeaderValue>& header, int shotCount, Diagnostics& diags) {
    Release r;
    r.source = path;
    if (file.lines.empty()) {
        diags.Error({path}, "the release file is empty (it needs a header of keys, the line '---' and the "
                            "review text)");
        return r;
    }
    size_t n = 0;
    int separator = 0;
    for (; n < file.lines.size(); ++n) {
        const std::string& line = file.lines[n];
        const int lineNo = static_cast<int>(n) + 1;
        if (Trim(line) == "---") {
            separator = lineNo;
            ++n;
            break;
        }
        if (line.empty() || line[0] == '#' || IsBlank(line)) continue;
        const size_t colon = line.find(':');
        if (colon == std::string::npos) {
            diags.Error({path, lineNo, 1},
                        "expected a header line 'key: value' or the line '---' that ends the header");
            continue;
        }
        const std::string key(Trim(std::string_view(line).substr(0, colon)));
        const FieldRule* rule = nullptr;
        for (const FieldRule& f : kFields)
            if (key == f.key) rule = &f;
        if (!rule) {
            diags.Error({path, lineNo, 1},
                        "unknown key " + Quote(key) + " (the keys are: " + KeyList() + ")");
            continue;
        }
        if (auto it = header.find(key); it != header.end()) {
            diags.Error({path, lineNo, 1}, "key " + Quote(key) + " given twice (first on line " +
                                               std::to_string(it->second.line) + ")");
            continue;
        }
        size_t valueStart = colon + 1;
        while (valueStart < line.size() && (line[valueStart] == ' ' || line[valueStart] == '\t'))
            ++valueStart;
        HeaderValue value{lineNo,
                          ColumnOf(line, valueStart),
                          std::string(Trim(std::string_view(line).substr(colon + 1))),
                          {}};
        const Where at{path, lineNo, value.column};
        switch (rule->kind) {
        case Kind::String: {
            const Encoded e = EncodeLine(value.text, Markup::Codes, at, diags, value.column);
            if (e.ok && static_cast<int>(e.bytes.size()) > rule->limit)
                diags.Error(at, Quote(key) + " is " + std::to_string(e.bytes.size()) +
                                    " bytes; its field holds " + std::to_string(rule->limit) +
                                    " (inline codes count 2 bytes each)");
            value.encoded = e.bytes;
            r.*(rule->text) = e.bytes;
            break;
        }
        case Kind::Byte:
            if (auto v = ParseInteger(value.text, 0, rule->limit, Quote(key), at, diags))
                r.*(rule->byte) = static_cast<uint8_t>(*v);
            break;
        case Kind::Size:
            if (auto v = ParseInteger(value.text, 0, INT32_MAX, Quote(key) + " (bytes)", at, diags))
                r.*(rule->size) = static_cast<int32_t>(*v);
            break;
        case Kind::Date: {
            const std::string& t = value.text;
            const auto digit = [&](size_t i) { return t[i] >= '0' && t[i] <= '9'; };
            const bool shape = t.size() == 8 && digit(0) && digit(1) && t[2] == '-' && digit(3) && digit(4) &&
                               t[5] == '-' && digit(6) && digit(7);
            if (!shape) {
                diags.Error(at, "'date' must be MM-DD-YY, two digits each (e.g. 09-14-93), not " + Quote(t));
                break;
            }
            const int month = std::stoi(t.substr(0, 2)), day = std::stoi(t.substr(3, 2)),
                      year = 1900 + std::stoi(t.substr(6, 2));
            if (month < 1 || month > 12)
                diags.Error(at, "'date' " + t + " has month " + t.substr(0, 2) + "; months are 01..12");
            else if (day < 1 || day > DaysInMonth(month, year))
                diags.Error(at, "'date' " + t + " has day " + t.substr(3, 2) + "; month " + t.substr(0, 2) +
                                    " of " + std::to_string(year) + " has days 01.." +
                                    std::to_string(DaysInMonth(month, year)));
            else
                r.releaseDate = t;
            break;
        }
        }
        header[key] = value;
    }
    if (!separator) {
        diags.Error({path, static_cast<int>(file.lines.size())},
                    "no line '---' ends the header (the review text follows that line)");
        return r;
    }
    for (const FieldRule& f : kFields)
        if (!header.count(f.key))
            diags.Error({path, separator},
                        "key " + Quote(f.key) +
                            " is missing from the header (every key is given once; text keys may "
                            "have an empty value)");

    // Cross-field checks of one record.
    const auto lineOf = [&](const char* key) { return header.count(key) ? header[key].line : separator; };
    const auto columnOf = [&](const char* key) { return header.count(key) ? header[key].column : 0; };
    r.titleAt = {path, lineOf("title"), columnOf("title")};
    if (header.count("title") && r.title.empty())
        diags.Error({path, lineOf("title"), columnOf("title")},
                    "'title' is empty; the review viewer needs a title to show a review");
    if (header.count("group") && header.count("group-text")) {
        if (r.group == 0 && r.groupText.empty())
            diags.Error(
                {path, lineOf("group-text"), columnOf("group-text")},
                "'group' is 0 but 'group-text' is empty; a release of no listed group shows its group-text");
        else if (r.group > 0 && !r.groupText.empty())
            diags.Warning({path, lineOf("group-text"), columnOf("group-text")},
                          "'group-text' is not shown while 'group' is " + std::to_string(r.group) +
                              "; leave it empty");
    }
    if (header.count("game-type") && header.count("game-type-text")) {
        if (r.gameType == 0 && r.gameTypeText.empty())
            diags.Error(
                {path, lineOf("game-type-text"), columnOf("game-type-text")},
                "'game-type' is 0 but 'game-type-text' is empty; game type 0 shows the release's own text");
        else if (r.gameType > 0 && !r.gameTypeText.empty())
            diags.Warning({path, lineOf("game-type-text"), columnOf("game-type-text")},
                          "'game-type-text' is not shown while 'game-type' is " + std::to_string(r.gameType) +
                              "; leave it empty");
    }
    if (header.count("first-shot") && header.count("shot-count")) {
        const Where at{path, lineOf("shot-count"), columnOf("shot-count")};
        if ((r.firstShot == 0) != (r.shotCount == 0))
            diags.Error(at, "'first-shot' " + std::to_string(r.firstShot) + " with 'shot-count' " +
                                std::to_string(r.shotCount) +
                                ": give both or set both to 0 for no screen shots (" + ShotRange(shotCount) +
                                ")");
        else if (r.shotCount > 0 && r.firstShot + r.shotCount - 1 > shotCount)
            diags.Error(at, "screen shots " + std::to_string(r.firstShot) + ".." +
                                std::to_string(r.firstShot + r.shotCount - 1) +
                                " go beyond the archive: " + ShotRange(shotCount));
    }
    // Data-sheet lines are cut at 39 bytes: say when a value would lose its end.
    for (const FieldRule& f : kFields) {
        if (!f.sheetLabel || !header.count(f.key)) continue;
        if (f.text == &Release::groupText && r.group > 0) continue;
        if (f.text == &Release::gameTypeText && r.gameType > 0) continue;
        const HeaderValue& v = header[f.key];
        const int room = kDisplayLineBytes - 4 - static_cast<int>(std::string_view(f.sheetLabel).size());
        if (static_cast<int>(v.encoded.size()) > room)
            diags.Warning({path, v.line, v.column},
                          "the review page shows only the first " + std::to_string(room) + " bytes of " +
                              Quote(f.key) + " (its line \"" + f.sheetLabel + "\" is cut at 39 bytes); " +
                              std::to_string(v.encoded.size() - room) + " byte(s) at the end are not shown");
    }

    // The review text: every line after '---' up to the last non-blank one.
    size_t end = file.lines.size();
    while (end > n && IsBlank(file.lines[end - 1]))
        --end;
    r.firstTextLine = static_cast<int>(n) + 1;
    for (size_t k = n; k < end; ++k) {
        const int lineNo = static_cast<int>(k) + 1;
        Encoded e = EncodeLine(file.lines[k], Markup::Codes, {path, lineNo}, diags);
        while (!e.bytes.empty() && e.bytes.back() == ' ')
            e.bytes.pop_back(); // the viewer trims them too
        if (e.ok && static_cast<int>(e.bytes.size()) > kReviewLineBytes)
            diags.Error({path, lineNo, e.ColumnOfByte(kReviewLineBytes)},
                        "review line is " + std::to_string(e.bytes.size()) + " bytes (" +
                            std::to_string(e.visible) + " characters" +
                            (e.bytes.size() != static_cast<size_t>(e.visible)
                                 ? " and " + std::to_string(e.bytes.size() - e.visible) + " code bytes"
                                 : std::string()) +
                            "); the review page cuts it after 37 bytes (code 4 + the line, cut at 39)");
        r.longestLine = std::max(r.longestLine, static_cast<int>(e.bytes.size()));
        r.lines.push_back(std::move(e.bytes));
    }
    if (static_cast<int>(r.lines.size()) > kMaxReviewLines)
        diags.Error({path, static_cast<int>(n) + kMaxReviewLines + 1},
                    "review text has " + std::to_string(r.lines.size()) +
                        " lines; at most 100 fit the review page "
                        "(this is line 101)");
    return r;
}

// "12-name.txt" gives 12; anything else nullopt.
std::optional<int> LeadingNumber(const std::string& name, size_t digits) {
    size_t k = 0;
    while (k < name.size() && name[k] >= '0' && name[k] <= '9')
        ++k;
    if (k == 0 || (digits && k != digits) || k > 4 || k >= name.size() || name[k] != '-') return std::nullopt;
    return std::stoi(name.substr(0, k));
}

// Whether path is a folder (links followed); otherwise says why not. `holding` names what the
// folder holds, for the messages.
bool IsFolder(const std::string& path, const std::string& holding, Diagnostics& diags) {
    std::error_code ec;
    const fs::file_status st = fs::status(path, ec);
    if (st.type() == fs::file_type::not_found) {
        diags.Error({path}, "the folder of " + holding + " is missing");
        return false;
    }
    if (ec) {
        diags.Error({path}, "cannot examine the folder of " + holding + ": " + ec.message());
        return false;
    }
    if (st.type() != fs::file_type::directory) {
        diags.Error({path}, "this is " + KindOf(st.type()) + ", not a folder (the folder of " + holding +
                                " goes here)");
        return false;
    }
    return true;
}

bool EndsWithTxt(const std::string& name) {
    return name.size() > 4 && name.compare(name.size() - 4, 4, ".txt") == 0;
}

// The names of the regular .txt files in dir, sorted; hidden names are passed over. Every other
// entry that cannot be examined, and every .txt that is not a regular file (a folder, a FIFO, a
// link to nothing), is reported, in the order of the names: each could be a source left out.
// `complete` tells whether nothing was reported.
std::vector<std::string> TxtFilesIn(const std::string& dir, Diagnostics& diags, bool* complete = nullptr) {
    const int errorsBefore = diags.ErrorCount();
    std::vector<std::string> entries, names;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        entries.push_back(it->path().filename().string());
    if (ec) diags.Error({dir}, "cannot read the folder: " + ec.message());
    std::sort(entries.begin(), entries.end());
    for (const std::string& name : entries) {
        if (name.empty() || name[0] == '.') continue;
        const std::string path = dir + "/" + name;
        std::error_code statusError;
        const fs::file_status st = fs::status(path, statusError);
        if (st.type() == fs::file_type::not_found) {
            if (EndsWithTxt(name))
                diags.Error({path}, "cannot read the file: it is a link to a missing file");
        } else if (statusError || st.type() == fs::file_type::none) {
            diags.Error({path}, "cannot examine the entry: " + statusError.message());
        } else if (EndsWithTxt(name)) {
            if (st.type() == fs::file_type::regular)
                names.push_back(name);
            else
                diags.Error({path}, "not a regular file: it is " + KindOf(st.type()) +
                                        " (sources are regular files)");
        }
    }
    if (complete) *complete = diags.ErrorCount() == errorsBefore;
    return names;
}

void LoadReleases(const std::string& dir, Issue& issue, Diagnostics& diags) {
    const std::string releasesDir = dir + "/releases";
    if (!IsFolder(releasesDir, "release files", diags)) {
        issue.titleUnknown = true;
        return;
    }
    struct Named {
        int number;
        std::string path;
    };
    std::vector<Named> files;
    bool complete = true;
    const std::vector<std::string> names = TxtFilesIn(releasesDir, diags, &complete);
    if (!complete) issue.titleUnknown = true;
    for (const std::string& name : names) {
        const std::string path = releasesDir + "/" + name;
        const auto number = LeadingNumber(name, 0);
        if (!number || *number == 0 || name.size() < 8) {
            diags.Error({path}, "the file name is not NN-name.txt: release files are named so, NN the record "
                                "number + 1 (01, 02, ...)");
            continue;
        }
        files.push_back({*number, path});
    }
    std::stable_sort(files.begin(), files.end(),
                     [](const Named& a, const Named& b) { return a.number < b.number; });
    if (static_cast<int>(files.size()) > kMaxRecords)
        diags.Error({files[kMaxRecords].path},
                    "one release file too many: more than 151 release files; record numbers must stay within "
                    "0..150");

    std::map<int, std::string> shotOwner;
    int textLines = 0;                                   // of the issue's text file so far
    std::array<long long, kGroupCount + 1> groupBytes{}; // zip bytes of this issue per group
    std::array<int, kGroupCount + 1> perGroup{};
    std::array<int, kGameTypeCount + 1> perType{};
    int expected = 1;
    for (size_t i = 0; i < files.size(); ++i) {
        const Named& f = files[i];
        if (f.number < expected) {
            diags.Error({f.path}, "duplicated number " + std::to_string(f.number) +
                                      ": it is used by another release file too (" + files[i - 1].path + ")");
            continue;
        }
        for (; expected < f.number; ++expected)
            diags.Error({releasesDir}, "release file " + std::string(expected < 10 ? "0" : "") +
                                           std::to_string(expected) + " (record " +
                                           std::to_string(expected - 1) +
                                           ") is missing; files are numbered 01, 02, ... without gaps");
        ++expected;
        const SourceFile file = ReadSource(f.path, diags);
        if (!file.found) {
            issue.titleUnknown = true;
            continue;
        }
        std::map<std::string, HeaderValue> header;
        Release r = ParseRelease(f.path, file, header, issue.shotCount, diags);
        r.number = f.number;
        const auto lineOf = [&](const char* key) { return header.count(key) ? header[key].line : 0; };
        // A submenu holds 30 releases; its list shows fewer whole (core/issuelayout.h).
        static_assert(kGroupMenuItemsShown == 12 && kMenuItemsShownTitled == 21, "the messages below");
        const auto count = [&](int& releases, const std::string& what, int shown, const std::string& why,
                               const Where& at) {
            if (++releases == shown + 1)
                diags.Warning(at,
                              what + " has " + std::to_string(releases) + " releases with this one: " + why);
            if (releases == kMaxPerSubmenu + 1)
                diags.Error(at, what + " has more than 30 releases; its submenu holds at most 30");
        };
        if (header.count("group"))
            count(perGroup[r.group], "group " + std::to_string(r.group),
                  r.group > 0 ? kGroupMenuItemsShown : kMenuItemsShownTitled,
                  r.group > 0
                      ? "between its title and its statistics panel a group's list shows 12, and from the "
                        "13th on the title leaves the top of the screen"
                      : "a release list under its title shows 21 before it reaches the Quit/Back button",
                  {f.path, lineOf("group")});
        if (header.count("game-type"))
            count(perType[r.gameType], "game type " + std::to_string(r.gameType), kMenuItemsShownTitled,
                  "a release list under its title shows 21 before it reaches the Quit/Back button",
                  {f.path, lineOf("game-type")});
        // The statistics panel sums the zip sizes of a listed group's releases in 32 bits.
        if (header.count("group") && header.count("zip-size") && r.group > 0) {
            const long long before = groupBytes[r.group];
            groupBytes[r.group] += r.zipSize;
            if (before <= kMaxMeggage && groupBytes[r.group] > kMaxMeggage)
                diags.Error(
                    {f.path, lineOf("zip-size"), header["zip-size"].column},
                    "the zip sizes of group " + std::to_string(r.group) + " reach " +
                        std::to_string(groupBytes[r.group]) +
                        " bytes with this release; the statistics panel's meggage for this issue holds "
                        "at most 2,147,483,647");
        }
        // Said once, at the review line that first goes beyond what the two stored parts hold.
        static_assert(kReviewTextMaxBytes == 129535 && kReviewTextMaxLines == 2158, "the message below");
        const int linesBefore = textLines;
        textLines += static_cast<int>(r.lines.size());
        if (linesBefore <= kReviewTextMaxLines && textLines > kReviewTextMaxLines) {
            const int beyond = kReviewTextMaxLines + 1;
            diags.Error(
                {f.path, r.firstTextLine + (beyond - linesBefore) - 1},
                "review line " + std::to_string(beyond) + " of the issue: " +
                    (issue.identity.index.empty() ? std::string("the text file")
                                                  : TextFileName(issue.identity)) +
                    " would reach " + std::to_string(beyond * kFixedLineBytes) +
                    " bytes; the program carries it in two parts, 64,000 bytes and at most 65,535 (a "
                    "16-bit size), 129,535 bytes in all: at most 2,158 review lines of 60 bytes across the "
                    "release files");
        }
        for (int s = r.firstShot;
             r.firstShot && r.shotCount && s < r.firstShot + r.shotCount && s <= issue.shotCount; ++s) {
            auto [it, fresh] = shotOwner.emplace(s, f.path);
            if (!fresh)
                diags.Error({f.path, lineOf("first-shot")},
                            "screen shot " + std::to_string(s) + " is already the shot of " + it->second);
            else if (const MenuEntry* item = ShotItem(issue, s))
                diags.Warning({f.path, lineOf("first-shot")},
                              "screen shot " + std::to_string(s) + " is shown by the menu item at " +
                                  item->at.file + ":" + std::to_string(item->at.line) + " too");
        }
        if (r.title.empty()) issue.titleUnknown = true;
        issue.releases.push_back(std::move(r));
    }
}

// ---- embedded texts ---------------------------------------------------------------------------

void LoadTexts(const std::string& dir, Issue& issue, Diagnostics& diags) {
    const std::string textsDir = dir + "/texts";
    if (!IsFolder(textsDir, "the embedded texts", diags)) return;
    static_assert(kTextIdMin == 200 && kTextIdMax == 255, "the messages below");
    for (const std::string& name : TxtFilesIn(textsDir, diags)) {
        const std::string path = textsDir + "/" + name;
        const auto id = LeadingNumber(name, 3);
        if (!id || name.size() < 9) {
            diags.Error({path}, "the file name is not ID-role.txt: embedded text files are named so, ID "
                                "200..255 (e.g. 200-editor-notes.txt)");
            continue;
        }
        if (*id < kTextIdMin || *id > kTextIdMax) {
            diags.Error({path}, "the file name gives the text id " + std::to_string(*id) +
                                    ", which is outside 200..255, the ids of texts");
            continue;
        }
        std::string& other = issue.textFiles[*id - kTextIdMin];
        if (!other.empty()) {
            diags.Error({path}, "text " + std::to_string(*id) +
                                    " is duplicated: it has two files; the other is " + other);
            continue;
        }
        other = path;
        // A text that cannot be read is left out of the checks of the texts against the releases.
        const SourceFile file = ReadSource(path, diags);
        if (!file.found) continue;
        Text& text = issue.texts[*id - kTextIdMin];
        text.id = *id;
        text.source = path;
        bool reportedSize = false;
        for (size_t k = 0; k < file.lines.size(); ++k) {
            const int lineNo = static_cast<int>(k) + 1;
            const Encoded e = EncodeLine(file.lines[k], Markup::Codes, {path, lineNo}, diags);
            if (e.ok && e.bytes.size() > static_cast<size_t>(kTextLineBytes))
                diags.Error(
                    {path, lineNo, e.ColumnOfByte(kTextLineBytes)},
                    "line is " + std::to_string(e.bytes.size()) +
                        " bytes; a display line holds 60 (inline codes count 2 each), the rest is dropped");
            if (e.ok && e.visible > kTextLineVisible)
                diags.Error({path, lineNo, e.ColumnOfVisible(kTextLineVisible)},
                            "line is " + std::to_string(e.visible) + " characters wide; " +
                                std::to_string(kTextLineVisible) + " fit the screen");
            text.bytes += e.bytes;
            text.lines.push_back(e.bytes);
            text.widestLine = std::max(text.widestLine, e.visible);
            if (k + 1 < file.lines.size() || file.endsWithNewline) {
                text.bytes += "\r\n";
                if (++text.carriageReturns == kTextMaxCarriageReturns + 1)
                    diags.Error(
                        {path, lineNo},
                        "text has more than 124 carriage returns (line ends); the viewer holds 125 lines");
            }
            if (!reportedSize && text.bytes.size() > static_cast<size_t>(kTextMaxBytes)) {
                diags.Error({path, lineNo},
                            "text reaches " + std::to_string(text.bytes.size()) +
                                " bytes here; a text holds at most 4,999 (line ends count 2 each)");
                reportedSize = true;
            }
        }
        if (text.bytes.empty()) diags.Error({path}, "text is empty");
    }
}

// ---- groups, ticker --------------------------------------------------------------------------

void LoadGroups(const std::string& dir, Issue& issue, Diagnostics& diags) {
    const std::string path = dir + "/groups.txt";
    const SourceFile file = ReadSource(path, diags, "one row per group 1..10");
    if (!file.found) return;
    issue.groups[0] = {"OTHER", "Other", 0, 0, {}, {}};
    std::array<int, kGroupCount + 1> rowLine{};
    for (size_t k = 0; k < file.lines.size(); ++k) {
        const std::string& line = file.lines[k];
        const int lineNo = static_cast<int>(k) + 1;
        if (line.empty() || line[0] == '#' || IsBlank(line)) continue;
        std::vector<std::pair<size_t, std::string>> fields; // byte offset of the field, its text
        size_t start = 0;
        while (true) {
            const size_t bar = line.find('|', start);
            const std::string_view raw = std::string_view(line).substr(
                start, bar == std::string::npos ? std::string::npos : bar - start);
            size_t lead = 0;
            while (lead < raw.size() && (raw[lead] == ' ' || raw[lead] == '\t'))
                ++lead;
            fields.emplace_back(start + lead, std::string(Trim(raw)));
            if (bar == std::string::npos) break;
            start = bar + 1;
        }
        if (fields.size() != 5) {
            diags.Error({path, lineNo},
                        "expected 'N | CODE | Display Name | prior meggage | prior score' (5 fields "
                        "separated by '|'), found " +
                            std::to_string(fields.size()));
            continue;
        }
        const auto at = [&](int i) { return Where{path, lineNo, ColumnOf(line, fields[i].first)}; };
        const auto number = ParseInteger(fields[0].second, 0, kGroupCount, "group number", at(0), diags);
        if (!number) continue;
        if (*number == 0) {
            diags.Error(at(0), "row 0 is fixed (OTHER / Other); the file gives the groups 1..10");
            continue;
        }
        const int g = static_cast<int>(*number);
        if (rowLine[g]) {
            diags.Error(at(0), "group " + std::to_string(g) + " given twice (first on line " +
                                   std::to_string(rowLine[g]) + ")");
            continue;
        }
        rowLine[g] = lineNo;
        Group& group = issue.groups[g];
        const Encoded code = EncodeLine(fields[1].second, Markup::Codes, at(1), diags, at(1).column);
        if (code.ok) {
            if (code.bytes.empty()) diags.Error(at(1), "the group code is empty");
            if (code.bytes.size() > 35)
                diags.Error(at(1),
                            "the group code is " + std::to_string(code.bytes.size()) + " bytes; it holds 35");
            else if (code.bytes.size() > 20)
                diags.Warning(at(1),
                              "the review page shows only the first 20 bytes of the group code (its line "
                              "\"Group         :\" is cut at 39 bytes)");
            if (std::any_of(code.bytes.begin(), code.bytes.end(),
                            [](char c) { return c >= 'a' && c <= 'z'; }))
                diags.Error(at(1), "the group code is written in upper case");
        }
        group.code = code.bytes;
        const Encoded name = EncodeLine(fields[2].second, Markup::Codes, at(2), diags, at(2).column);
        if (name.ok) {
            if (name.bytes.empty()) diags.Error(at(2), "the display name is empty");
            if (name.bytes.size() > 35)
                diags.Error(at(2), "the display name is " + std::to_string(name.bytes.size()) +
                                       " bytes; it holds 35");
            else if (name.visible > kChartNameWidth)
                diags.Error(at(2), "the display name is " + std::to_string(name.visible) +
                                       " characters; the ranking charts' name column holds 21");
        }
        group.displayName = name.bytes;
        if (auto m = ParseInteger(fields[3].second, 0, kMaxMeggage, "prior meggage (bytes)", at(3), diags)) {
            group.priorMeggage = static_cast<int32_t>(*m);
            group.meggageAt = at(3);
        }
        if (auto score = ParseDecimal(fields[4].second)) {
            if (ScoreFitsPanel(*score)) {
                group.priorScore = *score;
                group.scoreAt = at(4);
            } else {
                diags.Error(at(4), "prior score " + fields[4].second + " is out of range: allowed " +
                                       kScoreRange +
                                       "; the statistics panel shows scores to a tenth and nothing larger");
            }
        } else {
            diags.Error(at(4),
                        "prior score must be a decimal number such as 968.3, not " + Quote(fields[4].second));
        }
    }
    for (int g = 1; g <= kGroupCount; ++g)
        if (!rowLine[g])
            diags.Error({path}, "the row of group " + std::to_string(g) +
                                    " is missing (every group 1..10 needs one)");
}

void LoadTicker(const std::string& dir, Issue& issue, Diagnostics& diags) {
    const std::string path = dir + "/ticker.txt";
    const SourceFile file = ReadSource(path, diags, "the ticker text, one line of 162 characters");
    if (!file.found) return;
    if (file.lines.empty()) {
        diags.Error({path, 1}, "the ticker text is empty; it must be exactly 162 characters");
        return;
    }
    for (size_t k = 1; k < file.lines.size(); ++k)
        if (!file.lines[k].empty()) {
            diags.Error({path, static_cast<int>(k) + 1}, "the ticker text is a single line");
            break;
        }
    const Encoded e = EncodeLine(file.lines[0], Markup::Literal, {path, 1}, diags);
    if (e.ok && e.bytes.size() != static_cast<size_t>(kTickerBytes)) {
        const long diff = static_cast<long>(e.bytes.size()) - kTickerBytes;
        diags.Error({path, 1}, "the ticker text is " + std::to_string(e.bytes.size()) +
                                   " characters; it must be exactly 162 (" +
                                   std::to_string(diff < 0 ? -diff : diff) +
                                   (diff < 0 ? " more needed)" : " too many)"));
    }
    issue.ticker = e.bytes;
}

// The cumulative lines of each group's statistics panel: the earlier issues' totals of
// groups.txt plus this issue's releases of the group.
void CheckCumulativeTotals(const Issue& issue, Diagnostics& diags) {
    for (int g = 1; g <= kGroupCount; ++g) {
        const Group& group = issue.groups[g];
        long long bytes = 0;
        double score = 0;
        for (const Release& r : issue.releases)
            if (r.group == g) {
                bytes += r.zipSize;
                score += ReleaseScore(r);
            }
        if (group.meggageAt.line && bytes <= kMaxMeggage && group.priorMeggage + bytes > kMaxMeggage)
            diags.Error(
                group.meggageAt,
                "prior meggage " + std::to_string(group.priorMeggage) + " and this issue's " +
                    std::to_string(bytes) + " bytes of group " + std::to_string(g) + " make " +
                    std::to_string(group.priorMeggage + bytes) +
                    "; the statistics panel's cumulative meggage holds at most 2,147,483,647 (allowed "
                    "here: 0.." +
                    std::to_string(kMaxMeggage - bytes) + ")");
        if (group.scoreAt.line && !ScoreFitsPanel(group.priorScore + score)) {
            char text[160];
            std::snprintf(text, sizeof text, "prior score %.1f and this issue's %.1f of group %d make %.1f",
                          group.priorScore, score, g, group.priorScore + score);
            diags.Error(group.scoreAt, std::string(text) +
                                           "; the statistics panel shows a cumulative score within " +
                                           kScoreRange);
        }
    }
}

// ---- the release list ------------------------------------------------------------------------

// Text 201 lists every release of the index: a line "Title  MM-DD-YY" (the title, at least one
// space, the date, nothing after it) below a heading line in colour 1 whose first word is the
// group's code as the review page shows it (group-text for a release of no listed group). A
// title too long to share its line with the date (a 35-byte title and the date are 44
// characters, 42 fit) stands alone on its line, and the next line holds the date alone,
// indented. Any line that ends in a date is read as an entry.
constexpr int kReleaseListId = 201;

struct ListEntry {
    std::string title, date, heading; // code page 437, inline codes removed
    int line = 0, dateColumn = 0;
    bool used = false;
};

bool IsCode(char c) {
    return static_cast<unsigned char>(c) == kColourCode || static_cast<unsigned char>(c) == kFontCode;
}

std::string WithoutCodes(const std::string& encoded) {
    std::string out;
    for (size_t i = 0; i < encoded.size(); ++i)
        if (IsCode(encoded[i]))
            ++i; // and the code's argument
        else
            out += encoded[i];
    return std::string(Trim(out));
}

bool IsDate(std::string_view d) {
    const auto digit = [&](size_t i) { return d[i] >= '0' && d[i] <= '9'; };
    return d.size() == 8 && digit(0) && digit(1) && d[2] == '-' && digit(3) && digit(4) && d[5] == '-' &&
           digit(6) && digit(7);
}

// The source column of byte `index` of an encoded line: the characters before it, with the two
// more that each inline code is written with ("{c4}" is 4 characters, 2 bytes).
int SourceColumn(const std::string& encoded, size_t index) {
    int column = 1;
    for (size_t i = 0; i < index && i < encoded.size(); ++i)
        if (IsCode(encoded[i])) {
            column += 4;
            ++i;
        } else {
            ++column;
        }
    return column;
}

std::vector<ListEntry> ReadReleaseList(const Text& text) {
    std::vector<ListEntry> entries;
    std::string heading, previous;
    for (size_t k = 0; k < text.lines.size(); ++k) {
        const std::string& encoded = text.lines[k];
        const std::string shown = WithoutCodes(encoded);
        const bool dateAlone = IsDate(shown);
        if (dateAlone || (shown.size() >= 10 && shown[shown.size() - 9] == ' ' &&
                          IsDate(std::string_view(shown).substr(shown.size() - 8)))) {
            ListEntry e;
            e.date = shown.substr(shown.size() - 8);
            e.title = dateAlone ? previous : std::string(Trim(shown.substr(0, shown.size() - 8)));
            e.heading = heading;
            e.line = static_cast<int>(k) + 1;
            e.dateColumn = SourceColumn(encoded, encoded.find_last_not_of(' ') - 7);
            entries.push_back(e);
        } else if (encoded.size() >= 2 && static_cast<unsigned char>(encoded[0]) == kColourCode &&
                   encoded[1] == '1') {
            heading = shown.substr(0, shown.find(' '));
        }
        previous = shown;
    }
    return entries;
}

void CheckReleaseList(const Issue& issue, Diagnostics& diags) {
    const Text& list = issue.texts[kReleaseListId - kTextIdMin];
    if (list.source.empty()) return;
    std::vector<ListEntry> entries = ReadReleaseList(list);
    for (const Release& r : issue.releases) {
        if (r.title.empty()) continue;
        const std::string code = r.group == 0 ? r.groupText : issue.groups[r.group].code;
        const std::string title = WithoutCodes(r.title);
        ListEntry* found = nullptr;
        for (ListEntry& e : entries)
            if (e.title == title) {
                if (found) {
                    diags.Error({list.source, e.line, 1},
                                Quote(title) + " is listed twice in the release list (first on line " +
                                    std::to_string(found->line) + ")");
                    e.used = true;
                    continue;
                }
                found = &e;
                e.used = true;
            }
        if (!found) {
            diags.Error(r.titleAt, Quote(title) + " is missing from the release list " + list.source +
                                       ": give it a line of the title, spaces and its date " + r.releaseDate +
                                       ", under a heading that starts with its group code " + Quote(code));
            continue;
        }
        if (found->date != r.releaseDate)
            diags.Error({list.source, found->line, found->dateColumn},
                        Quote(title) + " is listed with the date " + found->date + "; its release file " +
                            r.source + " says " + r.releaseDate);
        // (A code that is not known has been reported: a missing group row, an unreadable file.)
        if (found->heading != code && !code.empty())
            diags.Error({list.source, found->line, 1},
                        Quote(title) + " is listed under " +
                            (found->heading.empty() ? std::string("no group heading")
                                                    : "the heading " + Quote(found->heading)) +
                            "; its release file " + r.source + " has the group code " + Quote(code));
    }
    for (const ListEntry& e : entries)
        if (!e.used && !issue.titleUnknown)
            diags.Error({list.source, e.line, 1},
                        Quote(e.title) + " is listed with a date but no release file has that title");
}

// ---- the scoring examples ---------------------------------------------------------------------

// Text 205 works the formula through releases of the index. An example starts at a line that
// holds nothing but a release's title and runs to the next empty line. In it, a line starting
// "(p + g + o + s)" must give the release's four marks in the formula's order, a line "N / 500,000"
// its zip size, and a line "shown as S" its score as the review page shows it.
constexpr int kScoringId = 205;

// Whole numbers separated by " + " inside the leading parentheses: "(8 + 6 + 6 + 6) / 2".
std::vector<long long> MarksOf(const std::string& shown) {
    std::vector<long long> marks;
    const size_t close = shown.find(')');
    if (shown.empty() || shown[0] != '(' || close == std::string::npos) return marks;
    const std::string inner = shown.substr(1, close - 1);
    size_t start = 0;
    while (start <= inner.size()) {
        const size_t plus = inner.find('+', start);
        const std::string_view part = Trim(std::string_view(inner).substr(
            start, plus == std::string::npos ? std::string::npos : plus - start));
        long long value = 0;
        const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
        if (ec != std::errc() || end != part.data() + part.size() || part.empty()) return {};
        marks.push_back(value);
        if (plus == std::string::npos) break;
        start = plus + 1;
    }
    return marks;
}

void CheckScoringExamples(const Issue& issue, Diagnostics& diags) {
    const Text& text = issue.texts[kScoringId - kTextIdMin];
    if (text.source.empty()) return;
    const Release* example = nullptr;
    for (size_t k = 0; k < text.lines.size(); ++k) {
        const std::string& encoded = text.lines[k];
        const std::string shown = WithoutCodes(encoded);
        const int lineNo = static_cast<int>(k) + 1;
        const auto columnOf = [&](const std::string& what) {
            const size_t at = encoded.find(what);
            return at == std::string::npos ? 1 : SourceColumn(encoded, at);
        };
        if (shown.empty()) {
            example = nullptr;
            continue;
        }
        bool isTitle = false;
        for (const Release& r : issue.releases)
            if (!r.title.empty() && WithoutCodes(r.title) == shown) {
                example = &r;
                isTitle = true;
            }
        if (isTitle || !example) continue;
        const Release& r = *example;
        const std::string about = " in the example of " + Quote(WithoutCodes(r.title));
        if (const std::vector<long long> marks = MarksOf(shown); !marks.empty()) {
            const std::vector<long long> want{r.playability, r.graphics, r.originality, r.soundScore};
            if (marks != want)
                diags.Error({text.source, lineNo, columnOf("(")},
                            "the marks" + about + " are not the release's: " + r.source +
                                " has playability " + std::to_string(r.playability) + ", graphics " +
                                std::to_string(r.graphics) + ", originality " +
                                std::to_string(r.originality) + " and sound " + std::to_string(r.soundScore) +
                                ", in that order");
        }
        if (const size_t divide = shown.find(" / 500,000"); divide != std::string::npos) {
            std::string digits;
            for (char c : shown.substr(0, divide))
                if (c != ',') digits += c;
            digits = std::string(Trim(digits));
            long long bytes = -1;
            const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), bytes);
            if (ec != std::errc() || end != digits.data() + digits.size() || bytes != r.zipSize)
                diags.Error({text.source, lineNo, SourceColumn(encoded, encoded.find_first_not_of(' '))},
                            "the zip size" + about + " is not the release's: " + r.source + " has " +
                                FormatThousands(r.zipSize) + " bytes");
        }
        if (shown.rfind("shown as ", 0) == 0) {
            const std::string quoted = shown.substr(9);
            const std::string score = FormatScore(ReleaseScore(r));
            if (quoted != score && quoted != score + "." && quoted != score + ",")
                diags.Error({text.source, lineNo, columnOf("shown as ") + 9},
                            "the score" + about + " is " + quoted + ", but the program shows " + score +
                                " for " + r.source);
        }
    }
}

} // namespace

bool ScoreFitsPanel(double score) {
    // As the panel rounds it: tenths, halves away from zero.
    return std::fabs(std::round(score * 10.0)) < kScoreTenthsLimit;
}

double ReleaseScore(const Release& r) {
    return AddScoreTerms(0.0, ScoreTerms{r.playability, r.graphics, r.originality, r.soundScore, r.bonus,
                                         r.penalty, r.zipSize});
}

Issue LoadIssue(const std::string& dirArg, Scope scope, Diagnostics& diags) {
    std::string dir = dirArg;
    while (dir.size() > 1 && dir.back() == '/')
        dir.pop_back();
    Issue issue;
    if (!IsFolder(dir, "issue sources", diags)) return issue;
    issue.identity = LoadIdentity(dir, diags);
    if (issue.identity.shots >= 0) issue.shotCount = issue.identity.shots;
    LoadGroups(dir, issue, diags);
    LoadMenus(dir, issue, diags);
    LoadTicker(dir, issue, diags);
    if (scope == Scope::All) LoadReleases(dir, issue, diags);
    LoadTexts(dir, issue, diags);
    CheckMenuReferences(dir, issue, diags);
    PlaceTexts(issue, diags);
    if (scope == Scope::All) {
        CheckCumulativeTotals(issue, diags);
        CheckReleaseList(issue, diags);
        CheckScoringExamples(issue, diags);
        if (diags.ErrorCount() == 0) CheckPageBreaks(issue, diags);
    }
    return issue;
}

int TextCount(const Issue& issue) {
    return static_cast<int>(
        std::count_if(issue.texts.begin(), issue.texts.end(), [](const Text& t) { return t.id != 0; }));
}

TextPlace PlaceOf(const Issue& issue, int id) {
    for (int s = 0; s < kTextStoreCount; ++s)
        for (size_t k = 0; k < issue.stores[s].size(); ++k)
            if (issue.stores[s][k] == id) return {static_cast<uint8_t>(s + 1), static_cast<uint8_t>(k + 1)};
    return {0, 0};
}

} // namespace tool
