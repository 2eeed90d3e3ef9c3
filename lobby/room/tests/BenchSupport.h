// What the room's benchmarks share: their clock, their host windows, the
// wait for a window to settle, a user record as the room server writes it
// and as the anchors read it, and the min / median / max of a side's rounds.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "net/wire/Package.h"
#include "SampleSpread.h"

namespace bench {

using Clock = std::chrono::steady_clock;

inline double Milliseconds(Clock::duration duration)
{
    return std::chrono::duration<double, std::milli>(duration).count();
}

inline void PumpMessages()
{
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
}

// Lets a window settle (painted, its posted work done) before a round.
inline void Settle(HWND window)
{
    for (int i = 0; i < 3; ++i) {
        PumpMessages();
        ::UpdateWindow(window);
        ::Sleep(5);
    }
}

// Both sides' host windows: one size, one place.
constexpr RECT kHostRect = {40, 40, 840, 640};

inline HWND CreateHost(const char* className, const char* title, bool visible, void* param)
{
    HWND host = ::CreateWindowExA(0, className, title, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, kHostRect.left,
                                  kHostRect.top, kHostRect.right - kHostRect.left, kHostRect.bottom - kHostRect.top,
                                  nullptr, nullptr, ::GetModuleHandleA(nullptr), param);
    if (host && visible) {
        ::ShowWindow(host, SW_SHOW);
        ::SetForegroundWindow(host);
    }
    return host;
}

// The anchors' bare virtual report list at the place, with the member
// list's six headings; its host answers its requests for texts.
inline HWND CreateBareReportList(HWND host, const RECT& place)
{
    HWND list = ::CreateWindowExA(0, WC_LISTVIEWA, "", WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_OWNERDATA, place.left,
                                  place.top, place.right - place.left, place.bottom - place.top, host, nullptr,
                                  ::GetModuleHandleA(nullptr), nullptr);
    ::SendMessageA(list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_FULLROWSELECT);
    const char* headings[] = {"昵称", "身份", "等级", "经验", "游戏币", "用户名ID"};
    for (int column = 0; column < 6; ++column) {
        LVCOLUMNA item = {};
        item.mask = LVCF_TEXT | LVCF_WIDTH;
        item.pszText = const_cast<char*>(headings[column]);
        item.cx = 60;
        ::SendMessageA(list, LVM_INSERTCOLUMNA, column, reinterpret_cast<LPARAM>(&item));
    }
    return list;
}

// One user of the user lists (enter-room reply, user entering).
inline void WriteUser(CPackage& package, int32_t id, int32_t level, int32_t score, uint32_t coins)
{
    package.WriteInt(id).WriteInt(static_cast<int32_t>(coins)).WriteInt(0).WriteShort(static_cast<int16_t>(id % 4));
    package.WriteString("玩家" + std::to_string(id)).WriteString("user" + std::to_string(id));
    package.WriteInt(0).WriteInt(level).WriteInt(-1).WriteInt(0).WriteInt(0);
    package.WriteInt(score).WriteInt(1).WriteInt(2).WriteInt(3).WriteInt(0).WriteInt(20).WriteInt(1).WriteInt(0);
    package.WriteShort(-1).WriteShort(-1).WriteString("").WriteString("");
}

// A user record read into plain fields, as the anchors keep their users.
struct stPlainUser
{
    int32_t nId = 0, nCoins = 0, nPicture = 0;
    int16_t nFigure = 0;
    std::string strNick, strAccount;
    int32_t nAccountValue = 0, nMemberLevel = 0, nExpiry = 0, nUnused1 = 0, nUnused2 = 0;
    int32_t nScore = 0, nWin = 0, nLose = 0, nDraw = 0, nBreak = 0, nNetSpeed = 0, nState = 0, nStatus = 0;
    int16_t nTable = -1, nSeat = -1;
    std::string strText1, strText2;
};

inline void ReadPlainUser(CPackage& package, stPlainUser& user)
{
    package.ReadInt(user.nId).ReadInt(user.nCoins).ReadInt(user.nPicture).ReadShort(user.nFigure);
    package.ReadString(user.strNick).ReadString(user.strAccount);
    package.ReadInt(user.nAccountValue).ReadInt(user.nMemberLevel).ReadInt(user.nExpiry);
    package.ReadInt(user.nUnused1).ReadInt(user.nUnused2).ReadInt(user.nScore).ReadInt(user.nWin);
    package.ReadInt(user.nLose).ReadInt(user.nDraw).ReadInt(user.nBreak).ReadInt(user.nNetSpeed);
    package.ReadInt(user.nState).ReadInt(user.nStatus).ReadShort(user.nTable).ReadShort(user.nSeat);
    package.ReadString(user.strText1).ReadString(user.strText2);
}

using stSpread = SampleSpread;
using ::SpreadOf;

}  // namespace bench
