// Naming a new chat room of the room: its name (at most 16 bytes), an
// optional password (at most 6) and whether it is a voice chat room. OK
// refuses an empty name, and a voice chat room while the lobby has one
// open; AskNewChatRoom also refuses a name the room already shows.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "room/dialogs/RoomSkinDialog.h"

class CDlgCreateChatRoom : public CRoomSkinDialog
{
public:
    static constexpr int kMaxNameLength = 16;
    static constexpr int kMaxPasswordLength = 6;

    explicit CDlgCreateChatRoom(HWND parent);

    // After IDOK: what the user typed; kept for the next DoModal.
    std::string m_strName;
    std::string m_strPassword;
    int m_bVoice = 0;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    CSkinButton m_btnOK;
    CSkinButton m_btnCancel;
};

// The create request the room sends for the user's new chat room.
struct stNewChatRoom
{
    std::string strName;
    int bVoice = 0;
    std::string strPassword;
};

// Shows the dialog until the user cancels (nothing) or gives a name that
// none of the room's chat panels carries (the request to send); each taken
// name is refused with a message and the dialog shown again as it was.
std::optional<stNewChatRoom> AskNewChatRoom(CDlgCreateChatRoom& dialog,
                                            const std::function<bool(const std::string&)>& nameTaken);
