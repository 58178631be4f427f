// The private run directory of a magazine started from the desktop: made fresh for the run, so
// that the issue files never land in the user's home, with the reader's saved reviews and F12
// pictures moved out to the documents folder at the end and the directory removed.
#pragma once
#include <string>
#include <vector>

namespace pc {

// A new empty directory under $XDG_RUNTIME_DIR, else under the temporary directory; empty when
// none can be made.
std::string MakePrivateRunDirectory();

// $XDG_DOCUMENTS_DIR (from the environment or the user's user-dirs.dirs), else ~/Documents, with
// "/diskmag" added; empty without a home.
std::string SavedFilesDirectory();

struct SavedFilesMove {
    std::vector<std::string> moved; // where each moved file is now
    std::vector<std::string> left;  // saved files that could not be moved, still in `from`
};

// Moves the saved reviews (*.REV) and F12 pictures (diskmag-*.png) of `from` into `to` (made when
// there is something to move); a name that `to` holds already gets a number ("NAME-2.REV").
// A file that cannot be moved (no `to`, or `to` cannot be made or written) stays where it is.
SavedFilesMove MoveSavedFiles(const std::string& from, const std::string& to);

// Removes the directory and everything in it (never following a link).
void RemoveRunDirectory(const std::string& dir);

struct RecoveredRuns {
    size_t directories = 0;         // private directories of runs that ended without their end
    std::vector<std::string> moved; // saved files moved out of them to the documents folder
    std::vector<std::string> kept;  // directories kept because a saved file could not be moved
};

// The private directories (beside the one MakePrivateRunDirectory would make) of magazines that
// are no longer running: killed, crashed or cut off by a power cut. A running magazine holds the
// lock of its directory, which it takes before it writes anything there; an empty one younger
// than minAgeSeconds may be a magazine just starting, and one of another user is not ours. Their saved files
// are moved to `to` as an orderly end moves them, and each directory is removed, unless a saved file had to
// stay in it.
RecoveredRuns RecoverAbandonedRuns(const std::string& to, int minAgeSeconds = 10);

} // namespace pc
