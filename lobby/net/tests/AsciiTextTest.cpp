// Web words found in outside text whatever the case of their letters.
#include <gtest/gtest.h>

#include "net/util/AsciiText.h"

TEST(AsciiText, PrefixesMatchWithoutCaseOfAsciiLettersOnly)
{
    const struct {
        const char* text;
        const char* prefix;
        bool starts;
    } cases[] = {
        {"HTTP://host/", "http://", true},
        {"http://host/", "HTTPS://", false},
        {"Content-Length: 5", "content-length:", true},
        {"<?XML version", "<?xml", true},
        {"utf", "utf-8", false},
        {"", "", true},
        {"", "a", false},
        // Bytes beyond ASCII compare exactly: 0xC1 is not 0xE1.
        {"\xC1\xE1", "\xE1\xE1", false},
        {"\xB0\x41x", "\xB0\x61", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.starts, StartsWithNoCase(c.text, c.prefix)) << c.text << " / " << c.prefix;
}
