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

// What InChild reports when the child had not ended after its time (it is killed then), ended
// by a signal, or when the body threw (the exception must not reach the test framework's own
// handler in the child, which would go on to run the rest of the tests there).
constexpr int kChildHung = -1;
constexpr int kChildKilled = -2;
constexpr int kChildThrew = -3;

// The body's return value (0..253) as the child's exit code. A child still running after
// `seconds` is killed: that bound only keeps a fault from hanging the test run, it is not a
// measurement.
template <typename F> int InChild(F body, int seconds = 20) {
    constexpr int kThrewCode = 254;
    const pid_t pid = fork();
    if (pid < 0) return kChildKilled;
    if (pid == 0) {
        int code = kThrewCode;
        try {
            code = body();
        } catch (...) {
        }
        _exit(code);
    }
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
    if (!WIFEXITED(status)) return kChildKilled;
    return WEXITSTATUS(status) == kThrewCode ? kChildThrew : WEXITSTATUS(status);
}

// For the calling (child) process: files may not grow beyond `bytes`, and a write past that fails
// with EFBIG instead of raising SIGXFSZ, which would kill the process.
inline bool LimitFileSize(uint64_t bytes) {
    signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{bytes, bytes};
    return setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

// For the calling (child) process: at most `bytes` of address space, as on a machine short of
// memory, so that code which reads or allocates without end fails at once instead of filling
// the machine. Under AddressSanitizer, which reserves far more address space than it uses, the
// child goes without a limit (and false says so).
inline bool LimitAddressSpace(uint64_t bytes) {
#if defined(__SANITIZE_ADDRESS__)
#define DM_CHILD_UNDER_ASAN
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define DM_CHILD_UNDER_ASAN
#endif
#endif
#ifdef DM_CHILD_UNDER_ASAN
    (void)bytes;
    return false;
#else
    const rlimit limit{bytes, bytes};
    return setrlimit(RLIMIT_AS, &limit) == 0;
#endif
}

} // namespace testing_support
