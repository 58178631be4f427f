// The shared UTF-8 decoder: each sequence form, and each way a sequence can be wrong.
#include "platform/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using pc::Utf8Fault;

TEST(Utf8, EachSequenceDecodesOrNamesItsFault) {
    struct Case {
        const char* what;
        std::string text; // decoded from its first byte
        Utf8Fault fault;
        char32_t cp; // without a fault
        size_t length;
    };
    const Case cases[] = {
        {"NUL", std::string(1, '\0'), Utf8Fault::None, 0, 1},
        {"ASCII", "A", Utf8Fault::None, U'A', 1},
        {"last one-byte", "\x7F", Utf8Fault::None, 0x7F, 1},
        {"first two-byte", "\xC2\x80", Utf8Fault::None, 0x80, 2},
        {"two-byte", "\xC3\xBC", Utf8Fault::None, U'ü', 2},
        {"last two-byte", "\xDF\xBF", Utf8Fault::None, 0x7FF, 2},
        {"first three-byte", "\xE0\xA0\x80", Utf8Fault::None, 0x800, 3},
        {"three-byte", "\xE2\x95\x90", Utf8Fault::None, U'═', 3},
        {"just below the surrogates", "\xED\x9F\xBF", Utf8Fault::None, 0xD7FF, 3},
        {"just above the surrogates", "\xEE\x80\x80", Utf8Fault::None, 0xE000, 3},
        {"last three-byte", "\xEF\xBF\xBF", Utf8Fault::None, 0xFFFF, 3},
        {"first four-byte", "\xF0\x90\x80\x80", Utf8Fault::None, 0x10000, 4},
        {"last code point", "\xF4\x8F\xBF\xBF", Utf8Fault::None, 0x10FFFF, 4},
        {"only the first character", "ab", Utf8Fault::None, U'a', 1},
        {"lone continuation", "\x80", Utf8Fault::BadLead, 0, 1},
        {"F8 lead", "\xF8\x88\x80\x80\x80", Utf8Fault::BadLead, 0, 1},
        {"FF", "\xFF", Utf8Fault::BadLead, 0, 1},
        {"overlong two-byte NUL", "\xC0\x80", Utf8Fault::InvalidCodePoint, 0, 1},
        {"overlong two-byte 7F", "\xC1\xBF", Utf8Fault::InvalidCodePoint, 0, 1},
        {"overlong three-byte", "\xE0\x9F\xBF", Utf8Fault::InvalidCodePoint, 0, 1},
        {"overlong four-byte", "\xF0\x8F\xBF\xBF", Utf8Fault::InvalidCodePoint, 0, 1},
        {"first surrogate", "\xED\xA0\x80", Utf8Fault::InvalidCodePoint, 0, 1},
        {"last surrogate", "\xED\xBF\xBF", Utf8Fault::InvalidCodePoint, 0, 1},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", Utf8Fault::InvalidCodePoint, 0, 1},
        {"F5 lead", "\xF5\x80\x80\x80", Utf8Fault::InvalidCodePoint, 0, 1},
        {"two-byte cut", "\xC3", Utf8Fault::CutShort, 0, 1},
        {"three-byte cut after two", "\xE2\x95", Utf8Fault::CutShort, 0, 1},
        {"four-byte cut after three", "\xF0\x9F\x98", Utf8Fault::CutShort, 0, 1},
        {"ASCII after a lead", "\xC3(", Utf8Fault::BadContinuation, 0, 1},
        {"new lead inside", "\xE2\xC3\xBC", Utf8Fault::BadContinuation, 0, 1},
        {"bad last byte, text ends there", "\xF0\x9F\x98(", Utf8Fault::BadContinuation, 0, 1},
        {"bad byte before the text ends", "\xE2(", Utf8Fault::BadContinuation, 0, 1},
    };
    for (const Case& c : cases) {
        const pc::Utf8Char got = pc::DecodeUtf8At(c.text, 0);
        EXPECT_EQ(got.fault, c.fault) << c.what;
        EXPECT_EQ(got.length, c.length) << c.what;
        if (c.fault == Utf8Fault::None) {
            EXPECT_EQ(static_cast<uint32_t>(got.cp), static_cast<uint32_t>(c.cp)) << c.what;
        }

        // The advancing form agrees, and leaves cp alone on a fault.
        size_t pos = 0;
        char32_t cp = U'?';
        EXPECT_EQ(pc::DecodeUtf8(c.text, pos, cp), c.fault == Utf8Fault::None) << c.what;
        EXPECT_EQ(pos, c.length) << c.what;
        EXPECT_EQ(static_cast<uint32_t>(cp), static_cast<uint32_t>(c.fault == Utf8Fault::None ? c.cp : U'?'))
            << c.what;
    }
}

// Decoding from the middle of a text, a character at a time, as the callers loop.
TEST(Utf8, ALoopWalksMixedTextAndResumesAfterAFault) {
    const std::string text = "a\xC3\xBC\xFF\xE2\x95\x90\xF0\x9F\x98";
    std::u32string got;
    int faults = 0;
    for (size_t pos = 0; pos < text.size();) {
        char32_t cp = 0;
        if (pc::DecodeUtf8(text, pos, cp))
            got += cp;
        else
            ++faults;
    }
    EXPECT_EQ(got, U"aü═");
    // The bad byte, then the cut four-byte sequence one byte at a time: F0 is cut short, 9F and
    // 98 are stray continuations.
    EXPECT_EQ(faults, 4);
    static_assert(pc::DecodeUtf8At("\xE2\x95\x90", 0).cp == U'═', "usable at compile time");
}

} // namespace
