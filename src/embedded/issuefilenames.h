// The names of the issue files: the index and the review text that the program writes into the
// current directory at start-up, reads while it runs and erases at shutdown. Here, below the
// shared types, so that the extraction sees them as well as core/record.h. Depends on nothing.
#pragma once

constexpr const char* kIssueIndexName = "REZUDURU.IDX";
constexpr const char* kIssueTextName = "REZUDURU.TXT";
