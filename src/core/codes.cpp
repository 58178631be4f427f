#include "core/codes.h"

std::string WithCode(uint8_t code, char argument, std::string_view text) {
    std::string s;
    s.reserve(text.size() + 2);
    s += static_cast<char>(code);
    s += argument;
    s += text;
    return s;
}

std::string WithoutCodes(std::string_view line) {
    std::string out;
    for (size_t i = 0; i < line.size(); ++i) {
        const auto c = static_cast<uint8_t>(line[i]);
        // A code byte last in a cut review line goes alone: quirk(review-cut-splits-code).
        if (c == kColourCode || c == kFontCode)
            ++i; // the code's argument goes with it
        else
            out += line[i];
    }
    return out;
}
