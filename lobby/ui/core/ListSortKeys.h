// How the lobby's user lists order their rows: cell texts read as numbers
// where they are numbers, the logged-in user and higher identities first,
// and the list's own quicksort. No Win32 here.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// A cell text that reads wholly as a decimal number (optional leading white
// space, sign, digits with an optional point, optional exponent, then
// nothing or one "%"); the value without the "%".
bool ReadDecimalCell(const std::string& text, double& value);
// A cell text that reads wholly as a hexadecimal number (optional leading
// white space, sign, "0x" and hexadecimal digits); a minus negates modulo
// 2^32 and a value beyond 32 bits reads as 0xFFFFFFFF.
bool ReadHexCell(const std::string& text, uint32_t& value);
// A cell text read once for comparing: its text and what it reads as.
struct stCellKey
{
    std::string strText;
    bool bDecimal = false;
    double dDecimal = 0;
    bool bHex = false;
    uint32_t nHex = 0;
};

stCellKey MakeCellKey(std::string text);
// -1, 0 or 1: as decimal numbers when both are, else as hexadecimal numbers
// when both are, else byte by byte (unsigned).
int CompareCellKeys(const stCellKey& first, const stCellKey& second);
int CompareCellTexts(const std::string& first, const std::string& second);

// What a row of a user list is sorted by besides its text.
struct stRowRank
{
    bool bHasUser = false;    // the row's item data is a user record
    bool bOwnUser = false;    // that record is the logged-in user's
    int32_t nIdentity = 0;    // its identity code; larger is higher
};

// What the ranks decide, pre-flipped for a descending sort; 0 when they
// leave it to the cells.
inline int CompareRowRanks(const stRowRank& first, const stRowRank& second, bool ascending)
{
    const int firstLeads = ascending ? -1 : 1;
    if (first.bHasUser && second.bHasUser) {
        if (first.bOwnUser != second.bOwnUser)
            return first.bOwnUser ? firstLeads : -firstLeads;
        if (first.nIdentity != second.nIdentity)
            return first.nIdentity > second.nIdentity ? firstLeads : -firstLeads;
    } else if (first.bHasUser != second.bHasUser) {
        // Rows with a user record lead rows without one: still one order.
        return first.bHasUser ? firstLeads : -firstLeads;
    }
    return 0;
}

// Negative when the first row goes first in ascending order: the
// logged-in user's row and higher identities lead in either direction (the
// quicksort applies the direction, so these answers are pre-flipped for a
// descending sort). Rows without a user record compare by text only.
int CompareRankedRows(const stRowRank& first, const stCellKey& firstKey, const stRowRank& second,
                      const stCellKey& secondKey, bool ascending);
// The same for rows whose cells are all numbers; inline, as a sort of
// thousands calls it a hundred thousand times.
inline int CompareRankedRows(const stRowRank& first, double firstNumber, const stRowRank& second,
                             double secondNumber, bool ascending)
{
    const int ranks = CompareRowRanks(first, second, ascending);
    if (ranks != 0)
        return ranks;
    return firstNumber < secondNumber ? -1 : (secondNumber < firstNumber ? 1 : 0);
}

// The lists' quicksort of row indexes: middle pivot, Hoare partitioning,
// recursion on the left part and a loop on the right. compare(a, b) gives
// negative, zero or positive for two row indexes; in ascending order a row
// goes before the pivot when it compares negative, in descending order when
// positive. Not stable.
template <class Compare>
void QuickSortRows(std::vector<int>& rows, int first, int last, bool ascending, Compare compare)
{
    auto before = [&](int a, int b) {
        const int result = compare(a, b);
        return ascending ? result < 0 : result > 0;
    };
    while (first < last) {
        const int pivot = rows[first + (last - first) / 2];
        int i = first;
        int j = last;
        while (i <= j) {
            while (before(rows[i], pivot))
                ++i;
            while (before(pivot, rows[j]))
                --j;
            if (i <= j) {
                std::swap(rows[i], rows[j]);
                ++i;
                --j;
            }
        }
        if (first < j)
            QuickSortRows(rows, first, j, ascending, compare);
        first = i;
    }
}
