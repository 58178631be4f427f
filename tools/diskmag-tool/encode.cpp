#include "encode.h"
#include "hosttext.h"
#include "platform/cp437.h"
#include "platform/utf8.h"
#include <cstdio>
#include <vector>

namespace tool {
namespace {

// Decodes the code point at text[i]; sets length to the bytes it used. Returns -1 for an
// invalid sequence (then length is 1).
long DecodeUtf8(std::string_view text, size_t i, size_t& length) {
    const pc::Utf8Char c = pc::DecodeUtf8At(text, i);
    length = c.length;
    return c.fault == pc::Utf8Fault::None ? static_cast<long>(c.cp) : -1;
}

} // namespace

std::string DescribeCharacter(char32_t cp) {
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(cp));
    std::string out = code;
    if (cp >= 0x20 && cp != 0x7F && !(cp >= 0x80 && cp < 0xA0)) {
        out += " '";
        pc::AppendUtf8(out, cp);
        out += "'";
    }
    return out;
}

int CountCharacters(std::string_view utf8) {
    int count = 0;
    for (size_t i = 0; i < utf8.size();) {
        size_t length;
        DecodeUtf8(utf8, i, length);
        i += length;
        ++count;
    }
    return count;
}

Encoded EncodeLine(std::string_view text, Markup markup, const Where& at, Diagnostics& diags,
                   int columnBase) {
    Encoded out;
    // Decode first, so that the markup parser can look ahead by characters.
    struct Char {
        long cp;
        int column;
    };
    std::vector<Char> chars;
    int column = columnBase;
    for (size_t i = 0; i < text.size();) {
        size_t length;
        const long cp = DecodeUtf8(text, i, length);
        chars.push_back({cp, column});
        i += length;
        ++column;
    }
    const auto fail = [&](int col, std::string message) {
        diags.Error({at.file, at.line, col}, std::move(message));
        out.ok = false;
    };
    // The code page 437 byte of one character, or -1 after reporting why there is none.
    const auto toByte = [&](const Char& c) -> int {
        if (c.cp < 0) {
            fail(c.column, "invalid UTF-8 byte sequence (the sources must be UTF-8)");
            return -1;
        }
        const char32_t cp = static_cast<char32_t>(c.cp);
        if (cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp < 0xA0)) {
            fail(c.column, "control character " + DescribeCharacter(cp) + " is not allowed" +
                               (cp == 9 ? " (write spaces instead of a tab)" : ""));
            return -1;
        }
        const int b = pc::UnicodeToCp437(cp);
        if (b < 0) {
            fail(c.column, "character " + DescribeCharacter(cp) + " has no code page 437 form");
            return -1;
        }
        if (b == kColourCode) {
            fail(c.column, "character " + DescribeCharacter(cp) +
                               " is byte 0xFA in code page 437, the colour code; use '∙' (U+2219) "
                               "for a centred dot or {cN} for a colour");
            return -1;
        }
        if (b == kFontCode) {
            fail(c.column, "character " + DescribeCharacter(cp) +
                               " is byte 0xFB in code page 437, the font code; write {fN} for a font");
            return -1;
        }
        if (b < 0x20) {
            fail(c.column, "character " + DescribeCharacter(cp) + " is the control byte " +
                               std::to_string(b) + " in code page 437 and cannot be shown as text");
            return -1;
        }
        return b;
    };

    for (size_t k = 0; k < chars.size(); ++k) {
        const Char& c = chars[k];
        if (markup == Markup::Codes && c.cp == '{') {
            if (k + 1 < chars.size() && chars[k + 1].cp == '{') {
                out.bytes += '{';
                out.columns.push_back(c.column);
                ++out.visible;
                ++k;
                continue;
            }
            const bool isCode = k + 3 < chars.size() && (chars[k + 1].cp == 'c' || chars[k + 1].cp == 'f') &&
                                chars[k + 3].cp == '}';
            if (!isCode) {
                fail(c.column,
                     "malformed markup: '{' must begin {cN} (colour), {fN} (font) or {{ (a literal '{')");
                continue;
            }
            const int arg = toByte(chars[k + 2]);
            if (arg >= 0) {
                out.bytes += static_cast<char>(chars[k + 1].cp == 'c' ? kColourCode : kFontCode);
                out.bytes += static_cast<char>(arg);
                out.columns.push_back(c.column);
                out.columns.push_back(chars[k + 2].column);
            }
            k += 3;
            continue;
        }
        const int b = toByte(c);
        if (b >= 0) {
            out.bytes += static_cast<char>(b);
            out.columns.push_back(c.column);
            ++out.visible;
        }
    }
    out.end = column;
    return out;
}

int Encoded::ColumnOfByte(size_t index) const {
    return index < columns.size() ? columns[index] : end;
}

int Encoded::ColumnOfVisible(int index) const {
    int seen = 0;
    for (size_t i = 0; i < bytes.size(); ++i) {
        const unsigned char b = static_cast<unsigned char>(bytes[i]);
        if (b == kColourCode || b == kFontCode) {
            ++i;
            continue;
        }
        if (seen++ == index) return columns[i];
    }
    return end;
}

} // namespace tool
