// Sending a typed line: the length, administrators' commands, the games
// rule, the lobby-wide pace and the word filter decide whether and how it
// goes; the room shows its own line only when the server sends it back.
#include "room/window/DlgRoom.h"

#include "net/util/ForbiddenWords.h"
#include "net/util/UserMessage.h"
#include "net/wire/CurrentUser.h"
#include "net/wire/Package.h"
#include "room/core/ChatRequests.h"
#include "room/dialogs/DlgChatInputBar.h"
#include "room/session/RoomSession.h"
#include "room/window/RoomChatPace.h"
#include "ui/skin/SkinConfig.h"

namespace {

constexpr UINT kCaptionMainTitle = 102;
constexpr int32_t kGamesBeforeChat = 30;
const char kGamesRule[] =
    "【系统消息】您需要玩本游戏至少 30 局才能在此房间内聊天。如果您有任何疑问，欢迎访问Lumo游戏社区 ";
const char kTooFast[] = "您的语速过快，请等5秒后继续发言";
const char kRefusedWords[] = "【系统消息】您的发言违反了规定，无法被发送";

}  // namespace

void CDlgRoom::SendChatLine(const std::string& text)
{
    m_sentLines.ResetRecall();
    if (text.empty())
        return;
    if (text.size() > kChatLineLimit) {
        SkinMessageBoxId("键入的消息字数限制是" + std::to_string(kChatLineLimit) + "字符！", kCaptionMainTitle,
                         m_hWnd, MB_OK, 0);
        return;
    }
    if (SendAdminCommand(text))
        return;
    const stRoomUser* own = GetOwnUser();
    if (own && own->nWin + own->nLose + own->nDraw < kGamesBeforeChat) {
        ShowSystemLine(m_nCurrentChatId, kGamesRule + GetChatPages().forum);
        return;
    }
    if (!MaySpeakInRooms()) {
        ShowSystemLine(m_nCurrentChatId, kTooFast);
        return;
    }
    UseRoomChatTurn();
    if (!IsTextAllowed(text.c_str())) {
        ShowSystemLine(m_nCurrentChatId, kRefusedWords);
        return;
    }
    m_sentLines.Add(text);
    if (!m_pSession)
        return;
    CChatTextFormat format;
    if (m_pSkin)
        format = m_pSkin->m_fmtChat;
    m_pSession->SendRoomChat(text, format.nHeight, format.nRed, format.nGreen, format.nBlue, m_nCurrentChatId);
}

BOOL CDlgRoom::SendAdminCommand(const std::string& text)
{
    // Administrators only; the room server checks again what each may do.
    if (g_CurrentUser.nUserId < 1 || g_CurrentUser.nUserId > kLastAdministratorId || text.compare(0, 2, "//") != 0)
        return FALSE;
    m_sentLines.Add(text);
    stAdminCommand command;
    if (!ParseAdminCommand(text, command))
        return FALSE;
    if (m_pSession)
        m_pSession->SendToServer(*BuildAdminCommand(command));
    return TRUE;
}

void CDlgRoom::RecallSentLine(int direction)
{
    const std::string* line = m_sentLines.Recall(direction);
    if (line && m_pInputBar)
        m_pInputBar->ShowRecalledLine(*line);
}
