// The host keyboard as the PC keyboard sees it: what each key the window or the page reports
// puts in the BIOS buffer, which presses end their text event, and the user break.
#include "platform/keys.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/machine.h"

namespace {

using pc::HostKey;
using pc::KeyModifiers;

std::vector<uint8_t> Buffer() {
    const auto& keys = pc::TheMachine().keys;
    return {keys.begin(), keys.end()};
}

TEST(HostKeys, EachPressGivesTheBytesAPcKeyboardWould) {
    const KeyModifiers none, shift{true, false, false}, ctrl{false, true, false}, alt{false, false, true};
    struct Case {
        const char* what;
        HostKey key;
        char letter;
        KeyModifiers mods;
        bool took;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {"Up", HostKey::Up, 0, none, true, {0, 72}},
        {"PgDn", HostKey::PageDown, 0, none, true, {0, 81}},
        {"Del", HostKey::Delete, 0, none, true, {0, 83}},
        {"F1", HostKey::F1, 0, none, true, {0, 59}},
        {"F10", HostKey::F10, 0, none, true, {0, 68}},
        {"F11", HostKey::F11, 0, none, true, {0, 133}},
        {"Enter", HostKey::Enter, 0, none, true, {13}},
        {"Esc", HostKey::Escape, 0, none, true, {27}},
        {"Backspace", HostKey::Backspace, 0, none, true, {8}},
        {"Tab", HostKey::Tab, 0, none, true, {9}},
        {"Shift+Tab", HostKey::Tab, 0, shift, true, {0, 15}},
        {"Alt+E", HostKey::Letter, 'e', alt, true, {0, 18}},
        {"Alt+Q", HostKey::Letter, 'q', alt, true, {0, 16}},
        {"Alt+Z", HostKey::Letter, 'z', alt, true, {0, 44}},
        {"Ctrl+A", HostKey::Letter, 'a', ctrl, true, {1}},
        {"Ctrl+Z", HostKey::Letter, 'z', ctrl, true, {26}},
        {"a plain letter arrives as text", HostKey::Letter, 'e', none, false, {}},
        {"a shifted letter arrives as text", HostKey::Letter, 'e', shift, false, {}},
        {"a key of no meaning here", HostKey::Other, 0, alt, false, {}},
        {"Pause without Ctrl", HostKey::Pause, 0, none, false, {}},
    };
    for (const Case& c : cases) {
        pc::ResetMachine();
        EXPECT_EQ(pc::PressHostKey(c.key, c.letter, c.mods), c.took) << c.what;
        EXPECT_EQ(Buffer(), c.bytes) << c.what;
        EXPECT_FALSE(pc::TheMachine().breakPending) << c.what;
    }
}

TEST(HostKeys, CtrlWithBreakPauseOrCIsTheUserBreak) {
    const KeyModifiers ctrl{false, true, false};
    for (const auto& [key, letter] : {std::pair{HostKey::Pause, '\0'}, std::pair{HostKey::Cancel, '\0'},
                                      std::pair{HostKey::Letter, 'c'}}) {
        pc::ResetMachine();
        EXPECT_TRUE(pc::PressHostKey(key, letter, ctrl));
        EXPECT_TRUE(pc::TheMachine().breakPending);
        EXPECT_TRUE(Buffer().empty()) << "a break puts nothing in the buffer";
    }
}

TEST(HostKeys, TextArrivesInCodePage437AndDropsWhatItCannotShow) {
    struct Case {
        const char* what;
        const char* utf8;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {"letters and a space", "Ab c", {'A', 'b', ' ', 'c'}},
        {"accented letters", "\xC3\xA9\xC3\xBC", {0x82, 0x81}},
        {"a box-drawing character", "\xE2\x95\x90", {0xCD}},
        {"no code page 437 byte", "\xE2\x82\xAC", {}},
        {"a control character", "\x07", {}},
        {"malformed UTF-8 between letters", "x\xC3y", {'x', 'y'}},
    };
    for (const Case& c : cases) {
        pc::ResetMachine();
        pc::TypeHostText(c.utf8);
        EXPECT_EQ(Buffer(), c.bytes) << c.what;
    }
}

TEST(PageKeys, ThePageTakesTheMagazinesKeysAndLeavesTheBrowserItsOwn) {
    using pc::PageKey;
    using pc::PageKeyEvent;
    PageKeyEvent shift{}, ctrl{}, alt{}, meta{}, ctrlShift{}, altGr{}, locked{};
    shift.shift = ctrlShift.shift = true;
    ctrl.ctrl = ctrlShift.ctrl = locked.ctrl = true;
    alt.alt = true;
    meta.meta = true;
    altGr.ctrl = altGr.alt = altGr.altGraph = true; // as some systems report AltGr
    locked.keyboardLocked = true;
    struct Case {
        const char* what;
        const char* key;
        const char* code;
        PageKeyEvent mods;
        PageKey expected;
    };
    const Case cases[] = {
        {"a letter", "e", "KeyE", {}, PageKey::Magazine},
        {"a shifted letter", "E", "KeyE", shift, PageKey::Magazine},
        {"a space", " ", "Space", {}, PageKey::Magazine},
        {"an accented letter", "\xC3\xA9", "Digit2", {}, PageKey::Magazine},
        {"a character AltGr gives", "@", "KeyQ", altGr, PageKey::Magazine},
        {"Enter", "Enter", "Enter", {}, PageKey::Magazine},
        {"Esc", "Escape", "Escape", {}, PageKey::Magazine},
        {"Tab", "Tab", "Tab", {}, PageKey::Magazine},
        {"Shift+Tab", "Tab", "Tab", shift, PageKey::Magazine},
        {"Backspace", "Backspace", "Backspace", {}, PageKey::Magazine},
        {"Down", "ArrowDown", "ArrowDown", {}, PageKey::Magazine},
        {"Left", "ArrowLeft", "ArrowLeft", {}, PageKey::Magazine},
        {"PgUp", "PageUp", "PageUp", {}, PageKey::Magazine},
        {"End", "End", "End", {}, PageKey::Magazine},
        {"Ins", "Insert", "Insert", {}, PageKey::Magazine},
        {"Del", "Delete", "Delete", {}, PageKey::Magazine},
        {"Alt+Q", "q", "KeyQ", alt, PageKey::Magazine},
        {"Alt+E on a layout that gives another character", "\xE2\x82\xAC", "KeyE", alt, PageKey::Magazine},
        {"Alt+Enter", "Enter", "Enter", alt, PageKey::Magazine},
        {"Ctrl+Break", "Cancel", "Pause", ctrl, PageKey::Magazine},
        {"Ctrl+Pause", "Pause", "Pause", ctrl, PageKey::Magazine},
        {"Ctrl+C while full screen holds the keyboard", "c", "KeyC", locked, PageKey::Magazine},
        {"F12", "F12", "F12", {}, PageKey::Screenshot},
        {"F5", "F5", "F5", {}, PageKey::Browser},
        {"F1", "F1", "F1", {}, PageKey::Browser},
        {"F3", "F3", "F3", {}, PageKey::Browser},
        {"F11", "F11", "F11", {}, PageKey::Browser},
        {"Ctrl+R", "r", "KeyR", ctrl, PageKey::Browser},
        {"Ctrl+L", "l", "KeyL", ctrl, PageKey::Browser},
        {"Ctrl+F", "f", "KeyF", ctrl, PageKey::Browser},
        {"Ctrl+P", "p", "KeyP", ctrl, PageKey::Browser},
        {"Ctrl+S", "s", "KeyS", ctrl, PageKey::Browser},
        {"Ctrl+C, a reader's copy", "c", "KeyC", ctrl, PageKey::Browser},
        {"Ctrl+Shift+I is not Tab", "I", "KeyI", ctrlShift, PageKey::Browser},
        {"Ctrl+Enter", "Enter", "Enter", ctrl, PageKey::Browser},
        {"Alt+Left", "ArrowLeft", "ArrowLeft", alt, PageKey::Browser},
        {"Alt+F", "f", "KeyF", alt, PageKey::Browser},
        {"Meta+Q", "q", "KeyQ", meta, PageKey::Browser},
        {"Shift alone", "Shift", "ShiftLeft", shift, PageKey::Browser},
        {"a dead key", "Dead", "BracketLeft", {}, PageKey::Browser},
        {"Pause without Ctrl", "Pause", "Pause", {}, PageKey::Browser},
    };
    for (const Case& c : cases) {
        PageKeyEvent e = c.mods;
        e.key = c.key;
        e.code = c.code;
        EXPECT_EQ(pc::ClassifyPageKey(e), c.expected) << c.what;
    }
}

} // namespace
