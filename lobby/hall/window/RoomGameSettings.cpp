// A chat room's game settings, which the room asks of the main window: the
// program and its arguments, the push-to-talk key and the microphone, with
// the lobby's own settings and hot keys behind the dialog.
#include "hall/window/ViduDezoDlg.h"

#include "net/wire/CurrentUser.h"
#include "room/session/RoomInfo.h"
#include "settings/DlgGameSetting.h"
#include "store/GameRegistry.h"
#include "store/Setting.h"
#include "ui/dialogs/DlgHotKey.h"

namespace {

// The lobby's side of the dialog: the personal settings and the hot keys.
class CLobbyGameSettingHost : public IGameSettingLobby
{
public:
    CLobbyGameSettingHost(CSetting& setting, CDlgHotKey& hotKeys) : m_setting(setting), m_hotKeys(hotKeys) {}

    HWND GetHotKeyWindow() const override { return m_hotKeys.m_hWnd; }
    int GetShowTopKey() const override { return m_setting.UserDefineShowTopKey; }
    void SetShowTopKey(int hotKey) override
    {
        m_setting.UserDefineShowTopKey = hotKey;
        m_hotKeys.RegisterHotKeys();
    }
    int GetMicActiveType() const override { return m_setting.MicActiveType; }
    void SetMicActiveType(int type) override { m_setting.MicActiveType = type; }
    void SavePersonalSetting() override { m_setting.SavePersonalSetting(std::to_string(g_CurrentUser.nUserId)); }

private:
    CSetting& m_setting;
    CDlgHotKey& m_hotKeys;
};

}  // namespace

BOOL CViduDezoDlg::OpenGameSettings(HWND owner, stRoomInfo* room, CGameRegistry* game, IGameSettingRoom* voice)
{
    if (!room || !game)
        return FALSE;
    CLobbyGameSettingHost host(m_setting, m_hotKey);
    CDlgGameSetting dialog(room->szName, game, voice, &host, owner);
    dialog.m_strGameName = room->szGameKey;
    if (dialog.DoModal() != IDOK)
        return FALSE;
    game->SetExePath(dialog.GetExePath(), dialog.GetExeArgument());
    game->SetAudioKey(static_cast<uint16_t>(dialog.GetAudioKey()));
    return TRUE;
}
