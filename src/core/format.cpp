#include "core/format.h"

#include <cmath>

std::string FormatNumber(int32_t value) {
    return std::to_string(value);
}

std::string FormatThousands(int32_t value) {
    const std::string digits = FormatNumber(value);
    const size_t length = digits.size();
    std::string out;
    out.reserve(15);
    // Position p counts from 1; a comma goes in front of every p >= 2 whose distance from the
    // right end, p included, is a multiple of three, except right after a minus sign.
    // quirk(thousands-minus-sign)
    for (size_t p = 1; p <= length; ++p) {
        if (p >= 2 && (length - p + 1) % 3 == 0 && digits[p - 2] != '-') out += ',';
        out += digits[p - 1];
    }
    return out;
}

std::string FormatScore(double value) {
    // Tenths, halves away from zero. Scores stay far inside this range; anything beyond it
    // (never produced by the tallies) is shown as its bound rather than overflowing.
    constexpr double kLimit = 1e15;
    double tenths = std::round(value * 10.0);
    if (!(tenths >= -kLimit)) tenths = -kLimit;
    if (tenths > kLimit) tenths = kLimit;
    // A value that rounds to zero has no sign left: quirk(score-zero-unsigned).
    const long long t = static_cast<long long>(tenths);
    const unsigned long long magnitude =
        t < 0 ? static_cast<unsigned long long>(-t) : static_cast<unsigned long long>(t);
    std::string out = t < 0 ? "-" : "";
    out += std::to_string(magnitude / 10);
    out += '.';
    out += static_cast<char>('0' + magnitude % 10);
    return out;
}

std::string PadSpaces(int w, int n) {
    return n >= w ? std::string() : std::string(static_cast<size_t>(w - n), ' ');
}
