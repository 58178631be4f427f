// The program entry: terminations, the exit hook and close requests.
#include "platform/display.h"
#include "platform/halt.h"
#include "platform/input.h"
#include "platform/timing.h"
#include "platform_fixture.h"

namespace {

struct Seen {
    int hookRuns = 0;
    int16_t code = -1;
    pc::ErrorLocation where;
    bool hookStillInstalled = false;
    int onCloseRuns = 0;
    int reached = 0;
} seen;

class Program : public ::testing::Test {
  protected:
    void SetUp() override {
        StartMachine();
        seen = Seen{};
    }
    // Runs body; returns the exit status, standard error in err.
    static int Run(void (*body)(), void (*onClose)(), std::string& err) {
        testing::internal::CaptureStderr();
        const int status = pc::RunProgram(body, onClose);
        err = testing::internal::GetCapturedStderr();
        return status;
    }
};

void NoClose() {}

// The exit hook as the program's report uses it: reads the termination, ends with Halt (0).
void ReportingHook() {
    ++seen.hookRuns;
    seen.code = pc::ExitCode();
    seen.where = pc::ErrorAddr();
    seen.hookStillInstalled = pc::GetExitHook() != nullptr;
    pc::Halt(0);
}

TEST_F(Program, WithoutAHookTheCodeIsTheExitStatus) {
    struct Case {
        const char* what;
        void (*body)();
        int status;
        const char* err;
    };
    const Case cases[] = {
        {"normal end", [] {}, 0, ""},
        {"stop", [] { pc::Halt(3); }, 3, ""},
        {"stop with a negative code", [] { pc::Halt(-1); }, 255, ""},
        {"run-time error",
         [] {
             pc::RunError(203, {0x1A2B, 0x0042});
         },
         203, "Runtime error 203 at 1A2B:0042.\n"},
        {"I/O error",
         [] {
             pc::RunError(2, {7, 300});
         },
         2, "Runtime error 2 at 0007:012C.\n"},
    };
    for (const Case& c : cases) {
        StartMachine();
        std::string err;
        EXPECT_EQ(Run(c.body, NoClose, err), c.status) << c.what;
        EXPECT_EQ(err, c.err) << c.what;
    }
}

TEST_F(Program, TheHookRunsOnceWithTheTerminationAndItsHaltEndsTheRun) {
    std::string err;
    const int status = Run(
        [] {
            pc::SetExitHook(ReportingHook);
            pc::RunError(101, {5, 6});
        },
        NoClose, err);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(err, ""); // the hook ended with a stop: no platform message
    EXPECT_EQ(seen.hookRuns, 1);
    EXPECT_EQ(seen.code, 101);
    EXPECT_EQ(seen.where.segment, 5);
    EXPECT_EQ(seen.where.offset, 6);
    EXPECT_FALSE(seen.hookStillInstalled);
}

TEST_F(Program, AFailureInsideTheHookEndsWithItsOwnCode) {
    std::string err;
    const int status = Run(
        [] {
            pc::SetExitHook([] {
                ++seen.hookRuns;
                pc::RunError(100, {1, 2});
            });
            pc::Halt(255);
        },
        NoClose, err);
    EXPECT_EQ(status, 100);
    EXPECT_EQ(seen.hookRuns, 1);
    EXPECT_EQ(err, "Runtime error 100 at 0001:0002.\n");
}

TEST_F(Program, ARemovedHookDoesNotRun) {
    std::string err;
    const int status = Run(
        [] {
            pc::SetExitHook(ReportingHook);
            pc::SetExitHook(nullptr);
            pc::Halt(4);
        },
        NoClose, err);
    EXPECT_EQ(status, 4);
    EXPECT_EQ(seen.hookRuns, 0);
}

// A close request waits until the program allows it, then the next poll of each kind raises
// it and the orderly shutdown runs.
TEST_F(Program, AnAllowedCloseIsRaisedByEachPoll) {
    struct Case {
        const char* what;
        void (*poll)();
    };
    const Case cases[] = {
        {"KeyPressed", [] { pc::KeyPressed(); }},
        {"ReadKey", [] { pc::ReadKey(); }},
        {"MouseLeftPresses", [] { pc::MouseLeftPresses(); }},
        {"WaitRetrace", [] { pc::WaitRetrace(); }},
        {"Delay", [] { pc::Delay(10); }},
    };
    static void (*poll)() = nullptr;
    for (const Case& c : cases) {
        StartMachine("wait 100000");
        seen = Seen{};
        poll = c.poll;
        std::string err;
        const int status = Run(
            [] {
                pc::PushKey('k');
                pc::RequestClose();
                pc::KeyPressed(); // not yet allowed: stays pending
                ++seen.reached;
                pc::AllowCloseRequest(true);
                poll();
                seen.code = 1; // not reached
            },
            [] { ++seen.onCloseRuns; }, err);
        EXPECT_EQ(status, 0) << c.what;
        EXPECT_EQ(seen.reached, 1) << c.what;
        EXPECT_EQ(seen.code, -1) << c.what;
        EXPECT_EQ(seen.onCloseRuns, 1) << c.what;
    }
}

TEST_F(Program, ClosesDuringTheShutdownAreIgnored) {
    std::string err;
    const int status = Run(
        [] {
            pc::AllowCloseRequest(true);
            pc::RequestClose();
            pc::Delay(1);
        },
        [] {
            ++seen.onCloseRuns;
            pc::AllowCloseRequest(true);
            pc::RequestClose();
            pc::PushKey('k');
            pc::KeyPressed();
            pc::Delay(1);
            pc::WaitRetrace();
        },
        err);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(seen.onCloseRuns, 1);
}

TEST_F(Program, ATerminationDuringTheShutdownRunsTheHook) {
    std::string err;
    const int status = Run(
        [] {
            pc::SetExitHook(ReportingHook);
            pc::AllowCloseRequest(true);
            pc::RequestClose();
            pc::Delay(1);
        },
        [] {
            pc::RunError(2, {9, 9});
        },
        err);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(seen.hookRuns, 1);
    EXPECT_EQ(seen.code, 2);
}

TEST_F(Program, ACloseDuringTheHookIsIgnored) {
    std::string err;
    const int status = Run(
        [] {
            pc::SetExitHook([] {
                ++seen.hookRuns;
                pc::RequestClose();
                pc::AllowCloseRequest(true);
                pc::Delay(1);
                pc::Halt(0);
            });
            pc::Halt(255);
        },
        [] { ++seen.onCloseRuns; }, err);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(seen.hookRuns, 1);
    EXPECT_EQ(seen.onCloseRuns, 0);
}

} // namespace
