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

} // namespace
