// Benchmark: sorting a user list of 5,000 users (the list control's own
// sort: reading the compared column, ordering, then moving every row with
// its texts, images, states and colours) against std::sort of the same rows on
// plain keys in memory (the keys already read). Prints both times and
// their ratio. Run it under Wine from the build folder:
//   wine64 lobby/ui/tests/UserListSortBench.exe
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "net/wire/CurrentUser.h"
#include "ui/core/ListSortKeys.h"
#include "ui/controls/UserListCtrl.h"

namespace {

// Fills a list control and a vector of plain rows with the same generated users, then times one
// ascending sort by coins in each. The user's id and identity reach the list through
// ReadBenchUser, while the plain rows hold them ready beside a parsed coins key. Both orders are
// compared at the end, and the program returns 0 only when they agree.
constexpr int kUsers = 5000;

double Milliseconds(std::chrono::steady_clock::duration duration)
{
    return std::chrono::duration<double, std::milli>(duration).count();
}

struct BenchUser
{
    uint32_t dwUserId;
    int32_t nIdentity;
};

// Takes the item data as a BenchUser pointer without a null check, which holds because the fill
// loop gives each row one.
bool ReadBenchUser(LPARAM data, uint32_t& userId, int32_t& identity)
{
    const auto* user = reinterpret_cast<const BenchUser*>(data);
    userId = user->dwUserId;
    identity = user->nIdentity;
    return true;
}

struct PlainRow
{
    bool own;
    int identity;
    stCellKey coins;
};

}  // namespace

int main()
{
    INITCOMMONCONTROLSEX init = {sizeof init, ICC_LISTVIEW_CLASSES};
    ::InitCommonControlsEx(&init);
    // The user at index 2500 becomes the logged-in one and ranks first in both sorts.
    g_CurrentUser.nUserId = 2500;

    CWindow host;
    const RECT frame = {0, 0, 600, 400};
    if (!host.CreateEx(0, nullptr, "bench", WS_OVERLAPPEDWINDOW, frame, nullptr, 0))
        return 1;
    CUserListCtrl list;
    if (!list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, RECT{0, 0, 580, 380}, host, 1001))
        return 1;
    list.SetRowUserReader(&ReadBenchUser);
    list.SetColumns("昵称, 80;身份,72;等级,60;经验, 60;游戏币, 60;用户名ID, 70");

    // Sized once and never grown: the rows keep pointers to these elements, and a reallocation
    // would leave them dangling.
    std::vector<BenchUser> users(kUsers);
    std::vector<PlainRow> plain(kUsers);
    unsigned seed = 12345;
    // Advances the seed, wrapping as unsigned, and returns 24 of its bits, 0 to 16777215. The
    // fixed start gives the same users on each run.
    auto next = [&] { return seed = seed * 1103515245u + 12345u, (seed >> 8) & 0xFFFFFF; };
    ::SendMessageA(list, WM_SETREDRAW, FALSE, 0);
    for (int i = 0; i < kUsers; ++i) {
        // About one user in fifty gets identity 2.
        users[i] = {static_cast<uint32_t>(i), next() % 50 == 0 ? 2 : 0};
        const std::string nickname = "玩家" + std::to_string(next() % 100000);
        const std::string coins = std::to_string(next() % 1000000);
        const int row = list.InsertItem(i, nickname);
        list.SetCellText(row, 1, users[i].nIdentity ? "管理员" : "玩家");
        list.SetCellText(row, 2, std::to_string(next() % 30));
        list.SetCellText(row, 3, std::to_string(next() % 100000));
        list.SetCellText(row, 4, coins);
        list.SetCellText(row, 5, std::to_string(10000 + i));
        list.SetItemData(row, reinterpret_cast<LPARAM>(&users[i]));
        // The coins text is parsed here, outside the timed part, so the plain sort pays for
        // comparing and moving alone.
        plain[i] = {users[i].dwUserId == 2500, users[i].nIdentity, MakeCellKey(coins)};
    }

    const auto listStart = std::chrono::steady_clock::now();
    list.SortItems(4, TRUE);
    const double listTime = Milliseconds(std::chrono::steady_clock::now() - listStart);

    const auto plainStart = std::chrono::steady_clock::now();
    std::sort(plain.begin(), plain.end(), [](const PlainRow& a, const PlainRow& b) {
        // The ranks are built inside the comparison, so their small cost counts in the plain time.
        const stRowRank ra = {true, a.own, a.identity};
        const stRowRank rb = {true, b.own, b.identity};
        return CompareRankedRows(ra, a.coins, rb, b.coins, true) < 0;
    });
    const double plainTime = Milliseconds(std::chrono::steady_clock::now() - plainStart);

    // The two orders must agree on the sorted column.
    bool same = true;
    // Compares coins texts rather than users: std::sort is not stable, so users with equal keys
    // may stand in another order, but their coins texts are the same.
    for (int i = 0; i < kUsers; ++i)
        same = same && list.GetItemText(i, 4) == plain[i].coins.strText;
    std::printf("user list of %d users, sorted by a numeric column\n", kUsers);
    std::printf("  list control sort (rows moved):     %9.2f ms\n", listTime);
    std::printf("  std::sort on plain keys:            %9.2f ms\n", plainTime);
    // Prints 0.0 instead of dividing when the clock measured no time.
    std::printf("  ratio list / std::sort:             %9.1f\n", plainTime > 0 ? listTime / plainTime : 0.0);
    std::printf("  orders agree: %s\n", same ? "yes" : "NO");
    return same ? 0 : 1;
}
