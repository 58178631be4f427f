// Text helpers of the host tools: UTF-8 decoding and C++ string literals.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace hosttool {

enum class Utf8Fault {
    None,
    BadLead,           // a byte that begins no sequence
    CutShort,          // the text ends inside a sequence
    BadContinuation,   // a byte inside a sequence is not 10xxxxxx
    InvalidCodePoint,  // an overlong form, a surrogate or beyond U+10FFFF
};

struct Utf8Char {
    char32_t cp = 0;        // meaningful only without a fault
    size_t length = 1;      // bytes used; 1 on a fault
    Utf8Fault fault = Utf8Fault::None;
};

// Decodes the character that starts at text[i] (i < text.size()).
Utf8Char DecodeUtf8At(std::string_view text, size_t i);

// A C++ string literal for arbitrary bytes: printable ASCII as itself, the rest as three-digit
// octal escapes (which cannot run on into a following digit).
std::string CppStringLiteral(std::string_view bytes);

} // namespace hosttool
