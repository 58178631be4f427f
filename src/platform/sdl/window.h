// The SDL window backend's start and end, for the diskmag executable's main. This header
// does not expose SDL.
#pragma once
#include <string>

namespace pc::sdl {

struct Options {
    std::string title;         // the window's title (the issue's, "TITLE - diskmag")
    bool integerScale = false; // whole pixel multiples only
    // The window's icon: iconSize x iconSize pixels of red, green, blue and alpha (none: null).
    const unsigned char* iconRgba = nullptr;
    int iconSize = 0;
};

// The smallest window: the frame at 4:3 with its menus still legible.
constexpr int kMinimumWidth = 640;
constexpr int kMinimumHeight = 480;

// From here on SIGINT is a break, SIGTERM and SIGHUP a close request, and SIGPIPE is ignored
// (main calls it first, before anything is written; Open calls it too).
void HandleSignals();

// Opens the window (and the audio output when there is one) and resets the machine. False
// with a reason when no display can be had.
bool Open(const Options& options, std::string& error);
// Keeps showing the screen the program left (its final text screen) until a key, the close
// button, or SIGTERM, SIGHUP or SIGINT: for a run with no terminal to print that screen on.
void HoldFinalScreen();
// Closes the window; when the program left the screen in text mode, prints the text screen
// to standard output.
void Close();

} // namespace pc::sdl
