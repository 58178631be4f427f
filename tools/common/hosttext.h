// Text helpers of the host tools: C++ string literals. (UTF-8 is decoded by platform/utf8.h,
// which the program uses too.)
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace hosttool {

// A C++ string literal for arbitrary bytes: printable ASCII as itself, the rest as three-digit
// octal escapes (which cannot run on into a following digit).
std::string CppStringLiteral(std::string_view bytes);

} // namespace hosttool
