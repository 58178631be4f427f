// The lines of an issue's issue.txt (data/issue/README.md): one `key: value` a line. Blank lines
// and lines whose first character that is not a blank is '#' are comments, and so is the rest of
// a line from a '#' that begins the value or follows a blank. diskmag-tool checks the file with
// this reader and dm-datagen takes the closing lines from it; CMake reads the same form
// (cmake/IssueDescription.cmake).
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace hosttool {

struct IssueKey {
    int line = 0;           // 1-based
    int keyColumn = 0;      // character columns, 1-based
    int valueColumn = 0;    // where the value begins (after the blanks that follow the colon)
    std::string key, value; // without the blanks around them and the comment
};

struct IssueKeyFault {
    int line = 0;
    int column = 0;
    std::string message;
};

// The key lines of the file's text (UTF-8, a byte-order mark at its start skipped), in order;
// a line that is neither a comment nor `key: value` goes into faults.
std::vector<IssueKey> ReadIssueKeys(std::string_view text, std::vector<IssueKeyFault>& faults);

// The character column (1-based) of byte `offset` of a UTF-8 line.
int CharacterColumn(std::string_view line, size_t offset);

} // namespace hosttool
