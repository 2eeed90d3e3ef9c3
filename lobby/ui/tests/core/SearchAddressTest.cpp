// The search bar's address: the typed text without blanks, percent-encoded
// as GB2312 bytes.
#include <gtest/gtest.h>

#include "ui/core/SearchAddress.h"

TEST(SearchAddress, EncodesTheTypedTextWithoutBlanks)
{
    const std::string pattern = "http://127.0.0.1/search?fr=lumohall&p=%s";
    const struct {
        std::string typed;
        std::string address;
    } cases[] = {
        {"斗地主", "http://127.0.0.1/search?fr=lumohall&p=%B6%B7%B5%D8%D6%F7"},
        {"两个 词", "http://127.0.0.1/search?fr=lumohall&p=%C1%BD%B8%F6%B4%CA"},
        {"a　b", "http://127.0.0.1/search?fr=lumohall&p=ab"},
        {"C++ & q=1#x", "http://127.0.0.1/search?fr=lumohall&p=C%2B%2B%26q%3D1%23x"},
        {"Az09-._~", "http://127.0.0.1/search?fr=lumohall&p=Az09-._~"},
        {"   ", ""},
        {"　 　", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.address, BuildSearchAddress(pattern, c.typed)) << c.typed;
    // A trail byte that looks like a blank stays with its lead byte.
    EXPECT_EQ(std::string("\xB0\x20", 2), RemoveBlanks(std::string("\xB0\x20", 2)));
}
