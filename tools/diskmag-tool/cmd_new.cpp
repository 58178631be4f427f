#include "cmd_new.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>

namespace tool {

namespace {

// The skeleton's files. Each is valid as it stands and says in a comment (or, where a file has
// no comments, in the README) what to put in it.
constexpr std::string_view kIssueText =
    R"(# The issue's name and numbers: one "key: value" a line; see data/issue/README.md.
# code: the side files CODE.DAT (screen shots) and CODE.MUS (music), a DOS name of 1..8 characters.
code: VOK94-01
# index: the two issue files the magazine writes at start, INDEX.IDX and INDEX.TXT.
index: REZU9401
magazine: VOK
number: 94-01
# title: the window's and the web page's title.
title: VOK 94-01
date: January 1994
description: VOK carries one issue of a disk magazine of new PC game releases; this is issue 94-01, January 1994.
# shots: how many screen shots shots/shot01.gif .. are in the archive; 0 for none.
shots: 0
# The first two lines printed when the reader quits ({8}, {7}, {F} shade the letters).
closing-title: {8}V{7}O{F}K {8}D{7}i{F}sk {8}M{7}a{F}gazine {8}∙ {8}I{7}s{F}sue {8}9{7}4{F}-01
closing-date: {8}R{7}e{F}leased {8}J{7}a{F}nuary {8}1{7}9{F}94
)";

constexpr std::string_view kGroupsText =
    R"(# The ten groups: number | code | display name | meggage of earlier issues | score of earlier issues.
# The code is shown on the review page, the display name in menus and charts (21 characters at most).
1 | FIRSTGRP | First Group | 0 | 0
2 | SECONDGRP | Second Group | 0 | 0
3 | THIRDGRP | Third Group | 0 | 0
4 | FOURTHGRP | Fourth Group | 0 | 0
5 | FIFTHGRP | Fifth Group | 0 | 0
6 | SIXTHGRP | Sixth Group | 0 | 0
7 | SEVENTHGRP | Seventh Group | 0 | 0
8 | EIGHTHGRP | Eighth Group | 0 | 0
9 | NINTHGRP | Ninth Group | 0 | 0
10 | TENTHGRP | Tenth Group | 0 | 0
)";

constexpr std::string_view kMenusText =
    R"(# The menus: "menu N NAME: Title", then its items "ACTION: Label" (see data/issue/menus.txt for
# every action). Menu 1 is the main menu; the magazine starts on menu 4, the music choice.
menu 1 main: Main Menu
  reviews: Reviews
  submenu notes: General Notes
  submenu rankings: Group Scoring
  options: Options

menu 2 notes: General Notes
  text 200: Notes from the Editor

menu 4 music: Music Selection Menu
  music sound-blaster: Sound Blaster (OR COMPATIBLE)
  music sound-source: Disney Sound Source
  music speaker: PC Speaker
  music none: No Music

menu 6 rankings: Group Rankings
  charts size: Group Rankings by Size
  charts score: Group Rankings by Score
)";

// 162 characters on one line; it scrolls under the first advertisement, if the issue has one.
constexpr std::string_view kTickerText =
    " THE NEW BOARD BBS ∙ Sysop: Your Name ∙ 2 nodes, 24 hours ∙ (555) 010-0199 ∙ 14,400 baud ∙ "
    "replace this with your own advertiser's ticker line of 162 characters ∙\n";

constexpr std::string_view kReleaseText =
    R"(# One release: its fields, then "---" and its review. Copy this file as 02-name.txt for the next.
title: First Light
file: FIRSTLT.ZIP
disks: 1
group: 1
group-text:
distributor: Your Publisher
date: 12-20-93
installed-size: 1048576
zip-size: 524288
game-type: 1
game-type-text:
sound: Sound Blaster, PC Speaker
video: VGA 256 colours
install-1: Unzip to one directory and
install-2: run LIGHT.EXE
review-time: 2 hours
docs: Keys in LIGHT.DOC
cheats: None found
reviewer: Your Name
playability: 6
graphics: 6
originality: 5
sound-score: 5
bonus: 0
penalty: 0
first-shot: 0
shot-count: 0
---
{c1}Replace this review with your own
A line holds 37 characters at most,
and a page shows 22 lines. Leave a
blank line between paragraphs.

A heading starts with {c1}, as the
first line does.
)";

constexpr std::string_view kNotesText = R"({f2}{c1}Notes from the Editor
{c4}Welcome to the new issue. Each line of
this file is a line on the screen, 43
characters at most; a page shows 27.

Add an article: write texts/201-name.txt
and one line in menus.txt that opens it.
{f5}The Editor
)";

const std::vector<SkeletonFile> kSkeleton = {
    {"issue.txt", kIssueText},
    {"groups.txt", kGroupsText},
    {"menus.txt", kMenusText},
    {"ticker.txt", kTickerText},
    {"releases/01-first-light.txt", kReleaseText},
    {"texts/200-editor-notes.txt", kNotesText},
};

bool WriteNew(const std::filesystem::path& path, std::string_view text) {
    // O_EXCL: never through a name that exists, a link included.
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        std::cerr << "diskmag-tool new: " << path.string() << ": " << std::strerror(errno) << '\n';
        return false;
    }
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            std::cerr << "diskmag-tool new: " << path.string() << ": "
                      << std::strerror(n < 0 ? errno : ENOSPC) << '\n';
            close(fd);
            return false;
        }
        done += static_cast<size_t>(n);
    }
    if (close(fd) != 0) {
        std::cerr << "diskmag-tool new: " << path.string() << ": " << std::strerror(errno) << '\n';
        return false;
    }
    return true;
}

bool MakeFolder(const std::filesystem::path& path) {
    if (mkdir(path.c_str(), 0755) == 0) return true;
    std::cerr << "diskmag-tool new: " << path.string() << ": " << std::strerror(errno) << '\n';
    return false;
}

} // namespace

const std::vector<SkeletonFile>& SkeletonFiles() {
    return kSkeleton;
}

int NewCommand(int argc, char** argv) {
    if (argc != 1) {
        std::cerr << "usage: diskmag-tool new DIR\n";
        return 2;
    }
    const std::filesystem::path dir = argv[0];
    struct stat st {};
    if (lstat(dir.c_str(), &st) == 0) {
        std::error_code error;
        if (!S_ISDIR(st.st_mode) || !std::filesystem::is_empty(dir, error) || error) {
            std::cerr << "diskmag-tool new: " << dir.string()
                      << ": exists and is not an empty folder; nothing written\n";
            return 1;
        }
    } else if (errno != ENOENT) {
        std::cerr << "diskmag-tool new: " << dir.string() << ": " << std::strerror(errno) << '\n';
        return 1;
    } else if (!MakeFolder(dir)) {
        return 1;
    }
    if (!MakeFolder(dir / "releases") || !MakeFolder(dir / "texts")) return 1;
    for (const SkeletonFile& file : kSkeleton)
        if (!WriteNew(dir / file.path, file.text)) return 1;
    std::cout << "Wrote a new issue into " << dir.string() << ": " << kSkeleton.size()
              << " files. Check it with: diskmag-tool check " << dir.string() << '\n';
    return 0;
}

} // namespace tool
