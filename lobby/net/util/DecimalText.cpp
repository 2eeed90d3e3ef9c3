/*
 * Turns the number at the start of a text into an int in one pass from left to right, applying the
 * sign after the digits.
 */
#include "net/util/DecimalText.h"

#include <cctype>
#include <climits>

int ReadDecimal(const std::string& text)
{
    size_t at = 0;
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])))
        ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-'))
        negative = text[at++] == '-';
    long long value = 0;
    for (; at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])); ++at) {
        value = value * 10 + (text[at] - '0');
        // Holding the value at INT_MAX + 1 keeps the next multiplication within long long however
        // many digits follow, and -2147483648 still comes out exact.
        if (value > static_cast<long long>(INT_MAX) + 1)
            value = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative)
        value = -value;
    if (value > INT_MAX)
        value = INT_MAX;
    return static_cast<int>(value);
}
