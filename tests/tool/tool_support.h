// What the tests of diskmag-tool share: running the tool, a scratch folder, the fixture copied
// into it, and whole files read and written.
#pragma once
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "../support/child_process.h"
#include "../support/run_command.h"
#include "../support/scratch_directory.h"

namespace tool_test {

namespace fs = std::filesystem;

using ToolRun = testing_support::CommandRun;

inline ToolRun RunTool(const std::string& args) {
    return testing_support::RunCommand(std::string(DISKMAG_TOOL) + " " + args);
}

// A fresh folder for one test, removed afterwards, also after the test locked folders in it up.
class TempDir : public testing_support::ScratchDirectory {
  public:
    TempDir() : ScratchDirectory("tool") {}
};

inline std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

inline void WriteFile(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// A copy of the valid fixture to break.
inline fs::path CopyFixture(const TempDir& temp) {
    const fs::path dir = temp.Path() / "src";
    fs::copy(FIXTURE_DIR, dir, fs::copy_options::recursive);
    return dir;
}

inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The words with which a message about a whole file or folder (one without a line) says what is
// wrong with it.
inline const char* const kWholeFileReasons[] = {"missing",      "duplicated",     "empty",
                                                "cannot read",  "cannot examine", "not a regular file",
                                                "not a folder", "file name",      "too many"};

// The error and warning lines of the tool's output that name neither a line ("file:LINE: ..." or
// "file:LINE:COLUMN: ...") nor one of the whole-file reasons.
inline std::vector<std::string> UnplacedMessages(const std::string& output) {
    std::vector<std::string> unplaced;
    for (const std::string& line : Lines(output)) {
        size_t at = line.find(": error: ");
        if (at == std::string::npos) at = line.find(": warning: ");
        if (at == std::string::npos) continue;
        static const std::regex kLine(":[0-9]+(:[0-9]+)?$");
        if (std::regex_search(line.substr(0, at), kLine)) continue;
        bool reason = false;
        for (const char* word : kWholeFileReasons)
            reason = reason || line.find(word, at) != std::string::npos;
        if (!reason) unplaced.push_back(line);
    }
    return unplaced;
}

// The warnings of a check's output other than those about page breaks, which judge the texts'
// wording, not their places, the menus or the screen shots.
inline std::string WarningsBesidesPageBreaks(const std::string& output) {
    std::string kept;
    for (const std::string& line : Lines(output)) {
        if (line.find(": warning: ") == std::string::npos) continue;
        static const char* const kPageBreaks[] = {" opens on ",
                                                  "orphan: ",
                                                  "widow: ",
                                                  "a heading alone",
                                                  "paragraph split over pages",
                                                  "'Review Time' at the foot",
                                                  " holds only the empty line"};
        if (std::none_of(std::begin(kPageBreaks), std::end(kPageBreaks),
                         [&](const char* m) { return line.find(m) != std::string::npos; }))
            kept += line + '\n';
    }
    return kept;
}

// Runs the tool with `args` (no shell between) in a child process, its standard output and error
// into the file `log`, after `prepare` (which runs in the child: a limit, another user). A tool
// that does not end within the time is killed, so a pack that blocks fails the test instead of
// hanging it; its exit code is then testing_support::kChildHung.
template <typename F>
ToolRun RunToolInChild(const std::vector<std::string>& args, const fs::path& log, F prepare) {
    ToolRun run;
    run.exitCode = testing_support::InChild([&] {
        const int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0 || dup2(fd, 1) < 0 || dup2(fd, 2) < 0 || !prepare()) return 125;
        std::vector<char*> argv{const_cast<char*>(DISKMAG_TOOL)};
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(DISKMAG_TOOL, argv.data());
        return 126;
    });
    run.output = ReadFile(log);
    std::error_code ec;
    fs::remove(log, ec);
    return run;
}

inline ToolRun RunToolInChild(const std::vector<std::string>& args, const fs::path& log) {
    return RunToolInChild(args, log, [] { return true; });
}

} // namespace tool_test
