// Runs a piece of a test in a child process: for what must not touch the test process (a file
// size limit, a mount namespace, signals) or might block for good (a wait the code under test
// should not get stuck in).
#pragma once
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <thread>

namespace testing_support {

// What InChild reports when the child had not ended after its time (it is killed then) or
// ended by a signal.
constexpr int kChildHung = -1;
constexpr int kChildKilled = -2;

// The body's return value (0..255) as the child's exit code. A child still running after
// `seconds` is killed: that bound only keeps a fault from hanging the test run, it is not a
// measurement.
template <typename F> int InChild(F body, int seconds = 20) {
    const pid_t pid = fork();
    if (pid < 0) return kChildKilled;
    if (pid == 0) _exit(body());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return kChildHung;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : kChildKilled;
}

// For the calling (child) process: files may not grow beyond `bytes`, and a write past that fails
// with EFBIG instead of raising SIGXFSZ, which would kill the process.
inline bool LimitFileSize(uint64_t bytes) {
    signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{bytes, bytes};
    return setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

} // namespace testing_support
