// Ordering of user-list rows: numeric, percent and hexadecimal cells, the
// logged-in user and identities first, and the lists' quicksort.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "ui/core/ListSortKeys.h"

namespace {

// A leading blank, a sign, an exponent and one closing percent sign are accepted, and the percent
// sign does not scale: "45%" reads as 45. A trailing blank or a second percent sign makes the
// whole cell no number.
TEST(ListSortKeys, ReadsDecimalCellsAsTheListDoes)
{
    struct Case
    {
        const char* text;
        bool number;
        double value;
    } cases[] = {
        {"10", true, 10},     {" -2.5", true, -2.5}, {"45%", true, 45},  {"1e3", true, 1000},
        {".5", true, 0.5},    {"7.", true, 7},       {"+3E-1%", true, 0.3},
        {"-12%", true, -12},  {"+0", true, 0},       {"123456789012345", true, 123456789012345.0},
        {"-98765432109876543210", true, -98765432109876543210.0},
        {"", false, 0},       {"45%%", false, 0},    {"1A", false, 0},   {"0x10", false, 0},
        {"1e", false, 0},     {"12 ", false, 0},     {"%", false, 0},    {"inf", false, 0},
        {"-", false, 0},      {".", false, 0},
    };
    for (const Case& c : cases) {
        // No case expects -99, so a reader that reports success without storing a value fails.
        // What is left in the value after a refusal is not checked.
        double value = -99;
        EXPECT_EQ(ReadDecimalCell(c.text, value), c.number) << c.text;
        if (c.number) {
            EXPECT_DOUBLE_EQ(value, c.value) << c.text;
        }
    }
}

// A minus sign wraps within 32 bits, so "-0x2" gives 0xFFFFFFFE, while too many digits saturate:
// "123456789" gives 0xFFFFFFFF, not its low eight digits. A prefix without digits is refused.
TEST(ListSortKeys, ReadsHexadecimalCellsAsTheListDoes)
{
    struct Case
    {
        const char* text;
        bool number;
        uint32_t value;
    } cases[] = {
        {"1A", true, 0x1A},         {"ff", true, 0xFF},           {"0XfF", true, 0xFF},
        {" 0x10", true, 0x10},      {"-1", true, 0xFFFFFFFFu},    {"-0x2", true, 0xFFFFFFFEu},
        {"123456789", true, 0xFFFFFFFFu},  {"FFFFFFFF", true, 0xFFFFFFFFu},
        {"", false, 0},             {"0x", false, 0},             {"1G", false, 0}, {"ab cd", false, 0},
    };
    for (const Case& c : cases) {
        uint32_t value = 7;
        EXPECT_EQ(ReadHexCell(c.text, value), c.number) << c.text;
        if (c.number) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
}

// The results are exactly -1, 0 or 1. "abc" and "ab" are hexadecimal digits too, 0xABC against
// 0xAB. "a" is byte 0x61 and must come before lead byte 0xB0, which a comparison of signed chars
// would turn round.
TEST(ListSortKeys, ComparesCellsAsNumbersWhereBothAreNumbers)
{
    struct Case
    {
        const char* first;
        const char* second;
        int result;
    } cases[] = {
        {"9", "10", -1},      {"45%", "5", 1},   {"2.0", "2", 0},   {"1A", "FF", -1},
        {"abc", "ab", 1},     {"10", "1A", -1},  // "1A" is no decimal: both read as hexadecimal
        {"张三", "李四", 1},   {"a", "\xB0\xA1", -1}, {"", "", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CompareCellTexts(c.first, c.second), c.result) << c.first << " / " << c.second;
}

TEST(ListSortKeys, OwnUserAndHigherIdentitiesLeadInBothDirections)
{
    // The own row carries the lowest identity of the three, so it can lead only through its second
    // field.
    const stRowRank own = {true, true, 0};
    const stRowRank high = {true, false, 3};
    const stRowRank low = {true, false, 1};
    for (bool ascending : {true, false}) {
        // The sort reverses the meaning of a result when descending, so a row that must stay on
        // top compares as -1 ascending but as 1 descending.
        const int lead = ascending ? -1 : 1;
        // Ascending, the texts alone would give 1 here, so -1 shows that the rank is asked before
        // them.
        EXPECT_EQ(CompareRankedRows(own, MakeCellKey("z"), high, MakeCellKey("a"), ascending), lead);
        EXPECT_EQ(CompareRankedRows(high, MakeCellKey("z"), own, MakeCellKey("a"), ascending), -lead);
        EXPECT_EQ(CompareRankedRows(high, MakeCellKey("z"), low, MakeCellKey("a"), ascending), lead);
        EXPECT_EQ(CompareRankedRows(low, MakeCellKey("a"), high, MakeCellKey("z"), ascending), -lead);
    }
    // Same identity: the texts decide, unflipped.
    EXPECT_EQ(CompareRankedRows(low, MakeCellKey("9"), low, MakeCellKey("10"), false), -1);
}

// The same rules for keys that are already numbers: ascending, 9 against 1 would put the leading
// row last if the rank did not decide first.
TEST(ListSortKeys, RowsOfNumbersRankTheSameWay)
{
    const stRowRank own = {true, true, 0};
    const stRowRank high = {true, false, 2};
    const stRowRank low = {true, false, 1};
    for (bool ascending : {true, false}) {
        const int lead = ascending ? -1 : 1;
        EXPECT_EQ(CompareRankedRows(own, 9.0, high, 1.0, ascending), lead);
        EXPECT_EQ(CompareRankedRows(high, 9.0, low, 1.0, ascending), lead);
        EXPECT_EQ(CompareRankedRows(low, 1.0, high, 9.0, ascending), -lead);
    }
    // With equal ranks 9 against 10 stays -1 even for descending, because the sort applies the
    // direction itself; flipping here as well would cancel it.
    EXPECT_EQ(CompareRankedRows(low, 9.0, low, 10.0, false), -1);
    EXPECT_EQ(CompareRankedRows(low, -3.0, low, -3.0, true), 0);
    EXPECT_EQ(CompareRankedRows(stRowRank{}, 2.0, stRowRank{}, 1.0, true), 1);
}

// The ranks as one number decide as the ranks do, at the ends of the
// identity codes too: the leading row first in either direction.
TEST(ListSortKeys, LeadsOrderTheRanksAtTheirExtremes)
{
    // The own row with the smallest identity must still lead a foreign row with the largest, and a
    // row without a record follows even INT32_MIN. Keeping all these ranks apart takes more than
    // 32 bits, and subtracting identities as int32_t would overflow.
    const stRowRank own = {true, true, INT32_MIN};
    const stRowRank ownHigh = {true, true, INT32_MAX};
    const stRowRank highest = {true, false, INT32_MAX};
    const stRowRank lowest = {true, false, INT32_MIN};
    const stRowRank zero = {true, false, 0};
    const stRowRank none;
    const struct
    {
        stRowRank leading, following;
    } cases[] = {
        {own, highest},     {ownHigh, own},    {highest, zero}, {zero, lowest},
        {lowest, none},     {own, none},       {highest, lowest},
    };
    for (const auto& c : cases) {
        for (bool ascending : {true, false}) {
            const int lead = ascending ? -1 : 1;
            EXPECT_EQ(lead, CompareRowRanks(c.leading, c.following, ascending));
            EXPECT_EQ(-lead, CompareRowRanks(c.following, c.leading, ascending));
            // The numbers 9 and 1 pull against the lead when ascending, so a key that weighed them
            // before the lead would fail.
            EXPECT_EQ(lead, CompareNumberKeys({RowLead(c.leading), 9}, {RowLead(c.following), 1}, ascending));
        }
    }
    EXPECT_EQ(0, CompareRowRanks(none, none, true));
    EXPECT_EQ(0, CompareRowRanks(lowest, lowest, false));
    // Equal leads leave it to the numbers, unflipped.
    EXPECT_EQ(-1, CompareNumberKeys({RowLead(zero), 1}, {RowLead(zero), 2}, false));
}

// Two default ranks tie, which leaves the cells to decide, still as numbers where both are: "3"
// comes before "20", although plain text order would put it after.
TEST(ListSortKeys, RowsWithoutRecordsCompareByTextOnly)
{
    const stRowRank none;
    EXPECT_EQ(CompareRankedRows(none, MakeCellKey("b"), none, MakeCellKey("a"), true), 1);
    EXPECT_EQ(CompareRankedRows(none, MakeCellKey("3"), none, MakeCellKey("20"), false), -1);
}

TEST(ListSortKeys, QuickSortOrdersEitherDirectionAndSurvivesEqualKeys)
{
    std::vector<int> keys = {5, 3, 9, 3, 1, 7, 7, 0, 2, 8, 3, 3, 6};
    for (bool ascending : {true, false}) {
        std::vector<int> rows(keys.size());
        std::iota(rows.begin(), rows.end(), 0);
        // The last bound is inclusive, hence size minus one. The comparison is always the
        // ascending one; the flag alone turns the order.
        QuickSortRows(rows, 0, static_cast<int>(rows.size()) - 1, ascending,
                      [&](int a, int b) { return keys[a] < keys[b] ? -1 : (keys[a] > keys[b] ? 1 : 0); });
        std::vector<int> sorted;
        for (int row : rows)
            sorted.push_back(keys[row]);
        std::vector<int> expected = keys;
        std::sort(expected.begin(), expected.end());
        if (!ascending)
            std::reverse(expected.begin(), expected.end());
        // Keys are compared rather than row indexes, so the order among the four rows with key 3
        // is left open here.
        EXPECT_EQ(sorted, expected);
    }
    std::vector<int> one = {0};
    QuickSortRows(one, 0, 0, true, [](int, int) { return 0; });
    EXPECT_EQ(one, std::vector<int>{0});
}

// Rows carried with their keys through the quicksort come out in the order
// the row indexes do, equal keys included: the same comparisons decide.
TEST(ListSortKeys, KeysCarriedWithTheirRowsSortAsTheRowIndexesDo)
{
    std::vector<int> keys;
    unsigned seed = 7;
    // The unsigned arithmetic wraps without undefined behaviour, so each run gets the same keys.
    // With a 32-bit unsigned the first step gives 3429651764, shifted 52332, and modulo 9 the key
    // 6. Only nine values for 300 rows guarantee many ties.
    for (int i = 0; i < 300; ++i)
        keys.push_back(static_cast<int>((seed = seed * 1103515245u + 12345u) >> 16) % 9);
    for (bool ascending : {true, false}) {
        std::vector<int> rows(keys.size());
        std::iota(rows.begin(), rows.end(), 0);
        QuickSortRows(rows, 0, static_cast<int>(rows.size()) - 1, ascending,
                      [&](int a, int b) { return keys[a] < keys[b] ? -1 : (keys[a] > keys[b] ? 1 : 0); });
        std::vector<std::pair<int, int>> carried;
        for (int row = 0; row < static_cast<int>(keys.size()); ++row)
            carried.emplace_back(keys[row], row);
        QuickSortItems(carried, 0, static_cast<int>(carried.size()) - 1,
                       [ascending](const std::pair<int, int>& a, const std::pair<int, int>& b) {
                           // Here the direction sits in the comparison, and only the key is looked
                           // at. Comparing whole pairs would break ties by row index and lose the
                           // match with the other sort.
                           return ascending ? a.first < b.first : a.first > b.first;
                       });
        std::vector<int> carriedRows;
        for (const auto& item : carried)
            carriedRows.push_back(item.second);
        // Ties make this strict: both sorts must move their elements in the same way, so a change
        // to the partitioning of one has to be made in the other.
        EXPECT_EQ(rows, carriedRows);
    }
}

}  // namespace
