#include "consoletext.h"

#include <cstdio>

#include "platform/cp437.h"
#include "platform/utf8.h"

namespace hosttool {

namespace {

constexpr unsigned char kForeground = 0xF9, kBackground = 0xFE;

std::string Utf8Fault(pc::Utf8Fault fault, unsigned char byte) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "0x%02X", byte);
    switch (fault) {
    case pc::Utf8Fault::BadLead:
        return std::string("malformed UTF-8 (byte ") + hex + ")";
    case pc::Utf8Fault::CutShort:
        return "malformed UTF-8 (sequence cut short)";
    case pc::Utf8Fault::BadContinuation:
        return "malformed UTF-8 (bad continuation byte)";
    default:
        return "malformed UTF-8 (invalid code point)";
    }
}

} // namespace

std::string CodePointName(char32_t cp) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(cp));
    std::string shown;
    if (cp >= 0x21 && cp != 0x7F) {
        pc::AppendUtf8(shown, cp);
        return "'" + shown + "' (" + buf + ")";
    }
    return buf;
}

int ConsoleCells(std::string_view line) {
    int cells = 0;
    for (size_t i = 0; i < line.size(); ++i) {
        const auto b = static_cast<unsigned char>(line[i]);
        if (b == kForeground || b == kBackground) {
            if (i + 1 < line.size() && static_cast<unsigned char>(line[i + 1]) == b) ++cells;
            ++i;
        } else {
            ++cells;
        }
    }
    return cells;
}

bool EncodeConsoleLine(std::string_view utf8, std::string& bytes, MarkupFault& fault) {
    std::u32string cps;
    for (size_t i = 0; i < utf8.size();) {
        const pc::Utf8Char c = pc::DecodeUtf8At(utf8, i);
        if (c.fault != pc::Utf8Fault::None) {
            fault = {static_cast<int>(cps.size()) + 1,
                     Utf8Fault(c.fault, static_cast<unsigned char>(utf8[i]))};
            return false;
        }
        cps.push_back(c.cp);
        i += c.length;
    }
    bytes.clear();
    int cells = 0;
    int tooLongAt = 0, tooWideAt = 0; // the columns where the bytes pass 255 and the cells 80
    for (size_t i = 0; i < cps.size(); ++i) {
        const char32_t cp = cps[i];
        const int column = static_cast<int>(i) + 1;
        if (cp == '{') {
            if (i + 1 < cps.size() && cps[i + 1] == '{') {
                bytes += '{';
                ++i;
                continue;
            }
            const size_t close = cps.find(U'}', i + 1);
            if (close == std::u32string::npos) {
                fault = {column, "'{' without its '}' (write {{ for a literal '{')"};
                return false;
            }
            const std::u32string code = cps.substr(i + 1, close - i - 1);
            if (code.size() == 1 &&
                ((code[0] >= '0' && code[0] <= '9') || (code[0] >= 'A' && code[0] <= 'F'))) {
                bytes += static_cast<char>(kForeground);
                bytes += static_cast<char>(code[0]);
            } else if (code.size() == 2 && code[0] == 'b' && code[1] >= '0' && code[1] <= '7') {
                bytes += static_cast<char>(kBackground);
                bytes += static_cast<char>(code[1]);
            } else {
                std::string shown;
                for (char32_t k : code)
                    pc::AppendUtf8(shown, k);
                fault = {column,
                         "unknown colour code {" + shown +
                             "}: foreground is {0}..{9} or {A}..{F} (capitals), background {b0}..{b7}"};
                return false;
            }
            i = close;
            if (!tooLongAt && bytes.size() > kMaxConsoleLine) tooLongAt = column;
            continue;
        }
        const int b = pc::UnicodeToCp437(cp);
        if (b < 0 || b == 0x00) {
            fault = {column, CodePointName(cp) + " has no code page 437 form"};
            return false;
        }
        bytes += static_cast<char>(b);
        if (b == kForeground || b == kBackground) bytes += static_cast<char>(b); // the literal character
        if (++cells > kConsoleColumns && !tooWideAt) tooWideAt = column;
        if (!tooLongAt && bytes.size() > kMaxConsoleLine) tooLongAt = column;
    }
    if (bytes.size() > kMaxConsoleLine) {
        fault = {tooLongAt,
                 "a console line holds at most 255 bytes, this one " + std::to_string(bytes.size())};
        return false;
    }
    if (cells > kConsoleColumns) {
        fault = {tooWideAt, "the line takes " + std::to_string(cells) + " columns; the screen has 80"};
        return false;
    }
    return true;
}

} // namespace hosttool
