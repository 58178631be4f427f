// The number formatters of the review page, the statistics panel and the charts.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "core/format.h"

// Feeds fixed values to the formatters and compares the complete text, with the failing value in
// the message. The tables concentrate on edges: digit-group boundaries, the sign, both ends of the
// 32-bit range and rounding. Padding is checked apart, as it deals in widths and not in values.
TEST(Format, Numbers) {
    struct Case {
        int32_t value;
        std::string plain, thousands;
    };
    const Case cases[] = {
        {123456789, "123456789", "123,456,789"},
        {1234567, "1234567", "1,234,567"},
        {1000, "1000", "1,000"},
        {999, "999", "999"},
        {100, "100", "100"},
        {5, "5", "5"},
        {0, "0", "0"},
        {-12, "-12", "-12"},
        {-1234, "-1234", "-1,234"},
        // No comma right after the minus sign.
        {-123, "-123", "-123"},
        {-123456, "-123456", "-123,456"},
        {std::numeric_limits<int32_t>::max(), "2147483647", "2,147,483,647"},
        {std::numeric_limits<int32_t>::min(), "-2147483648", "-2,147,483,648"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatNumber(c.value), c.plain) << c.value;
        EXPECT_EQ(FormatThousands(c.value), c.thousands) << c.value;
        // The longest result, for the smallest int32_t, has 14 characters: a sign, ten digits and
        // three commas.
        EXPECT_LE(FormatThousands(c.value).size(), 15u);
    }
}

TEST(Format, Scores) {
    struct Case {
        double value;
        std::string text;
    };
    // Ties round away from zero: 0.25 is exact in binary and gives 0.3, and -0.25 gives -0.3. A
    // carry may lengthen the text, as 99.96 becomes 100.0.
    const Case cases[] = {
        {34.36, "34.4"},
        {-8.94, "-8.9"},
        {0.0, "0.0"},
        {22.0, "22.0"},
        {-9.5, "-9.5"},
        {0.25, "0.3"},
        {-0.25, "-0.3"},
        {1068.249, "1068.2"},
        {99.96, "100.0"},
        // Values that round to zero are written without a sign.
        {-0.04, "0.0"},
        {-0.0, "0.0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatScore(c.value), c.text) << c.value;
}

TEST(Format, PadSpaces) {
    EXPECT_EQ(PadSpaces(21, 13), std::string(8, ' '));
    EXPECT_EQ(PadSpaces(5, 5), "");
    // A text already longer than the width gets no padding; the difference must not wrap round to
    // a huge count.
    EXPECT_EQ(PadSpaces(5, 9), "");
    EXPECT_EQ(PadSpaces(1, 0), " ");
}
