// Termination: every way the program can end unwinds to the program entry.
#pragma once
#include <cstdint>

namespace pc {

// Where an error arose: a source-file number and a line. 0:0 when nothing does.
struct ErrorLocation {
    uint16_t segment = 0;
    uint16_t offset = 0;
};

// A 16-bit number naming a source file, derived from its base name at compile time.
constexpr uint16_t SourceId(const char* path) {
    const char* base = path;
    for (const char* p = path; *p; ++p)
        if (*p == '/' || *p == '\\') base = p + 1;
    uint32_t h = 2166136261u;
    for (const char* p = base; *p; ++p)
        h = (h ^ static_cast<uint8_t>(*p)) * 16777619u;
    return static_cast<uint16_t>((h >> 16) ^ (h & 0xFFFF));
}

// Run-time error codes the machine raises itself (the file operations report the DOS codes of
// dosfile.h, which end the program with the same number).
enum : int16_t {
    kErrorHeapOverflow = 203,   // no block of the size asked for
    kErrorInvalidPointer = 204, // a block given back that was never taken
    kErrorUserBreak = 255,      // Ctrl+Break or Ctrl+C
};

// Thrown by every termination; caught only by RunProgram.
struct ProgramExit {
    int16_t code;
    ErrorLocation where;
};

// Thrown at the next poll after the window's close button (or SIGTERM) once the
// program has allowed it; RunProgram answers it with the orderly shutdown.
struct CloseRequest {};

[[noreturn]] void Halt(int16_t code);                          // explicit stop, location 0:0
[[noreturn]] void RunError(int16_t code, ErrorLocation where); // run-time or I/O error

// The exit hook runs once on any termination while it is installed.
using ExitHook = void (*)();
void SetExitHook(ExitHook hook);
ExitHook GetExitHook();

// Whether the program's end ran an exit hook (the program's error report): false after an
// orderly end, which removes the hook first.
bool ExitHookRan();

// Exit code and error location of the termination in progress (for the exit hook).
int16_t ExitCode();
ErrorLocation ErrorAddr();

// While off (the default), a close request stays pending; once on, the next poll raises it.
void AllowCloseRequest(bool allow);

// The program entry: runs body; on ProgramExit runs the exit hook (if installed);
// on CloseRequest runs onClose (the orderly shutdown), then ends normally.
// Returns the process exit code.
int RunProgram(void (*body)(), void (*onClose)());

// Ends the program with the error code when err is not 0.
inline void CheckIo(uint16_t err, ErrorLocation where) {
    if (err != 0) RunError(static_cast<int16_t>(err), where);
}

} // namespace pc

#define PC_HERE (::pc::ErrorLocation{::pc::SourceId(__FILE__), static_cast<uint16_t>(__LINE__)})
// Every file operation is followed by an error test: PC_CHECK(pc::FileWrite(...)).
#define PC_CHECK(expr) ::pc::CheckIo((expr), PC_HERE)
