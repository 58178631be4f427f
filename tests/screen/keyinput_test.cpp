// Key codes: upper-case characters, scan code + 255 for extended keys.
#include <gtest/gtest.h>

#include "platform/headless/headless.h"
#include "platform/machine.h"
#include "screen/keyinput.h"

namespace {

struct KeyCase {
    bool extended;
    uint8_t byte; // the character or the scan code
    uint16_t code;
};

class KeyCodes : public ::testing::TestWithParam<KeyCase> {
  protected:
    void SetUp() override { pc::headless::StartWith(pc::headless::Options{}, {}); }
};

TEST_P(KeyCodes, FormedAsTheMenusExpect) {
    const KeyCase& c = GetParam();
    if (c.extended)
        pc::PushExtendedKey(c.byte);
    else
        pc::PushKey(c.byte);
    pc::PushKey('!');
    EXPECT_EQ(ReadKeyCode(), c.code);
    EXPECT_EQ(ReadKeyCode(), '!'); // exactly one key consumed
}

INSTANTIATE_TEST_SUITE_P(
    Keys, KeyCodes,
    ::testing::Values(KeyCase{false, 'a', 'A'}, KeyCase{false, 'z', 'Z'}, KeyCase{false, 'M', 'M'},
                      KeyCase{false, '`', '`'}, KeyCase{false, '{', '{'}, KeyCase{false, '5', '5'},
                      KeyCase{false, 0x84, 0x84}, // a code page 437 letter stays as it is
                      KeyCase{false, 9, kKeyTab}, KeyCase{false, 13, kKeyEnter}, KeyCase{false, 27, kKeyEsc},
                      KeyCase{true, 15, kKeyShiftTab}, KeyCase{true, 72, kKeyUp}, KeyCase{true, 80, kKeyDown},
                      KeyCase{true, 73, kKeyPgUp}, KeyCase{true, 81, kKeyPgDn}, KeyCase{true, 59, 314}, // F1
                      KeyCase{true, 255, 510}));

} // namespace
