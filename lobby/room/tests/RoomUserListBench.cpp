// Benchmark: a room's user list of 5,000 users arriving in one enter-room
// reply (type 2), from the package through the room session into the
// room's user map and the room chat panel's member list, sorted as the
// list sorts after a rebuild (its level column, which orders by the score).
//
// Anchor, in the same program and the same window state: the same package
// read into plain records and a map by user id, and a bare virtual report
// list (LVS_OWNERDATA) of 5,000 rows whose order is an index sorted with
// std::sort the same way (own user, then higher identities, then score).
//
// Both sides run in rounds, taking turns (each going first in every other
// round), first in hidden windows, then in visible ones, where each side
// pays for turning painting back on and painting what shows. A round ends
// when the window has painted. It prints each side's min, median and max,
// the ratios and the load average before and after. Run it under Wine from
// the build folder:
//   wine64 lobby/room/tests/RoomUserListBench.exe [rounds]
#include <windows.h>
#include <commctrl.h>
#include <objbase.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "LoadAverage.h"
#include "net/util/FileUtil.h"
#include "net/wire/CurrentUser.h"
#include "net/wire/Package.h"
#include "room/core/RoomPackageType.h"
#include "room/panels/DlgChatGroup.h"
#include "room/session/RoomInfo.h"
#include "room/window/DlgRoom.h"

namespace {

constexpr int kUsers = 5000;
constexpr uint32_t kOwnId = 2500;
constexpr int kDefaultRounds = 9;
constexpr int kMaxScore = 100000;
const char kHostClass[] = "RoomUserListBenchHost";

using bench::Clock;
using bench::CreateHost;
using bench::Milliseconds;
using bench::PumpMessages;
using bench::Settle;
using bench::WriteUser;

// Ten level titles spread over the scores, so that the level column orders
// the rows as the score does.
const std::vector<std::pair<int, std::string>> kLevels = {
    {1000, "新手"}, {3000, "入门"}, {6000, "学徒"}, {10000, "熟手"}, {20000, "能手"},
    {35000, "高手"}, {50000, "专家"}, {70000, "大师"}, {90000, "宗师"}, {0, "传奇"}};

// The room reads its level list from the program's config folder; the
// file is the benchmark's and goes when it ends.
class CLevelFile
{
public:
    CLevelFile() : m_strPath(GetAppFolder() + "config\\rank.xml")
    {
        ::CreateDirectoryA((GetAppFolder() + "config").c_str(), nullptr);
        std::ofstream file(m_strPath, std::ios::binary);
        file << "<?xml version=\"1.0\" encoding=\"gb2312\"?>\r\n<ranks>";
        for (const auto& [bound, name] : kLevels) {
            file << "<rank name=\"" << name << "\"";
            if (bound > 0)
                file << " max_score=\"" << bound << "\"";
            file << "/>";
        }
        file << "</ranks>\r\n";
    }
    ~CLevelFile() { ::DeleteFileA(m_strPath.c_str()); }

private:
    std::string m_strPath;
};

// ---- the lobby's side ----------------------------------------------------

// One round: a new room in a new host window, the reply handed to it as
// the network manager does, until the window has painted.
// Neighbours of the same identity out of score order: 0 when the list
// orders as a click on its level column does.
int ScoreInversions(CUserListCtrl& list)
{
    int inversions = 0;
    for (int row = 1; row < list.GetItemCount(); ++row) {
        const stRoomUser* before = list.GetItemRecord(row - 1);
        const stRoomUser* user = list.GetItemRecord(row);
        if (before->nMemberLevel == user->nMemberLevel && before->dwUserId != kOwnId &&
            before->nScore > user->nScore)
            ++inversions;
    }
    return inversions;
}

double RunLobbyRound(const std::vector<uint8_t>& bytes, bool visible, int& rows)
{
    HWND host = CreateHost(kHostClass, "room", visible, nullptr);
    if (!host)
        return -1;
    stRoomInfo info;
    info.nId = 7;
    info.nKind = ROOM_WEB;
    double took = -1;
    {
        CDlgRoom room(host);
        room.SetRoomInfo(&info);
        room.SetRoomId(7);
        room.LoadRoomTables(nullptr);
        if (room.Create(host) && room.IsBodyCreated()) {
            room.MoveWindow(0, 0, 780, 560);
            room.ShowWindow(SW_SHOW);
            Settle(host);
            std::vector<uint8_t> copy(bytes);
            CPackage received(copy.data());
            const auto start = Clock::now();
            room.OnPackage(received, static_cast<int>(copy.size()), TRUE, 7);
            ::UpdateWindow(host);
            took = Milliseconds(Clock::now() - start);
            CUserListCtrl& list = room.GetRoomChatPanel()->MemberList();
            rows = list.GetItemCount();
            if (const int inversions = ScoreInversions(list))
                std::printf("  the member list has %d neighbours out of score order\n", inversions);
            Settle(host);
            room.LeaveRoom();
            room.DestroyWindow();
        }
    }
    ::DestroyWindow(host);
    PumpMessages();
    return took;
}

// ---- the anchor ------------------------------------------------------------

using bench::stPlainUser;

struct stAnchor
{
    std::vector<stPlainUser> users;
    std::map<uint32_t, size_t> byId;
    std::vector<int> order;
    HWND list = nullptr;
    char text[64] = {};
};

void ReadPlainUsers(CPackage& package, stAnchor& anchor)
{
    int32_t count = 0;
    package.ReadInt(count);
    anchor.users.resize(static_cast<size_t>(count));
    for (stPlainUser& user : anchor.users) {
        bench::ReadPlainUser(package, user);
        anchor.byId.emplace_hint(anchor.byId.end(), static_cast<uint32_t>(user.nId), &user - anchor.users.data());
    }
}

const char* LevelOf(int32_t score)
{
    for (const auto& [bound, name] : kLevels)
        if (bound == 0 || score < bound)
            return name.c_str();
    return "";
}

void AnswerDisplayInfo(stAnchor& anchor, NMLVDISPINFOA& info)
{
    if (!(info.item.mask & LVIF_TEXT) || info.item.iItem < 0 ||
        static_cast<size_t>(info.item.iItem) >= anchor.order.size())
        return;
    const stPlainUser& user = anchor.users[static_cast<size_t>(anchor.order[info.item.iItem])];
    switch (info.item.iSubItem) {
    case 0: info.item.pszText = const_cast<char*>(user.strNick.c_str()); return;
    case 1: info.item.pszText = const_cast<char*>(user.nMemberLevel ? "会员" : "普通用户"); return;
    case 2: info.item.pszText = const_cast<char*>(LevelOf(user.nScore)); return;
    case 3: std::snprintf(anchor.text, sizeof anchor.text, "%d", user.nScore); break;
    case 4: std::snprintf(anchor.text, sizeof anchor.text, "%d", user.nCoins); break;
    default: std::snprintf(anchor.text, sizeof anchor.text, "%d", user.nId); break;
    }
    info.item.pszText = anchor.text;
}

LRESULT CALLBACK HostProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_NCCREATE)
        ::SetWindowLongPtrA(window, GWLP_USERDATA,
                            reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams));
    auto* anchor = reinterpret_cast<stAnchor*>(::GetWindowLongPtrA(window, GWLP_USERDATA));
    if (msg == WM_NOTIFY && anchor && reinterpret_cast<NMHDR*>(lParam)->code == LVN_GETDISPINFOA) {
        AnswerDisplayInfo(*anchor, *reinterpret_cast<NMLVDISPINFOA*>(lParam));
        return 0;
    }
    return ::DefWindowProcA(window, msg, wParam, lParam);
}

// One round: a new list in a new host window of the same size, the reply
// read, the list given its rows and order, until the window has painted.
double RunAnchorRound(const std::vector<uint8_t>& bytes, bool visible, int& rows)
{
    stAnchor anchor;
    HWND host = CreateHost(kHostClass, "anchor", visible, &anchor);
    if (!host)
        return -1;
    // Where the room chat panel's list lies in the room.
    anchor.list = bench::CreateBareReportList(host, RECT{450, 30, 770, 330});
    Settle(host);

    std::vector<uint8_t> copy(bytes);
    CPackage received(copy.data());
    const auto start = Clock::now();
    ReadPlainUsers(received, anchor);
    ::SendMessageA(anchor.list, WM_SETREDRAW, FALSE, 0);
    ::SendMessageA(anchor.list, LVM_SETITEMCOUNT, anchor.users.size(), 0);
    anchor.order.resize(anchor.users.size());
    for (size_t i = 0; i < anchor.order.size(); ++i)
        anchor.order[i] = static_cast<int>(i);
    const auto& users = anchor.users;
    std::sort(anchor.order.begin(), anchor.order.end(), [&users](int a, int b) {
        const stPlainUser& first = users[static_cast<size_t>(a)];
        const stPlainUser& second = users[static_cast<size_t>(b)];
        const bool ownFirst = static_cast<uint32_t>(first.nId) == kOwnId;
        const bool ownSecond = static_cast<uint32_t>(second.nId) == kOwnId;
        if (ownFirst != ownSecond)
            return ownFirst;
        if (first.nMemberLevel != second.nMemberLevel)
            return first.nMemberLevel > second.nMemberLevel;
        return first.nScore < second.nScore;
    });
    ::SendMessageA(anchor.list, WM_SETREDRAW, TRUE, 0);
    ::InvalidateRect(anchor.list, nullptr, TRUE);
    ::UpdateWindow(host);
    const double took = Milliseconds(Clock::now() - start);
    rows = static_cast<int>(::SendMessageA(anchor.list, LVM_GETITEMCOUNT, 0, 0));
    Settle(host);
    ::DestroyWindow(host);
    PumpMessages();
    return took;
}

// ---- figures ---------------------------------------------------------------


using bench::SpreadOf;
using bench::stSpread;

bool RunMode(const std::vector<uint8_t>& bytes, bool visible, int rounds)
{
    std::vector<double> lobby, anchor;
    for (int round = 0; round < rounds; ++round) {
        int lobbyRows = 0, anchorRows = 0;
        double lobbyTime = 0, anchorTime = 0;
        if (round % 2 == 0) {
            lobbyTime = RunLobbyRound(bytes, visible, lobbyRows);
            anchorTime = RunAnchorRound(bytes, visible, anchorRows);
        } else {
            anchorTime = RunAnchorRound(bytes, visible, anchorRows);
            lobbyTime = RunLobbyRound(bytes, visible, lobbyRows);
        }
        if (lobbyTime < 0 || anchorTime < 0 || lobbyRows != kUsers || anchorRows != kUsers) {
            std::printf("round %d failed: %d rows listed by the lobby, %d by the anchor\n", round + 1, lobbyRows,
                        anchorRows);
            return false;
        }
        lobby.push_back(lobbyTime);
        anchor.push_back(anchorTime);
    }
    const stSpread l = SpreadOf(lobby), a = SpreadOf(anchor);
    std::vector<double> ratios;
    for (size_t i = 0; i < lobby.size(); ++i)
        ratios.push_back(lobby[i] / anchor[i]);
    const stSpread r = SpreadOf(ratios);
    std::printf("%s windows, %d rounds (ms, min / median / max):\n", visible ? "visible" : "hidden", rounds);
    std::printf("  lobby (package to sorted member list):  %7.2f / %7.2f / %7.2f\n", l.min, l.median, l.max);
    std::printf("  anchor (plain records, bare list):      %7.2f / %7.2f / %7.2f\n", a.min, a.median, a.max);
    std::printf("  ratio of medians lobby / anchor: %.2f (goal: at most 1.5); ratio per round min / median / "
                "max: %.2f / %.2f / %.2f\n", l.median / a.median, r.min, r.median, r.max);
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : kDefaultRounds;
    INITCOMMONCONTROLSEX init = {sizeof init, ICC_LISTVIEW_CLASSES};
    ::InitCommonControlsEx(&init);
    ::CoInitialize(nullptr);
    ::LoadLibraryA("riched20.dll");
    g_CurrentUser.nUserId = kOwnId;
    // Both sides' host windows are of this class; the anchor's answers its
    // list's requests for texts.
    WNDCLASSA hostClass = {};
    hostClass.lpfnWndProc = HostProc;
    hostClass.hInstance = ::GetModuleHandleA(nullptr);
    hostClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    hostClass.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
    hostClass.lpszClassName = kHostClass;
    ::RegisterClassA(&hostClass);
    CLevelFile levels;

    // Ids in order, as a server lists them; one user in fifty a member.
    CPackage built(RPK_ENTER_ROOM_REPLY, 1024);
    built.WriteInt(kUsers);
    unsigned seed = 12345;
    auto next = [&] { return seed = seed * 1103515245u + 12345u, (seed >> 8) & 0xFFFFFF; };
    for (int i = 0; i < kUsers; ++i) {
        const int32_t score = static_cast<int32_t>(next() % kMaxScore);
        WriteUser(built, i + 1, next() % 50 == 0 ? 2 : 0, score, next() % 1000000);
    }
    const std::vector<uint8_t> bytes(built.GetBuffer(), built.GetBuffer() + built.GetLength());

    std::printf("enter-room reply of %d users into the room and its sorted member list, against plain records "
                "and a bare virtual list sorted with std::sort\n", kUsers);
    PrintLoadAverage("before");
    const bool ok = RunMode(bytes, false, rounds) && RunMode(bytes, true, rounds);
    PrintLoadAverage("after");
    return ok ? 0 : 1;
}
