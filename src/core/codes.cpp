#include "core/codes.h"

std::string WithCode(uint8_t code, char argument, std::string_view text) {
    std::string s;
    s.reserve(text.size() + 2);
    s += static_cast<char>(code);
    s += argument;
    s += text;
    return s;
}
