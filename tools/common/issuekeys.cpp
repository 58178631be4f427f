/*
 * Splits an issue description into key and value pairs in one pass over its lines; a line without
 * a colon becomes a fault and reading goes on. Byte offsets found while trimming pass through
 * CharacterColumn, so reported positions count characters. Keys and values are copied into
 * strings, so the result does not depend on the text staying alive.
 */
#include "issuekeys.h"

namespace hosttool {

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

} // namespace

int CharacterColumn(std::string_view line, size_t offset) {
    int column = 1;
    // Bytes of the form 10xxxxxx continue a character and are not counted: in "é:" the colon is
    // byte 2 and column 2.
    for (size_t i = 0; i < offset && i < line.size(); ++i)
        if ((static_cast<unsigned char>(line[i]) & 0xC0) != 0x80) ++column;
    return column;
}

std::vector<IssueKey> ReadIssueKeys(std::string_view text, std::vector<IssueKeyFault>& faults) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    std::vector<IssueKey> keys;
    int lineNo = 0;
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        // On a last line without a newline, start ends up past the text's size, which stops the
        // loop.
        start = end + 1;
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        size_t first = 0;
        while (first < line.size() && IsBlank(line[first]))
            ++first;
        if (first == line.size() || line[first] == '#') continue;
        const size_t colon = line.find(':');
        if (colon == std::string_view::npos) {
            faults.push_back({lineNo, CharacterColumn(line, first), "expected 'key: value'"});
            continue;
        }
        IssueKey k;
        k.line = lineNo;
        k.keyColumn = CharacterColumn(line, first);
        size_t keyEnd = colon;
        while (keyEnd > first && IsBlank(line[keyEnd - 1]))
            --keyEnd;
        k.key = std::string(line.substr(first, keyEnd - first));
        size_t value = colon + 1;
        while (value < line.size() && IsBlank(line[value]))
            ++value;
        size_t valueEnd = value;
        // A '#' inside a word stays in the value: "a#b # c" gives "a#b".
        while (valueEnd < line.size() &&
               !(line[valueEnd] == '#' && (valueEnd == value || IsBlank(line[valueEnd - 1]))))
            ++valueEnd;
        while (valueEnd > value && IsBlank(line[valueEnd - 1]))
            --valueEnd;
        k.valueColumn = CharacterColumn(line, value);
        k.value = std::string(line.substr(value, valueEnd - value));
        keys.push_back(std::move(k));
    }
    return keys;
}

} // namespace hosttool
