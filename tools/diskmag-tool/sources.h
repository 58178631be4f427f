// The issue's sources (data/issue/) read into the values the byte images are made of.
#pragma once
#include "core/names.h"
#include "diagnostics.h"
#include "identity.h"
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tool {

// Limits of the program that the sources must keep.
inline constexpr int kMaxRecords = 151;     // record numbers 0..150 are review ids
inline constexpr int kMaxPerSubmenu = 30;   // releases per group or game type
inline constexpr int kMaxReviewLines = 100; // 22 data lines + 100 + 3 = 125 display lines
inline constexpr int kReviewLineBytes = 37; // code 4 + text, cut at 39 bytes
inline constexpr int kFixedLineBytes = 60;  // one line of the issue's text file
// The program carries the issue's text file as two imploded parts, split at byte 64,000; each part's
// decoded size is a 16-bit field of its blob, so the second holds at most 65,535 bytes.
inline constexpr int kTextFirstPartBytes = 64000;
inline constexpr int kTextPartMaxBytes = 65535;
inline constexpr int kReviewTextMaxBytes = kTextFirstPartBytes + kTextPartMaxBytes; // 129,535
inline constexpr int kReviewTextMaxLines = kReviewTextMaxBytes / kFixedLineBytes;   // 2,158
inline constexpr int kTextLineBytes = 60;   // a display line of an embedded text
inline constexpr int kTextLineVisible = 43; // 8-pixel characters from x 10 on a 360-pixel screen
inline constexpr int kTextMaxCarriageReturns = 124;
inline constexpr int kTextMaxBytes = 4999;
inline constexpr int kFirstTextId = 200;
inline constexpr int kLastTextId = 212;
inline constexpr int kTextCount = kLastTextId - kFirstTextId + 1;
// A row of GROUPS.BIN: the group's code and display name, each a string of the program's capacity.
inline constexpr int kGroupRowBytes = 2 * (kGroupNameCapacity + 1);
inline constexpr int kLastShot = 29;
inline constexpr int kLabelBytes = 40;
inline constexpr int kChartNameWidth = 21;
inline constexpr int kTickerBytes = 162;
inline constexpr int kLabelCount = 10; // ad-1, ad-2, other-1 .. other-8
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
    std::array<Text, kTextCount> texts; // index id - 200
    std::array<Group, kGroupCount + 1> groups;
    std::array<std::string, kLabelCount> labels; // ad-1, ad-2, other-1 .. other-8
    std::string ticker;
    // Some release's title is not known (a release file or the folder could not be read, a file
    // is empty or without a title): the release list's entries are not all checked then.
    bool titleUnknown = false;
};

enum class Scope {
    All,    // everything the pack writes
    Tables, // issue.txt, groups.txt, menus.txt and ticker.txt only
};

// (the four scores) / 2 + bonus - penalty + zipSize / 500000, the program's score of a release.
double ReleaseScore(const Release& r);

// Reads and checks the sources in `dir`; every problem goes to diags. The result is meaningful
// only when diags has no errors.
Issue LoadIssue(const std::string& dir, Scope scope, Diagnostics& diags);

} // namespace tool
