// The room notice dialog "公告配置" of the administrator bar: the
// administrator types a notice, chooses where it goes (the current room,
// the current game or all games) and whether it is important; OK sends it
// as an administrator signal (type 500: 101, kind, scope, important, text)
// through the current tab's room. The room server decides whether the
// sender may. The dialog is modeless and kept: OK and Cancel hide it.
#pragma once

#include <cstdint>
#include <string>

#include "Dialog.h"

class IAdminRoomHub;

// The notice kinds, the bar's command ids.
enum enNoticeKind : int32_t
{
    NOTICE_ENTER_POPUP = 101,    // "房间进入弹出公告"
    NOTICE_INSTANT_POPUP = 102,  // "房间即时弹出公告"
    NOTICE_ENTER_CHAT = 103,     // "进入聊天区公告"
    NOTICE_INSTANT_CHAT = 104,   // "即时聊天区公告"
};

// The name of a kind for the title; empty for another.
std::string NoticeKindName(int32_t kind);

class CDlgNotice : public CDialog
{
public:
    explicit CDlgNotice(HWND parent);

    void SetReceiver(IAdminRoomHub* receiver) { m_pReceiver = receiver; }
    void SetKind(int32_t kind) { m_nKind = kind; }
    int32_t GetKind() const { return m_nKind; }

    static constexpr int kMostTextCharacters = 500;

protected:
    BOOL OnInitDialog() override;
    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;
    void OnCancel() override { ShowWindow(SW_HIDE); }

private:
    void FillControls();
    void ReadControls();

    std::string m_strText;
    int32_t m_nScope = 0;  // 0 the current room, 1 the current game, 2 all games
    IAdminRoomHub* m_pReceiver = nullptr;
    int32_t m_nKind = 0;
    int32_t m_bImportant = 0;
};
