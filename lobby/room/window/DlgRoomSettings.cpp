// The room's settings: a table room's table conditions and boss key, a chat
// room's game settings (through the lobby, which owns that dialog); a web
// room has none.
#include "room/window/DlgRoom.h"

#include "hall/games/settings/GameSettingHosts.h"
#include "net/wire/CurrentUser.h"
#include "room/dialogs/DlgPhraseSetting.h"
#include "room/dialogs/DlgTableSetting.h"
#include "room/session/RoomInfo.h"
#include "room/session/RoomSession.h"
#include "store/Setting.h"
#include "store/TableCondition.h"
#include "ui/skin/SkinConfig.h"

namespace {

// The game settings' voice values, passed on to the room's chat-room panels
// as soon as the dialog stores them.
class CRoomVoiceValues : public IGameSettingRoom
{
public:
    explicit CRoomVoiceValues(CDlgRoom& room) : m_room(room) {}
    void ApplyVoiceVolume(int panel) override { m_room.ApplyVoiceVolume(panel); }
    void ApplyVoiceSensitivity(int panel) override { m_room.ApplyVoiceSensitivity(panel); }

private:
    CDlgRoom& m_room;
};

}  // namespace

void CDlgRoom::OpenSettings()
{
    if (m_nRoomKind == ROOM_TABLES) {
        OpenTableSettings();
        return;
    }
    CRoomVoiceValues voice(*this);
    // The push-to-talk key and the microphone mode may have changed.
    if (m_nRoomKind == ROOM_CHAT && m_pHub && m_pHub->OpenGameSettings(m_hWnd, m_pRoomInfo, m_pGame, &voice))
        ReapplyVoiceKeys();
}

void CDlgRoom::OpenTableSettings()
{
    CSetting* setting = m_pHub ? m_pHub->GetPersonalSetting() : nullptr;
    if (!setting)
        return;
    CTableCondition conditions;
    conditions.SetGameName(m_pRoomInfo ? m_pRoomInfo->szGameKey : "");
    conditions.Load(std::to_string(g_CurrentUser.nUserId));
    CDlgTableSetting dialog(GetWealthBase() > 0, m_hWnd);
    dialog.SetCondition(m_tableCondition);
    dialog.m_pCondition = &conditions;
    dialog.m_pSetting = setting;
    dialog.m_pHotKeys = m_pHub->GetHotKeys();
    if (dialog.DoModal() != IDOK)
        return;
    // The limits as the dialog left them (unticked ones -1), watching and
    // invitations as the settings now say, and the typed password.
    m_tableCondition = *conditions.GetCondition();
    m_tableCondition.nCanWatch = setting->GetTableCondition()->nCanWatch;
    m_tableCondition.nCanInvite = setting->GetTableCondition()->nCanInvite;
    m_tableCondition.strPassword = dialog.m_strPassword;
    if (m_pSession)
        m_pSession->SendTableCondition(m_tableCondition);
    if (m_pSkin)
        m_pSkin->LoadPhrases(CDlgPhraseSetting::PhraseFilePath());
}
