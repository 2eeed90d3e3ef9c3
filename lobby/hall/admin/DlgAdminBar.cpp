/*
 * Fills the bar's menu when the dialog opens and passes a chosen command on in one of two ways.
 * Notice commands are posted to the owner window with their id unchanged, while the match server
 * command becomes a package for the hub's current room. Whatever else arrives goes to CDialog. The
 * menu items and OnCommand share the same ids, so a new item also needs a branch there.
 */
#include "hall/admin/DlgAdminBar.h"

#include "hall/admin/res/AdminResource.h"
#include "net/wire/Package.h"
#include "room/core/RoomPackageType.h"
#include "room/match/AdminRoomHub.h"

namespace {

// The administrator signal that asks for the match settings.
constexpr int32_t kMatchSignal = 103, kMatchSettingsQuery = 101;

struct MenuItem
{
    UINT id;
    const char* text;
};
constexpr MenuItem kNoticeItems[] = {
    {ID_NOTICE_ENTER_POPUP, "房间进入弹出公告"},
    {ID_NOTICE_INSTANT_POPUP, "房间即时弹出公告"},
    {ID_NOTICE_ENTER_CHAT, "进入聊天区公告"},
    {ID_NOTICE_INSTANT_CHAT, "即时聊天区公告"},
};
constexpr const char* kPopupTitles[] = {"公告管理", "用户管理", "服务器管理"};

}  // namespace

CDlgAdminBar::CDlgAdminBar(HWND owner, IAdminRoomHub* hub)
    : CDialog(IDD_ADMIN_BAR, owner), m_hOwner(owner), m_pHub(hub)
{
}

BOOL CDlgAdminBar::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetWindowText("网管工具");
    HMENU bar = ::GetMenu(m_hWnd);
    if (!bar)
        return TRUE;
    for (UINT position = 0; position < 3; ++position) {
        ::ModifyMenuA(bar, position, MF_BYPOSITION | MF_POPUP | MF_STRING,
                      reinterpret_cast<UINT_PTR>(::GetSubMenu(bar, position)), kPopupTitles[position]);
    }
    // The second pop-up keeps the resource's placeholder.
    if (HMENU notices = ::GetSubMenu(bar, 0)) {
        // New items go to the end, so the placeholder is still at position 0 when it is deleted
        // afterwards.
        for (const MenuItem& item : kNoticeItems)
            ::AppendMenuA(notices, MF_STRING, item.id, item.text);
        ::DeleteMenu(notices, 0, MF_BYPOSITION);
    }
    if (HMENU servers = ::GetSubMenu(bar, 2)) {
        ::DeleteMenu(servers, 0, MF_BYPOSITION);
        ::AppendMenuA(servers, MF_STRING, ID_MATCH_SERVER_INFO, "获取比赛服务器信息");
    }
    ::DrawMenuBar(m_hWnd);
    return TRUE;
}

BOOL CDlgAdminBar::OnCommand(UINT code, UINT id, HWND control)
{
    // The range test relies on the four notice ids being consecutive, 101 to 104. Posting returns
    // at once, so the owner opens its dialog after this command is done.
    if (id >= ID_NOTICE_ENTER_POPUP && id <= ID_NOTICE_INSTANT_CHAT) {
        ::PostMessageA(m_hOwner, WM_COMMAND, id, 0);
        return TRUE;
    }
    if (id == ID_MATCH_SERVER_INFO) {
        RequestMatchServerInfo();
        return TRUE;
    }
    return CDialog::OnCommand(code, id, control);
}

// The package carries 103 and then 101. These are signal numbers for the server and have nothing
// to do with the menu ids of the same value.
void CDlgAdminBar::RequestMatchServerInfo()
{
    // On the hall tab the hub sends nothing; the answer opens the match
    // server dialog through the room.
    if (!m_hOwner || !m_pHub)
        return;
    CPackage request(RPK_HALL_VERSION, 1024);
    request.WriteInt(kMatchSignal).WriteInt(kMatchSettingsQuery);
    m_pHub->SendToCurrentRoom(request);
}
