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

// A row's rank as one number, smaller leading: a row with a user record
// before one without; among those, the logged-in user's row first, then
// higher identities. Rows whose leads are equal are left to their cells.
inline int64_t RowLead(const stRowRank& rank)
{
    if (!rank.bHasUser)
        return int64_t{1} << 40;
    return (rank.bOwnUser ? 0 : int64_t{1} << 33) + (int64_t{INT32_MAX} - rank.nIdentity);
}

// What two leads decide, pre-flipped for a descending sort (the leading row
// goes first in either direction); 0 when they leave it to the cells.
inline int CompareRowLeads(int64_t first, int64_t second, bool ascending)
{
    if (first == second)
        return 0;
    const int firstLeads = ascending ? -1 : 1;
    return first < second ? firstLeads : -firstLeads;
}

// What the ranks decide, pre-flipped for a descending sort; 0 when they
// leave it to the cells.
inline int CompareRowRanks(const stRowRank& first, const stRowRank& second, bool ascending)
{
    return CompareRowLeads(RowLead(first), RowLead(second), ascending);
}

// A row whose compared cell is a number, as a sort reads it: its lead and
// its number side by side, for the thousands of comparisons of a sort.
struct stNumberKey
{
    int64_t nLead = 0;
    double dNumber = 0;
};

// CompareRankedRows for rows of numbers, on their keys.
inline int CompareNumberKeys(const stNumberKey& first, const stNumberKey& second, bool ascending)
{
    const int leads = CompareRowLeads(first.nLead, second.nLead, ascending);
    if (leads != 0)
        return leads;
    return first.dNumber < second.dNumber ? -1 : (second.dNumber < first.dNumber ? 1 : 0);
}

// Negative when the first row goes first in ascending order: the
// logged-in user's row and higher identities lead in either direction (the
// quicksort applies the direction, so these answers are pre-flipped for a
// descending sort). Rows without a user record compare by text only.
int CompareRankedRows(const stRowRank& first, const stCellKey& firstKey, const stRowRank& second,
                      const stCellKey& secondKey, bool ascending);
// The same for rows whose cells are all numbers.
inline int CompareRankedRows(const stRowRank& first, double firstNumber, const stRowRank& second,
                             double secondNumber, bool ascending)
{
    return CompareNumberKeys({RowLead(first), firstNumber}, {RowLead(second), secondNumber}, ascending);
}

// The lists' quicksort: middle pivot, Hoare partitioning, recursion on
// the left part and a loop on the right; before(a, b) is true when item a
// goes before item b. Not stable. The items may be row indexes or rows'
// keys carried with their index: the same comparisons give the same order.
template <class Item, class Before>
void QuickSortItems(std::vector<Item>& items, int first, int last, Before before)
{
    while (first < last) {
        const Item pivot = items[first + (last - first) / 2];
        int i = first;
        int j = last;
        while (i <= j) {
            while (before(items[i], pivot))
                ++i;
            while (before(pivot, items[j]))
                --j;
            if (i <= j) {
                std::swap(items[i], items[j]);
                ++i;
                --j;
            }
        }
        if (first < j)
            QuickSortItems(items, first, j, before);
        first = i;
    }
}

// The quicksort of row indexes: compare(a, b) gives negative, zero or
// positive for two row indexes; in ascending order a row goes before the
// pivot when it compares negative, in descending order when positive.
template <class Compare>
void QuickSortRows(std::vector<int>& rows, int first, int last, bool ascending, Compare compare)
{
    QuickSortItems(rows, first, last, [&compare, ascending](int a, int b) {
        const int result = compare(a, b);
        return ascending ? result < 0 : result > 0;
    });
}
