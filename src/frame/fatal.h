// The report shown when the program ends by an error, a stop or a user break.
#pragma once
#include "platform/halt.h"
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The description of an exit code; "Unknown Error code" for codes without one.
std::string_view ErrorDescription(int16_t code);
// The lines of the report, in order (empty strings are empty lines).
std::vector<std::string> FatalReportLines(int16_t code, pc::ErrorLocation where);
// The exit hook: text mode, the report through the console, exit code 0.
[[noreturn]] void FatalErrorReport();
