// Whole-file reading and writing for the host tools.
#pragma once
#include <string>
#include <string_view>

namespace hosttool {

// The bytes of the file at path; false when it cannot be opened or read.
bool ReadWholeFile(const std::string& path, std::string& bytes);

// Writes content to path unless the file already holds exactly that, so that an unchanged
// output keeps its time stamp and nothing downstream rebuilds. False when it cannot be written.
bool WriteFileIfChanged(const std::string& path, std::string_view content);

} // namespace hosttool
