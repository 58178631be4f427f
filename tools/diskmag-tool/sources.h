// The issue's sources (data/issue/) read into the values the byte images are made of.
#pragma once
#include "core/issuelayout.h"
#include "core/names.h"
#include "core/pagelayout.h"
#include "diagnostics.h"
#include "identity.h"
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tool {

// Limits of the program that the sources must keep.
inline constexpr int kMaxRecords = 151;                       // record numbers 0..150 are review ids
inline constexpr int kMaxPerSubmenu = 30;                     // releases per group or game type
inline constexpr int kMaxReviewLines = kMaxReviewTextLines;   // 22 data lines + 100 + 3 = 125 display lines
inline constexpr int kReviewLineBytes = kReviewLineWidth - 2; // code 4 + text, cut at 39 bytes
inline constexpr int kFixedLineBytes = 60;                    // one line of the issue's text file
// The program carries the issue's text file as two imploded parts, split at byte 64,000; each part's
// decoded size is a 16-bit field of its blob, so the second holds at most 65,535 bytes.
inline constexpr int kTextFirstPartBytes = 64000;
inline constexpr int kTextPartMaxBytes = 65535;
inline constexpr int kReviewTextMaxBytes = kTextFirstPartBytes + kTextPartMaxBytes; // 129,535
inline constexpr int kReviewTextMaxLines = kReviewTextMaxBytes / kFixedLineBytes;   // 2,158
// An embedded text's limits (bytes, carriage returns, the bytes of a display line) and its ids are
// the program's, in core/issuelayout.h.
inline constexpr int kTextLineVisible = 43; // 8-pixel characters from x 10 on a 360-pixel screen
// A row of GROUPS.BIN: the group's code and display name, each a string of the program's capacity.
inline constexpr int kGroupRowBytes = 2 * (kGroupNameCapacity + 1);
inline constexpr int kChartNameWidth = 21;
inline constexpr int kTickerBytes = 162;
// A group's statistics panel (below its release list) shows the meggage of this issue and the
// cumulative meggage (with the earlier issues' total) as 32-bit sums that wrap, so both must
// stay within 0..2,147,483,647; and the two scores rounded to a tenth by a formatter that holds
// 10^15 tenths at most (beyond, it shows "100000000000000.0"). The panel's width is not the
// limit: 19 cells follow its 24-cell labels on the 360-pixel page, and the longest of these
// values is 17 characters.
inline constexpr int32_t kMaxMeggage = INT32_MAX;
inline constexpr double kScoreTenthsLimit = 1e15;

// True when the panel shows `score` as itself (to a tenth): -99999999999999.9 .. 99999999999999.9.
bool ScoreFitsPanel(double score);

// One record of the issue's index; strings are code page 437 bytes with inline codes.
struct Release {
    std::string source; // the file, as named in messages
    int number = 0;     // NN of the file name
    std::string title, fileName, groupText, distributor, releaseDate, gameTypeText;
    std::string soundSupport, videoSupport, installNote1, installNote2, reviewTime, docs, cheats, reviewer;
    int32_t installedSize = 0, zipSize = 0;
    uint8_t firstShot = 0, shotCount = 0, diskCount = 0, gameType = 0, group = 0;
    uint8_t playability = 0, graphics = 0, originality = 0, soundScore = 0, bonus = 0, penalty = 0;
    std::vector<std::string> lines; // review text, one entry per 60-byte line
    int firstTextLine = 0;          // the source line of lines[0]
    Where titleAt;                  // the 'title' value, for messages about the release list
    int longestLine = 0;            // bytes of its longest line
};

struct Text {
    int id = 0;
    std::string source;
    std::string bytes;              // the text with CR LF line ends
    std::vector<std::string> lines; // the same, one encoded display line each (source line k + 1)
    int carriageReturns = 0;
    int widestLine = 0; // visible characters of its widest line
};

// One item of a static menu, as a line of menus.txt gives it.
struct MenuEntry {
    std::string label;      // code page 437 with inline codes
    uint8_t kind = 0;       // an action kind of core/menumodel.h
    uint8_t argument = 0;   // the "Reviews" item (kind 1) has 0: the program sets it by the sort type
    bool reviews = false;   // the "Reviews" item
    Where at, argumentAt;   // its line with the column of the action, and of the action's argument
    std::string targetName; // a submenu named rather than numbered, until it is resolved
};

struct Menu {
    int number = 0; // 1..6; 0 when menus.txt does not describe this menu
    std::string name, title;
    Where at; // its line "menu N NAME: Title"
    std::vector<MenuEntry> items;
};

// A text that a line "store S: ID ..." of menus.txt places.
struct StoreListing {
    int store = 0, id = 0;
    Where at;
};

struct Group {
    std::string code, displayName; // code page 437
    int32_t priorMeggage = 0;
    double priorScore = 0;
    Where meggageAt, scoreAt; // in groups.txt, for messages; line 0 when not valid
};

struct Issue {
    IssueIdentity identity; // issue.txt
    int shotCount = 29;     // screen shots 1..shotCount: the identity's 'shots' once it is known
    std::vector<Release> releases;
    std::array<Text, kTextIdCount> texts;            // index id - 200; id 0: no text of that id
    std::array<std::string, kTextIdCount> textFiles; // the file of each text id, read or not
    std::array<Group, kGroupCount + 1> groups;
    std::string menusFile;                        // menus.txt as named in messages; empty: not read
    std::array<Menu, kStaticMenuCount + 1> menus; // 1..6
    std::vector<StoreListing> storeOrder;         // in the order of menus.txt
    // Where the pack puts the texts: the ids of each store, in entry order.
    std::array<std::vector<int>, kTextStoreCount> stores;
    std::string ticker;
    // Some release's title is not known (a release file or the folder could not be read, a file
    // is empty or without a title): the release list's entries are not all checked then.
    bool titleUnknown = false;
};

enum class Scope {
    All,    // everything the pack writes
    Tables, // issue.txt, groups.txt, menus.txt, ticker.txt and the texts the menus open and place
};

// (the four scores) / 2 + bonus - penalty + zipSize / 500000, the program's score of a release.
double ReleaseScore(const Release& r);

// The texts the issue has.
int TextCount(const Issue& issue);
// The place of text id in the stores, as the pack puts it: {0, 0} when it has none.
TextPlace PlaceOf(const Issue& issue, int id);

// Reads and checks the sources in `dir`; every problem goes to diags. The result is meaningful
// only when diags has no errors.
Issue LoadIssue(const std::string& dir, Scope scope, Diagnostics& diags);

} // namespace tool
