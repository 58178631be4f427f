// Number formatting for the review page, the statistics panel and the charts.
#pragma once
#include <cstdint>
#include <string>

// Plain decimal: 5, -12.
std::string FormatNumber(int32_t value);
// With a comma before every third digit from the right: 1,234,567; -1,234; 999.
std::string FormatThousands(int32_t value);
// Rounded to the nearest tenth, one decimal: 34.4, 0.0, -8.9.
std::string FormatScore(double value);
// w - n spaces; empty when n >= w.
std::string PadSpaces(int w, int n);
