/*
 * Reads cell texts as numbers and compares them for the list sort. MakeCellKey reads a text once
 * in both number forms, and CompareCellKeys picks the first form that both cells share, falling
 * back to bytes. CompareRankedRows asks the ranks first and the cells only on a tie.
 */
#include "ui/core/ListSortKeys.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace {

bool IsSpace(char c)
{
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

}  // namespace

// Checks the whole form before converting, so a text with anything left over is refused and value
// stays untouched.
bool ReadDecimalCell(const std::string& text, double& value)
{
    size_t i = 0;
    const size_t n = text.size();
    while (i < n && IsSpace(text[i]))
        ++i;
    const size_t start = i;
    if (i < n && (text[i] == '+' || text[i] == '-'))
        ++i;
    size_t digits = 0;
    while (i < n && IsDigit(text[i]))
        ++i, ++digits;
    if (i < n && text[i] == '.') {
        ++i;
        while (i < n && IsDigit(text[i]))
            ++i, ++digits;
    }
    if (digits == 0)
        return false;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        size_t j = i + 1;
        if (j < n && (text[j] == '+' || text[j] == '-'))
            ++j;
        size_t exponentDigits = 0;
        while (j < n && IsDigit(text[j]))
            ++j, ++exponentDigits;
        // An "e" without digits after it, as in "1e", makes the cell no number.
        if (exponentDigits == 0)
            return false;
        i = j;
    }
    const size_t end = i;
    if (i < n && text[i] == '%')
        ++i;
    if (i != n)
        return false;
    // Whole numbers of up to 15 digits are exact in a double: summed here,
    // they need no strtod, which is slow and the sort reads every row.
    const bool negative = text[start] == '-';
    const size_t first = start + (text[start] == '+' || negative ? 1 : 0);
    // A point or an exponent fails the digit test and goes to strtod. For "-42%", first is 1 and
    // end is 3, so 42 is summed and negated.
    if (end - first <= 15 && std::all_of(text.begin() + first, text.begin() + end, IsDigit)) {
        int64_t whole = 0;
        for (size_t k = first; k < end; ++k)
            whole = whole * 10 + (text[k] - '0');
        value = negative ? -static_cast<double>(whole) : static_cast<double>(whole);
        return true;
    }
    // strtod stops at the end checked above (a "%" or the text's end).
    value = std::strtod(text.c_str() + start, nullptr);
    return true;
}

bool ReadHexCell(const std::string& text, uint32_t& value)
{
    size_t i = 0;
    const size_t n = text.size();
    while (i < n && IsSpace(text[i]))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    if (i + 1 < n && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X'))
        i += 2;
    // Refuses blanks, a lone sign and a bare "0x".
    if (i == n)
        return false;
    uint64_t number = 0;
    for (; i < n; ++i) {
        if (!std::isxdigit(static_cast<unsigned char>(text[i])))
            return false;
        const int digit = IsDigit(text[i]) ? text[i] - '0' : (std::tolower(static_cast<unsigned char>(text[i])) - 'a' + 10);
        // Stops growing once past 32 bits, so long texts cannot overflow the 64-bit sum while
        // their remaining characters are still checked.
        number = number > 0xFFFFFFFFull ? number : number * 16 + digit;
    }
    uint32_t result = number > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<uint32_t>(number);
    // "-1" gives 0xFFFFFFFF.
    value = negative ? 0u - result : result;
    return true;
}

stCellKey MakeCellKey(std::string text)
{
    stCellKey key;
    key.strText = std::move(text);
    key.bDecimal = ReadDecimalCell(key.strText, key.dDecimal);
    key.bHex = ReadHexCell(key.strText, key.nHex);
    return key;
}

// "10" and "9" compare as decimals, so 9 comes first. "10" and "1F" share only the hexadecimal
// form and compare as 16 and 31.
int CompareCellKeys(const stCellKey& first, const stCellKey& second)
{
    if (first.bDecimal && second.bDecimal)
        return first.dDecimal < second.dDecimal ? -1 : (first.dDecimal > second.dDecimal ? 1 : 0);
    if (first.bHex && second.bHex)
        return first.nHex < second.nHex ? -1 : (first.nHex > second.nHex ? 1 : 0);
    const int result = first.strText.compare(second.strText);  // char_traits<char> compares as unsigned bytes
    return result < 0 ? -1 : (result > 0 ? 1 : 0);
}

int CompareCellTexts(const std::string& first, const std::string& second)
{
    // Reads both texts anew on each call; a sort keeps its keys instead.
    return CompareCellKeys(MakeCellKey(first), MakeCellKey(second));
}

// Only the rank result takes the direction into account. The cell result is always in ascending
// sense, and the quicksort turns it.
int CompareRankedRows(const stRowRank& first, const stCellKey& firstKey, const stRowRank& second,
                      const stCellKey& secondKey, bool ascending)
{
    const int ranks = CompareRowRanks(first, second, ascending);
    return ranks != 0 ? ranks : CompareCellKeys(firstKey, secondKey);
}
