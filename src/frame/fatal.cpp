#include "frame/fatal.h"
#include "platform/console.h"
#include "platform/player.h"
#include "screen/video.h"

namespace {

struct ErrorText {
    int16_t code;
    std::string_view text;
};

constexpr ErrorText kErrorTexts[] = {
    {1, "Invalid DOS function code"},
    {2, "File not found"},
    {3, "Path not found"},
    {4, "Too many open files"},
    {5, "File access denied"},
    {6, "Invalid file handle"},
    {8, "Not enough memory"},
    {12, "Invalid file access code"},
    {15, "Invalid drive number"},
    {16, "Cannot remove current directory"},
    {17, "Cannot rename across drives"},
    {100, "Disk read error"},
    {101, "Disk write error"},
    {102, "File not assigned"},
    {103, "File not open"},
    {104, "File not open for input"},
    {105, "File not open for output"},
    {106, "Invalid numeric format"},
    {150, "Disk is write-protected"},
    {151, "Unknown update"},
    {152, "Drive not ready"},
    {153, "Unknown command"},
    {154, "CRC error in data"},
    {155, "Bad Drive request structure length"},
    {156, "Disk seek error"},
    {157, "Unknown media type"},
    {158, "Sector not found"},
    {159, "Printer out of Paper"},
    {160, "Device write fault"},
    {161, "Device read fault"},
    {162, "Hardware failure"},
    {200, "Division by zero"},
    {201, "Range check error"},
    {202, "Stack overflow error"},
    {203, "Heap overflow error"},
    {204, "Invalid pointer operation"},
    {205, "Floating point overflow"},
    {206, "Floating point underflow"},
    {207, "Invalid floating point operation"},
    {208, "Overlay manager not installed"},
    {209, "Overlay file read error"},
};

} // namespace

std::string_view ErrorDescription(int16_t code) {
    for (const ErrorText& e : kErrorTexts)
        if (e.code == code) return e.text;
    return "Unknown Error code";
}

std::vector<std::string> FatalReportLines(int16_t code, pc::ErrorLocation where) {
    // "occured" is how the magazine has always spelt it (quirk(occured-spelling)), and the second
    // line ends with a blank (quirk(report-line-trailing-blank)).
    return {
        "Our apologies, an error has occured.  Please contact a VOK member with the",
        "following information: ",
        "",
        "  Runtime Error : " + std::to_string(code) + " [" + std::string(ErrorDescription(code)) + "] at " +
            std::to_string(where.segment) + ":" + std::to_string(where.offset),
        "",
        "Please also include a brief description of what the magazine was doing when",
        "the error occured.",
        "",
    };
}

void FatalErrorReport() {
    // A failure inside the report must not run it again.
    pc::SetExitHook(nullptr);
    SetVideoMode(kModeText);
    for (const std::string& line : FatalReportLines(pc::ExitCode(), pc::ErrorAddr())) {
        for (char c : line)
            PC_CHECK(pc::ConsoleWrite(static_cast<uint8_t>(c)));
        PC_CHECK(pc::ConsoleLineEnd());
    }
    // Whatever musicOn says; nothing happens when no module plays.
    pc::StopModule();
    pc::Halt(0);
}
