// The administrator bar "网管工具": a small window that is only a menu bar,
// shown to administrators after a hall login. It gives no orders itself:
// the four notice commands go to its owner (the game tree panel), which
// opens the room notice dialog, and "获取比赛服务器信息" asks the current
// room's server for the match settings. The room server decides whether
// the user may do either.
#pragma once

#include "Dialog.h"

class IAdminRoomHub;

// Commands of the bar's menu.
enum enAdminCommand : UINT
{
    ID_NOTICE_ENTER_POPUP = 101,   // "房间进入弹出公告"
    ID_NOTICE_INSTANT_POPUP = 102, // "房间即时弹出公告"
    ID_NOTICE_ENTER_CHAT = 103,    // "进入聊天区公告"
    ID_NOTICE_INSTANT_CHAT = 104,  // "即时聊天区公告"
    ID_MATCH_SERVER_INFO = 111,    // "获取比赛服务器信息"
};

class CDlgAdminBar : public CDialog
{
public:
    // Owner: the window that gets the notice commands; hub: where the match
    // request goes.
    CDlgAdminBar(HWND owner, IAdminRoomHub* hub);

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(UINT code, UINT id, HWND control) override;
    void OnCancel() override {}  // Escape leaves the bar alone

private:
    void RequestMatchServerInfo();

    HWND m_hOwner;
    IAdminRoomHub* m_pHub;
};
