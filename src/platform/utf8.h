// UTF-8 decoding for the host side: the window's text input, the headless script and the
// editor's tools all read UTF-8 and hand the program code page 437. Header-only and without
// dependencies so the tools can use it without linking the platform layer.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace pc {

enum class Utf8Fault : uint8_t {
    None,
    BadLead,          // a byte that begins no sequence (10xxxxxx, or F8..FF)
    CutShort,         // the text ends inside a sequence
    BadContinuation,  // a byte inside a sequence is not 10xxxxxx
    InvalidCodePoint, // an overlong form, a surrogate or beyond U+10FFFF
};

struct Utf8Char {
    char32_t cp = 0;   // meaningful only without a fault
    size_t length = 1; // bytes used; 1 on a fault, so decoding can go on at the next byte
    Utf8Fault fault = Utf8Fault::None;
};

// Decodes the character that starts at text[i] (i < text.size()).
constexpr Utf8Char DecodeUtf8At(std::string_view text, size_t i) {
    const auto b0 = static_cast<unsigned char>(text[i]);
    Utf8Char c;
    if (b0 < 0x80) {
        c.cp = b0;
        return c;
    }
    size_t extra = 0;
    char32_t cp = 0;
    if ((b0 & 0xE0) == 0xC0) {
        extra = 1;
        cp = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2;
        cp = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3;
        cp = b0 & 0x07;
    } else {
        c.fault = Utf8Fault::BadLead;
        return c;
    }
    // A wrong byte inside the sequence counts before the end of the text: "\xC3(" is a bad
    // continuation even as the last two bytes.
    for (size_t k = 1; k <= extra; ++k) {
        if (i + k >= text.size()) {
            c.fault = Utf8Fault::CutShort;
            return c;
        }
        const auto b = static_cast<unsigned char>(text[i + k]);
        if ((b & 0xC0) != 0x80) {
            c.fault = Utf8Fault::BadContinuation;
            return c;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    constexpr char32_t kShortest[4] = {0, 0x80, 0x800, 0x10000}; // below: an overlong form
    if (cp < kShortest[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        c.fault = Utf8Fault::InvalidCodePoint;
        return c;
    }
    c.cp = cp;
    c.length = extra + 1;
    return c;
}

// Decodes the character at text[pos] into cp and moves pos past it; false on a fault (pos
// then moves one byte on, cp is unchanged). pos must be below text.size().
constexpr bool DecodeUtf8(std::string_view text, size_t& pos, char32_t& cp) {
    const Utf8Char c = DecodeUtf8At(text, pos);
    pos += c.length;
    if (c.fault != Utf8Fault::None) return false;
    cp = c.cp;
    return true;
}

} // namespace pc
