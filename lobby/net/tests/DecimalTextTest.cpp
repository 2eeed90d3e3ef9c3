/*
 * Checks that ReadDecimal reads a leading number, gives 0 when there is none and clamps to the
 * range of int.
 */
#include <gtest/gtest.h>

#include <climits>

#include "net/util/DecimalText.h"

TEST(DecimalText, ReadDecimal)
{
    // " - 3" gives 0 because the blank after the sign ends the number before any digit.
    struct Case
    {
        const char* text;
        int value;
    } cases[] = {
        {"255", 255},        {"  42", 42},          {"-7", -7},       {"+8", 8},
        {"12abc", 12},       {"abc", 0},            {"", 0},          {"-", 0},
        {" - 3", 0},         {"2147483647", INT_MAX}, {"2147483648", INT_MAX},
        {"-2147483648", INT_MIN}, {"-99999999999999999999", INT_MIN},
        {"99999999999999999999", INT_MAX},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.value, ReadDecimal(c.text)) << '"' << c.text << '"';
}
