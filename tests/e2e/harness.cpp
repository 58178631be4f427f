#include "harness.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "embedded/builtin.h"
#include "platform/cp437.h"

namespace fs = std::filesystem;

namespace e2e {

namespace {

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Reads the next header number of a binary PGM.
int PgmNumber(const std::string& data, size_t& pos) {
    while (pos < data.size()) {
        if (data[pos] == '#') {
            while (pos < data.size() && data[pos] != '\n')
                ++pos;
        } else if (std::isspace(static_cast<unsigned char>(data[pos]))) {
            ++pos;
        } else {
            break;
        }
    }
    int n = 0;
    while (pos < data.size() && std::isdigit(static_cast<unsigned char>(data[pos])))
        n = n * 10 + (data[pos++] - '0');
    return n;
}

} // namespace

Picture RunResult::Dump(const std::string& name) const {
    Picture p;
    const std::string pgm = ReadFile(outDir / (name + ".pgm"));
    if (pgm.size() < 2 || pgm[0] != 'P' || pgm[1] != '5') throw std::runtime_error("no dump " + name);
    size_t pos = 2;
    p.width = PgmNumber(pgm, pos);
    p.height = PgmNumber(pgm, pos);
    const int maxval = PgmNumber(pgm, pos);
    if (maxval != 255) throw std::runtime_error("dump " + name + ": maxval");
    ++pos; // the single white-space byte after the header
    p.index.assign(pgm.begin() + static_cast<long>(pos), pgm.end());
    if (p.index.size() != static_cast<size_t>(p.width) * p.height)
        throw std::runtime_error("dump " + name + ": size");
    const std::string pal = ReadFile(outDir / (name + ".pal"));
    p.dac.assign(pal.begin(), pal.end());
    return p;
}

std::vector<std::string> RunResult::RunDirEntries() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(runDir))
        names.push_back(e.path().filename().string());
    return names;
}

namespace {

// One run of a headless program (command: the program and its first arguments) in a fresh
// directory.
RunResult RunOnce(const std::vector<std::string>& command, const std::string& script,
                  const std::vector<std::string>& options, void (*prepare)(const fs::path& runDir),
                  uint64_t fileSizeLimit) {
    RunResult run;
    run.base = std::make_shared<const testing_support::ScratchDirectory>("e2e");
    run.runDir = *run.base / "run";
    run.outDir = *run.base / "out";
    fs::create_directory(run.runDir);
    fs::create_directory(run.outDir);
    if (prepare) prepare(run.runDir);

    // Captures go to the out directory: names in the script are relative to it.
    std::string text;
    std::istringstream lines(script);
    for (std::string line; std::getline(lines, line);) {
        for (const char* capture : {"shot ", "dump ", "text ", "runs "})
            if (line.rfind(capture, 0) == 0) line = capture + (run.outDir / line.substr(5)).string();
        text += line + "\n";
    }
    const fs::path scriptPath = run.outDir / "script.txt";
    std::ofstream(scriptPath) << text;
    const fs::path consolePath = run.outDir / "console.txt";
    const fs::path stdoutPath = run.outDir / "stdout.txt";
    const fs::path stderrPath = run.outDir / "stderr.txt";

    std::vector<std::string> args = command;
    args.insert(args.end(), options.begin(), options.end());
    args.insert(args.end(), {"--console", consolePath.string(), scriptPath.string()});
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    const pid_t pid = fork();
    if (pid == 0) {
        if (chdir(run.runDir.c_str()) != 0) _exit(126);
        const int fd = open(stdoutPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) dup2(fd, 1);
        const int err = open(stderrPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (err >= 0) dup2(err, 2);
        if (fileSizeLimit > 0) {
            // Ignored, SIGXFSZ stays ignored across exec: the write fails instead of killing the run.
            signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{fileSizeLimit, fileSizeLimit};
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(126);
        }
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.console = ReadFile(consolePath);
    run.standardOutput = ReadFile(stdoutPath);
    run.standardError = ReadFile(stderrPath);
    return run;
}

// Every regular file under dir, by its path relative to dir.
std::vector<std::string> FilesUnder(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(dir))
        if (e.is_regular_file()) names.push_back(fs::relative(e.path(), dir).string());
    std::sort(names.begin(), names.end());
    return names;
}

// The run's own directory names replaced, so that two runs' texts can be compared.
std::string WithoutBase(std::string text, const RunResult& run) {
    const std::string base = run.base->Path().string();
    for (size_t at; (at = text.find(base)) != std::string::npos;)
        text.replace(at, base.size(), "BASE");
    return text;
}

// The twin (the same runner built for another machine) must leave exactly what the native
// runner left: the exit status, standard output and error, every capture and every file in the
// run directory, byte for byte.
void ExpectSameRun(const RunResult& native, const RunResult& twin, const std::string& script) {
    const std::string where = "the twin runner differs from the native one on the script:\n" + script;
    EXPECT_EQ(twin.status, native.status) << where;
    EXPECT_EQ(WithoutBase(twin.standardOutput, twin), WithoutBase(native.standardOutput, native)) << where;
    EXPECT_EQ(WithoutBase(twin.standardError, twin), WithoutBase(native.standardError, native)) << where;
    for (const auto& [a, b] :
         {std::pair{native.runDir, twin.runDir}, std::pair{native.outDir, twin.outDir}}) {
        const std::vector<std::string> names = FilesUnder(a);
        EXPECT_EQ(FilesUnder(b), names) << where;
        for (const std::string& name : names) {
            if (name == "script.txt" || name == "stdout.txt" || name == "stderr.txt") continue;
            EXPECT_TRUE(fs::exists(b / name) && ReadFile(a / name) == ReadFile(b / name))
                << name << " is not the same file; " << where;
        }
    }
}

} // namespace

namespace {
int nativeOnly = 0;
} // namespace

NativeOnly::NativeOnly(const char*) {
    ++nativeOnly;
}
NativeOnly::~NativeOnly() {
    --nativeOnly;
}

RunResult RunMagazine(const std::string& script, const std::vector<std::string>& options,
                      void (*prepare)(const fs::path& runDir), uint64_t fileSizeLimit) {
    RunResult native = RunOnce({DM_HEADLESS}, script, options, prepare, fileSizeLimit);
    // DM_TWIN_HEADLESS names the runner compiled to WebAssembly (diskmag-headless.js): each
    // script then runs under node as well, and both runs must agree.
    if (const char* twin = std::getenv("DM_TWIN_HEADLESS"); twin && *twin && nativeOnly == 0) {
        const RunResult other =
            RunOnce({"node", "--no-experimental-fetch", twin}, script, options, prepare, fileSizeLimit);
        ExpectSameRun(native, other, script);
    }
    return native;
}

std::string ConsoleLineShown(std::string_view line) {
    std::string bytes;
    for (size_t i = 0; i < line.size(); ++i) {
        const auto c = static_cast<uint8_t>(line[i]);
        if (c == 0xF9 || c == 0xFE) {
            if (i + 1 < line.size() && static_cast<uint8_t>(line[i + 1]) == c) bytes += line[i];
            ++i;
            continue;
        }
        bytes += line[i];
    }
    return pc::Cp437ToUtf8(bytes);
}

std::string ClosingTranscript() {
    std::string out;
    for (std::string_view line : kClosingLines)
        out += ConsoleLineShown(line) + "\n";
    return out + "\n";
}

} // namespace e2e
