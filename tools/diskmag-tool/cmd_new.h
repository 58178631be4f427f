// `diskmag-tool new DIR`: the skeleton of an issue, small and valid, for an editor to start from.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace tool {

struct SkeletonFile {
    std::string_view path; // relative to the issue folder
    std::string_view text;
};

// The files `new` writes, in the order it writes them.
const std::vector<SkeletonFile>& SkeletonFiles();

// Writes the skeleton into dir, which must not exist yet or be an empty folder. A file is
// created only where no name exists (a link placed there meanwhile is not followed). Returns the
// exit status: 0 written, 1 refused or failed (the message is on standard error).
int NewCommand(int argc, char** argv);

} // namespace tool
