// The names of the issue's files: the index and the review text that the program writes into
// the current directory at start-up, reads while it runs and erases at shutdown, and the two
// optional side files it reads from there, the screen-shot archive and the music module. The
// issue's issue.txt gives them ('index' and 'code'); the build generates their definitions.
// Here, below the shared types, so that the extraction sees them as well as core/record.h.
// Depends on nothing but the standard library.
#pragma once
#include <string_view>

// INDEX.IDX and INDEX.TXT.
extern const char kIssueIndexName[];
extern const char kIssueTextName[];
// CODE.DAT and CODE.MUS.
extern const std::string_view kArchiveFileName;
extern const std::string_view kModuleFileName;
