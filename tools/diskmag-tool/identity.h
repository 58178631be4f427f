// The issue's identity, its issue.txt: the names of the files the program writes and reads, the
// words that name the issue (window and page title, help text, desktop entry, packages), the
// number of its screen shots and its two closing lines. data/issue/README.md describes the file.
#pragma once
#include "diagnostics.h"
#include <string>

namespace tool {

inline constexpr const char* kIdentityFile = "issue.txt";
inline constexpr int kDosNameLength = 8; // a DOS file name before its dot
// Screen-shot numbers are bytes (an index record's firstShot and shotCount, a menu item's
// argument), so an issue has at most 255 shots, numbered 1..255.
inline constexpr int kMaxShots = 255;
// The window's title "TITLE - diskmag" (and "Saved FILE - TITLE - diskmag" for two seconds) in the
// title bar of the smallest window, 640 pixels wide, beside its buttons; the page's tab shows it too.
inline constexpr int kMaxTitleCharacters = 40;
// The magazine's name and the issue's number and date: the help text, the desktop entry's name,
// the manual's name line and the package descriptions set them inside a sentence.
inline constexpr int kMaxWordsCharacters = 20;
inline constexpr int kMaxDateCharacters = 30;
// The desktop entry's comment: one sentence, which menus and software centres show on one line.
inline constexpr int kMaxDescriptionCharacters = 100;

struct IssueIdentity {
    std::string source;   // issue.txt, as named in messages
    std::string code;     // the side files CODE.DAT and CODE.MUS
    std::string index;    // the issue files INDEX.IDX and INDEX.TXT
    std::string magazine; // UTF-8, as are the four below
    std::string number;
    std::string title;
    std::string date;
    std::string description;
    int shots = -1;           // 0..255; -1 while not known (missing or wrong)
    std::string closingTitle; // the first two closing lines, console bytes (0xF9 and 0xFE codes)
    std::string closingDate;
};

// Reads and checks DIR/issue.txt; every problem goes to diags. A value that is missing or wrong
// is left at its start value (empty, -1).
IssueIdentity LoadIdentity(const std::string& dir, Diagnostics& diags);

std::string IndexFileName(const IssueIdentity& identity);   // INDEX.IDX
std::string TextFileName(const IssueIdentity& identity);    // INDEX.TXT
std::string ArchiveFileName(const IssueIdentity& identity); // CODE.DAT
std::string ModuleFileName(const IssueIdentity& identity);  // CODE.MUS

// The C++ source that defines what embedded/issuefilenames.h and embedded/issueidentity.h
// declare (the closing lines go into the built-in text-mode data, which dm-datagen writes).
std::string IdentitySource(const IssueIdentity& identity);

// diskmag-tool embed-identity DIR FILE: checks DIR/issue.txt and writes IdentitySource into
// FILE (left untouched when it holds those bytes). Prints the messages; the exit code.
int EmbedIdentityCommand(const std::string& dir, const std::string& cppPath);

} // namespace tool
