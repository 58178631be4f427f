// Temporary folders, whole-file reads and writes, and running commands for the tests that use
// the tools on files.
#pragma once
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../support/scratch_directory.h"

namespace files {

namespace fs = std::filesystem;

// A fresh folder for one test, removed afterwards.
class TempDir : public testing_support::ScratchDirectory {
  public:
    TempDir() : ScratchDirectory("embedded") {}
};

inline std::vector<uint8_t> Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void Write(const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

struct Run {
    int exitCode = -1;
    std::string out, err;
};

// Runs a shell command line; standard output and standard error are kept apart.
inline Run Command(const std::string& line, const TempDir& dir) {
    const fs::path out = dir / ".stdout", err = dir / ".stderr";
    const std::string full = line + " >'" + out.string() + "' 2>'" + err.string() + "'";
    Run r;
    const int status = std::system(full.c_str());
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    const auto o = Read(out), e = Read(err);
    r.out.assign(o.begin(), o.end());
    r.err.assign(e.begin(), e.end());
    return r;
}

inline bool Executable(const std::string& path) {
    return !path.empty() && access(path.c_str(), X_OK) == 0;
}

} // namespace files
