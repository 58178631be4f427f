// Runs diskmag-headless in a fresh empty directory and reads back what it left; the directory
// goes with the last copy of the result.
#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "../support/scratch_directory.h"

namespace e2e {

struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> index; // palette indices, row after row
    std::vector<uint8_t> dac;   // 768 six-bit levels
    uint8_t At(int x, int y) const { return index[static_cast<size_t>(y) * width + x]; }
};

struct RunResult {
    int status = -1;     // exit status, or -1 when it did not exit normally
    std::string console; // the console transcript
    std::string standardOutput;
    std::string standardError;
    std::filesystem::path runDir; // the magazine's current directory
    std::filesystem::path outDir; // script, captures
    // The directory that holds runDir and outDir: removed once the last copy of the result goes.
    std::shared_ptr<const testing_support::ScratchDirectory> base;
    Picture Dump(const std::string& name) const; // a `dump NAME` of the script
    std::vector<std::string> RunDirEntries() const;
};

// Runs the script; extra options go before it. prepare, if given, may put things into the run
// directory first. A fileSizeLimit above 0 keeps every file the run writes at most that large,
// as a disk that is full beyond it would (a write past it fails with EFBIG).
RunResult RunMagazine(const std::string& script, const std::vector<std::string>& options = {},
                      void (*prepare)(const std::filesystem::path& runDir) = nullptr,
                      uint64_t fileSizeLimit = 0);

// While one lives, RunMagazine runs the native runner only, not its twin (DM_TWIN_HEADLESS):
// for a run that depends on something the twin's host does not offer, named in `why`.
struct NativeOnly {
    explicit NativeOnly(const char* why);
    ~NativeOnly();
    NativeOnly(const NativeOnly&) = delete;
    NativeOnly& operator=(const NativeOnly&) = delete;
};

// A line of console bytes as the transcript shows it: the colour codes (0xF9 or 0xFE and their
// argument) take no cell, a doubled code byte is that character itself; code page 437 as UTF-8.
std::string ConsoleLineShown(std::string_view line);
// The closing lines as the console transcript shows them.
std::string ClosingTranscript();

} // namespace e2e
