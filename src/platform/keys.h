// The host keyboard as the PC keyboard sees it: one table for the window and the page. Each
// backend names the key its host reported; this turns it into the bytes the BIOS buffer holds
// (an ordinary key, or 0 and a scan code), or into a user break.
#pragma once
#include <cstdint>
#include <string_view>

namespace pc {

enum class HostKey : uint8_t {
    Other, // a key with no meaning of its own here (its text may still arrive)
    Up,
    Down,
    Left,
    Right,
    PageUp,
    PageDown,
    Home,
    End,
    Insert,
    Delete,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    Enter,
    Escape,
    Backspace,
    Tab,
    Pause,
    Cancel, // with Ctrl: the user break
    Letter, // a to z, given as the lower-case letter
};

struct KeyModifiers {
    bool shift = false, ctrl = false, alt = false;
};

// Delivers a key press. Returns true when the key went in by itself (as a key, an Alt or Ctrl
// combination or a break): a text event the host sends for the same press must then be dropped.
// Printable keys without Ctrl or Alt return false and arrive as text.
bool PressHostKey(HostKey key, char letter, KeyModifiers mods);

// The page shares the keyboard with its browser, whose shortcuts (reload, find, print, its own
// tools) must keep working: it takes only the keys the magazine reads, and leaves every other
// key and combination to the browser. A key as the DOM reports it: its `key` and `code` names.
struct PageKeyEvent {
    std::string_view key, code;
    bool shift = false, ctrl = false, alt = false, meta = false;
    bool altGraph = false;       // AltGr held: Ctrl and Alt only chose the character
    bool keyboardLocked = false; // full screen with the keyboard locked to the page
};
enum class PageKey : uint8_t {
    Browser,    // the browser's: the page lets it pass
    Magazine,   // the magazine's (PressHostKey, or text when it is a character)
    Screenshot, // F12: the page offers a picture of the screen
};
PageKey ClassifyPageKey(const PageKeyEvent& e);

// Typed text: each character as its code page 437 byte; malformed UTF-8 and control
// characters give no key.
void TypeHostText(std::string_view utf8);

} // namespace pc
