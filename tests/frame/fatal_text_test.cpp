// The text of the fatal-error report.
#include <gtest/gtest.h>

#include "frame/fatal.h"

TEST(ErrorDescription, KnownCodesAndTheirNeighbours) {
    const struct {
        int16_t code;
        const char* text;
    } cases[] = {
        {1, "Invalid DOS function code"},
        {2, "File not found"},
        {6, "Invalid file handle"},
        {7, "Unknown Error code"},
        {8, "Not enough memory"},
        {9, "Unknown Error code"},
        {12, "Invalid file access code"},
        {15, "Invalid drive number"},
        {17, "Cannot rename across drives"},
        {18, "Unknown Error code"},
        {99, "Unknown Error code"},
        {100, "Disk read error"},
        {101, "Disk write error"},
        {106, "Invalid numeric format"},
        {107, "Unknown Error code"},
        {150, "Disk is write-protected"},
        {155, "Bad Drive request structure length"},
        {159, "Printer out of Paper"},
        {162, "Hardware failure"},
        {163, "Unknown Error code"},
        {199, "Unknown Error code"},
        {200, "Division by zero"},
        {203, "Heap overflow error"},
        {207, "Invalid floating point operation"},
        {209, "Overlay file read error"},
        {210, "Unknown Error code"},
        {0, "Unknown Error code"},
        {255, "Unknown Error code"},
        {-1, "Unknown Error code"},
        {-203, "Unknown Error code"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ErrorDescription(c.code), c.text) << "code " << c.code;
}

TEST(FatalReport, LinesAroundTheRuntimeErrorLine) {
    const std::vector<std::string> lines = FatalReportLines(2, {7, 42});
    const std::vector<std::string> expected = {
        "Our apologies, an error has occured.  Please contact a VOK member with the",
        "following information: ",
        "",
        "  Runtime Error : 2 [File not found] at 7:42",
        "",
        "Please also include a brief description of what the magazine was doing when",
        "the error occured.",
        "",
    };
    EXPECT_EQ(lines, expected);
}

TEST(FatalReport, RuntimeErrorLineByCode) {
    const struct {
        int16_t code;
        pc::ErrorLocation where;
        const char* line;
    } cases[] = {
        {2, {513, 88}, "  Runtime Error : 2 [File not found] at 513:88"},
        {0, {0, 0}, "  Runtime Error : 0 [Unknown Error code] at 0:0"},
        {255, {0, 0}, "  Runtime Error : 255 [Unknown Error code] at 0:0"},
        {77, {1, 2}, "  Runtime Error : 77 [Unknown Error code] at 1:2"},
        {203, {65535, 65535}, "  Runtime Error : 203 [Heap overflow error] at 65535:65535"},
        {-2, {3, 4}, "  Runtime Error : -2 [Unknown Error code] at 3:4"},
    };
    for (const auto& c : cases) {
        const auto lines = FatalReportLines(c.code, c.where);
        ASSERT_EQ(lines.size(), 8u);
        EXPECT_EQ(lines[3], c.line);
    }
}
