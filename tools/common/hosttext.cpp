#include "hosttext.h"

#include <cstdio>

namespace hosttool {

Utf8Char DecodeUtf8At(std::string_view text, size_t i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char b0 = byte(i);
    Utf8Char c;
    if (b0 < 0x80) {
        c.cp = b0;
        return c;
    }
    int extra;
    char32_t cp;
    if ((b0 & 0xE0) == 0xC0) { extra = 1; cp = b0 & 0x1F; }
    else if ((b0 & 0xF0) == 0xE0) { extra = 2; cp = b0 & 0x0F; }
    else if ((b0 & 0xF8) == 0xF0) { extra = 3; cp = b0 & 0x07; }
    else {
        c.fault = Utf8Fault::BadLead;
        return c;
    }
    if (i + extra >= text.size()) {
        c.fault = Utf8Fault::CutShort;
        return c;
    }
    for (int k = 1; k <= extra; ++k) {
        const unsigned char b = byte(i + k);
        if ((b & 0xC0) != 0x80) {
            c.fault = Utf8Fault::BadContinuation;
            return c;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    static const char32_t kMinimum[4] = {0, 0x80, 0x800, 0x10000};
    if (cp < kMinimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        c.fault = Utf8Fault::InvalidCodePoint;
        return c;
    }
    c.cp = cp;
    c.length = static_cast<size_t>(extra) + 1;
    return c;
}

std::string CppStringLiteral(std::string_view bytes) {
    std::string out = "\"";
    for (const char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        if (b >= 0x20 && b < 0x7F && b != '"' && b != '\\' && b != '?') {
            out += ch;
        } else {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\%03o", b);
            out += buf;
        }
    }
    return out + "\"";
}

} // namespace hosttool
