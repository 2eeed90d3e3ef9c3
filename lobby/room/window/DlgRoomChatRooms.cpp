// The chat rooms of a room window: each entered chat room is a chat panel
// in a tab beside the room's own chat; the tabs' clicks; the limits of
// chat rooms per room and in the whole lobby; the room server's chat-room
// events applied to the panels and to the voice group list of a chat
// room's room; creating a chat room and its password prompt.
#include "room/window/DlgRoom.h"

#include "net/util/UserMessage.h"
#include "net/wire/CurrentUser.h"
#include "room/dialogs/DlgCreateChatRoom.h"
#include "room/dialogs/DlgVoiceGroupList.h"
#include "room/panels/DlgChatGroup.h"
#include "room/session/RoomSession.h"
#include "room/window/RoomVoiceListOwner.h"
#include "store/GameRegistry.h"
#include "ui/controls/SkinMenu.h"
#include "ui/core/TextCut.h"
#include "ui/dialogs/DlgPassword.h"
#include "ui/tabs/TabCore.h"

namespace {

constexpr UINT kCaptionMainTitle = 102;
constexpr int kLimitSeconds = 30;
constexpr int kKickedSeconds = 30;
// Panels of one room, its own chat included: three chat rooms.
constexpr size_t kMaxPanelsPerRoom = 4;
// Counted over all rooms in g_nOpenChatRooms: with 8 open, CreateChatRoom refuses to ask for a
// ninth, even if its own room has none.
constexpr int kMaxChatRoomsInLobby = 8;
constexpr UINT kCloseChatRoomCommand = 32771;

// Chat rooms open in all rooms of the lobby (the rooms' own chats aside).
int g_nOpenChatRooms = 0;

uint32_t OwnUserId()
{
    return static_cast<uint32_t>(g_CurrentUser.nUserId);
}

}  // namespace

// The list keeps a raw pointer to the owner object, so that object is made first and kept in a
// member. If the window can't be created, m_pVoiceList goes back to null, which the row updates
// and SelectChatRoom test for.
void CDlgRoom::CreateVoiceGroupList()
{
    m_pVoiceListOwner = std::make_unique<CRoomVoiceListOwner>(*this);
    m_pVoiceList = MakeWindow<CDlgVoiceGroupList>(m_hWnd, m_pVoiceListOwner.get());
    if (!m_pVoiceList->Create(m_hWnd)) {
        m_pVoiceList.reset();
        return;
    }
    m_pVoiceList->ShowWindow(SW_SHOW);
}

// Also opens the room's own chat, id 0, which counts towards kMaxPanelsPerRoom but not towards the
// lobby count. An ownerId of -1 makes the current user the owner. The map holds a raw pointer to
// the new panel; CloseChatRoom gives it up through Dispose.
CDlgChatGroup* CDlgRoom::OpenChatRoom(uint32_t chatId, const std::string& name, BOOL addOwnUser, int mode,
                                      int ownerId)
{
    // A chat room entered again keeps its one panel and tab.
    if (CDlgChatGroup* open = FindChatPanel(chatId)) {
        SelectChatRoom(chatId);
        return open;
    }
    auto* panel = new CDlgChatGroup(static_cast<int>(chatId), name, this, mode);
    panel->SetOwnerId(ownerId == -1 ? g_CurrentUser.nUserId : ownerId);
    panel->Create(m_hWnd);
    if (CTabItem* item = m_chatTabs.AddPage(-1, name, *panel, -1))
        item->m_nId = static_cast<int>(chatId);
    // Must come before the next calls: ApplyVoiceVolume walks this map and SelectChatRoom looks
    // the panel up in it, so neither would reach the new panel otherwise.
    m_chatRooms[chatId] = panel;
    ApplyVoiceVolume(static_cast<int>(chatId));
    panel->ShowWindow(SW_RESTORE);
    if (addOwnUser)
        panel->AddMember(OwnUserId());
    SelectChatRoom(chatId);
    if (chatId != 0) {
        ++g_nOpenChatRooms;
        Relayout();
    }
    return panel;
}

// Brings a chat room's row, tab and panel to the front together. Returns FALSE and changes nothing
// when the user has no panel for the id, so callers may pass ids of chat rooms that were never
// entered.
BOOL CDlgRoom::SelectChatRoom(uint32_t chatId)
{
    CDlgChatGroup* panel = FindChatPanel(chatId);
    if (!panel)
        return FALSE;
    if (m_pVoiceList)
        m_pVoiceList->SelectRow(static_cast<int>(chatId));
    // In chat rooms the voice group list picks the row; the room's own chat
    // takes the keys.
    if (m_nRoomKind == ROOM_CHAT && chatId == 0)
        ::SetFocus(m_hWnd);
    for (int index = 0; index < m_chatTabs.GetItemCount(); ++index) {
        if (m_chatTabs.GetItem(index)->m_hPage == panel->m_hWnd) {
            // SendChatLine sends to this id, so it changes only once a tab showing the panel's
            // window has been found.
            m_nCurrentChatId = chatId;
            m_chatTabs.SelectItem(index);
            return TRUE;
        }
    }
    return FALSE;
}

// An id of -1 closes every panel at once, without a question, the room's own chat included. Any
// other call closes one chat room and refuses id 0. A kicked user gets a notice instead of a
// question.
BOOL CDlgRoom::CloseChatRoom(uint32_t chatId, BOOL kicked)
{
    if (chatId == static_cast<uint32_t>(-1)) {
        for (auto& [id, panel] : m_chatRooms) {
            // OpenChatRoom never counted the room's own chat, so it must not be taken off here.
            if (id != 0)
                --g_nOpenChatRooms;
            Dispose(panel);
            // Every panel is left on the server, the room's own (0) too.
            if (m_pSession && m_pSession->GetServerSocket())
                m_pSession->SendGroupQuit(id);
        }
        m_chatRooms.clear();
        // It would otherwise still point to the panel just disposed of.
        m_pRoomChat = nullptr;
        m_chatTabs.RemoveAllItems();
        return TRUE;
    }
    CDlgChatGroup* panel = chatId == 0 ? nullptr : FindChatPanel(chatId);
    if (!panel)
        return FALSE;
    // Copied now because the kicked notice needs the name after the panel has been disposed of.
    const std::string name = WithoutLoneLeadByte(panel->GetGroupName());
    if (!kicked) {
        const INT_PTR answer =
            SkinMessageBox("您是否退出聊天房间'" + name + "'?", "退出聊天房间", m_hWnd, MB_YESNO, 0);
        // The room may have closed its chat rooms meanwhile.
        if (answer != IDYES || m_bClosed || FindChatPanel(chatId) != panel)
            return FALSE;
    }
    // Taken out of the map before the message at the end shows, so lookups made meanwhile no
    // longer find the panel. The panel itself must last through the loop below, which compares its
    // window handle.
    m_chatRooms.erase(chatId);
    for (int index = 0; index < m_chatTabs.GetItemCount(); ++index) {
        if (m_chatTabs.GetItem(index)->m_hPage == panel->m_hWnd) {
            m_chatTabs.RemoveItem(index);
            --g_nOpenChatRooms;
            SelectChatRoom(0);
            break;
        }
    }
    Dispose(panel);
    Relayout();
    // The panel is already gone here, so FALSE from this path can also mean that only the leave
    // request was not sent. A kicked user sends none, since the server reported the removal
    // itself.
    if (!kicked)
        return m_pSession ? m_pSession->SendLeaveGroup(static_cast<int>(chatId)) : FALSE;
    SkinMessageBox("您已经被管理员踢出聊天房间'" + name + "'", "踢出聊天房间", m_hWnd, MB_OK, kKickedSeconds);
    return TRUE;
}

CDlgChatGroup* CDlgRoom::FindChatPanel(uint32_t chatId) const
{
    const auto found = m_chatRooms.find(chatId);
    return found == m_chatRooms.end() ? nullptr : found->second;
}

int CDlgRoom::GetOpenChatRoomCount()
{
    return g_nOpenChatRooms;
}

// TRUE means the limit is reached and the user has been told, so the caller must stop. With the
// room's own chat and three chat rooms the map holds 4 panels, and another is refused.
BOOL CDlgRoom::CheckChatRoomLimit()
{
    // The voice group list asks inside its own double click: a room closed
    // while the message shows goes only after the list has returned.
    CHandlerScope scope(*this);
    if (m_chatRooms.size() < kMaxPanelsPerRoom)
        return FALSE;
    SkinMessageBoxId("您在本房间已经加入太多的聊天群，请先退出不使用的群", kCaptionMainTitle, m_hWnd, MB_OK,
                     kLimitSeconds);
    return TRUE;
}

void CDlgRoom::AddChatRoomMember(uint32_t chatId, uint32_t userId)
{
    if (CDlgChatGroup* panel = FindChatPanel(chatId))
        panel->AddMember(userId);
}

int CDlgRoom::SetChatRoomMicState(uint32_t chatId, uint32_t userId, int state)
{
    CDlgChatGroup* panel = FindChatPanel(chatId);
    return panel ? panel->SetMicState(userId, state) : 0;
}

void CDlgRoom::UpdateVoiceGroupRow(int chatId, const std::string& name, int adminId, int memberCount, uint8_t voice,
                                   uint8_t password)
{
    if (m_pVoiceList)
        m_pVoiceList->SetRow(chatId, name, adminId, memberCount, voice, password);
}

void CDlgRoom::RemoveVoiceGroupRow(int chatId)
{
    if (m_pVoiceList)
        m_pVoiceList->RemoveRow(chatId);
}

// A chatId of -1 applies the level to every panel of this room; an id without a panel changes
// nothing.
void CDlgRoom::ApplyVoiceLevel(int chatId, int level)
{
    for (auto& [id, panel] : m_chatRooms) {
        if (chatId == -1 || static_cast<int>(id) == chatId)
            panel->SetVoiceLevel(level);
    }
}

void CDlgRoom::ApplyVoiceVolume(int chatId)
{
    if (m_pGame)
        ApplyVoiceLevel(chatId, m_pGame->GetVolume());
}

void CDlgRoom::ApplyVoiceSensitivity(int chatId)
{
    if (m_pGame)
        ApplyVoiceLevel(chatId, m_pGame->GetVolumeSensitivity());
}

// Panels without a voice link are passed over: they have no push-to-talk key or microphone mode to
// renew.
void CDlgRoom::ReapplyVoiceKeys()
{
    for (auto& [id, panel] : m_chatRooms) {
        if (panel->HasVoiceLink()) {
            panel->RegisterPushToTalkKey();
            panel->ApplyMicMode();
        }
    }
}

void CDlgRoom::SendMicState(int chatId, int on)
{
    if (m_pSession)
        m_pSession->SendMicState(chatId, static_cast<uint8_t>(on));
}

LRESULT CDlgRoom::OnChatTabMessage(UINT msg, WPARAM chatId)
{
    const auto id = static_cast<uint32_t>(chatId);
    switch (msg) {
    case WM_TAB_SELECTED:
        SelectChatRoom(id);
        break;
    case WM_TAB_RBUTTONUP:
        // The menu is modal, so the panel may be gone when it returns; CloseChatRoom looks the id
        // up again and then does nothing.
        if (id != 0 && FindChatPanel(id) && TrackChatTabMenu() == kCloseChatRoomCommand)
            CloseChatRoom(id, FALSE);
        break;
    case WM_TAB_DBLCLK:
        if (id != 0 && FindChatPanel(id))
            CloseChatRoom(id, FALSE);
        break;
    default:
        break;
    }
    return 0;
}

// TPM_RETURNCMD makes TrackPopupMenu return the chosen id rather than send WM_COMMAND, so the
// choice doesn't pass through OnCommand. The result is 0 when the menu is dismissed or can't be
// built.
UINT CDlgRoom::TrackChatTabMenu()
{
    CSkinMenu menu;
    if (!menu.CreatePopupMenu() || !menu.AppendMenu("关闭", MF_STRING, kCloseChatRoomCommand))
        return 0;
    POINT cursor = {};
    ::GetCursorPos(&cursor);
    HWND owner = m_pHub ? m_pHub->GetOwnerWindow() : m_hWnd;
    return static_cast<UINT>(::TrackPopupMenu(menu, TPM_RETURNCMD | TPM_NONOTIFY, cursor.x, cursor.y, 0, owner,
                                              nullptr));
}

// Only sends the request. The panel opens when the server's answer reaches OnChatRoomCreated.
void CDlgRoom::CreateChatRoom()
{
    if (CheckChatRoomLimit())
        return;
    if (g_nOpenChatRooms >= kMaxChatRoomsInLobby) {
        SkinMessageBoxId("您在其他房间已经加入太多的聊天群，请先退出不使用的群", kCaptionMainTitle, m_hWnd, MB_OK,
                         kLimitSeconds);
        return;
    }
    CDlgCreateChatRoom dialog(nullptr);
    dialog.m_pControlSkin = m_pSkin;
    dialog.m_pFrameSkin = m_pSkin2;
    // The callback returns true for a name already used by a panel open in this room; chat rooms
    // the user has not entered are not compared.
    const std::optional<stNewChatRoom> request = AskNewChatRoom(dialog, [this](const std::string& name) {
        for (const auto& [id, panel] : m_chatRooms) {
            if (panel->GetGroupName() == name)
                return true;
        }
        return false;
    });
    if (request && !m_bClosed && m_pSession)
        m_pSession->SendCreateGroup(request->bVoice ? 1 : 0, request->strName, request->strPassword);
}

// TRUE says only that the join request was sent, not that the server accepted the password.
// Cancelling, or a room closed while the dialog was up, sends nothing.
BOOL CDlgRoom::AskChatRoomPassword(int chatId, BOOL wrong)
{
    CDlgPassword dialog(wrong ? "密码错误,请重新输入聊天房间密码:" : "请输入聊天房间密码:", m_hWnd);
    dialog.m_pControlSkin = m_pSkin;
    dialog.m_pFrameSkin = m_pSkin2;
    if (dialog.DoModal() != IDOK || m_bClosed || !m_pSession)
        return FALSE;
    return m_pSession->SendJoinGroup(chatId, dialog.m_strPassword);
}

// The list row is updated for every chat room of the room, but the member is added only where the
// user has a panel open.
void CDlgRoom::OnChatRoomMemberJoined(int chatId, int userId, int adminId, int memberCount)
{
    if (m_pVoiceList)
        m_pVoiceList->UpdateRow(chatId, adminId, memberCount);
    if (static_cast<uint32_t>(userId) == OwnUserId())
        ::MessageBeep(MB_OK);
    AddChatRoomMember(static_cast<uint32_t>(chatId), static_cast<uint32_t>(userId));
}

void CDlgRoom::OnChatRoomCreated(int chatId, int creatorId, const std::string& name, int voice, int password)
{
    if (static_cast<uint32_t>(creatorId) == OwnUserId())
        OpenChatRoom(static_cast<uint32_t>(chatId), name, TRUE, voice, creatorId);
    if (m_pVoiceList)
        m_pVoiceList->SetRow(chatId, name, creatorId, 1, static_cast<uint8_t>(voice), static_cast<uint8_t>(password));
    // OpenChatRoom selected the chat room before its row existed, so the creator's selection is
    // repeated now that SetRow has run. For other users there is no panel, and their current tab
    // stays.
    SelectChatRoom(static_cast<uint32_t>(chatId));
}

// When the user leaves by choice, CloseChatRoom has already removed the panel before the server
// reports it, so only the list row is updated here.
void CDlgRoom::OnChatRoomLeft(int chatId, int userId, uint8_t kicked, int adminId, int memberCount)
{
    if (m_pVoiceList)
        m_pVoiceList->UpdateRow(chatId, adminId, memberCount);
    CDlgChatGroup* panel = FindChatPanel(static_cast<uint32_t>(chatId));
    if (!panel || chatId == 0)
        return;
    if (static_cast<uint32_t>(userId) == OwnUserId() && kicked)
        CloseChatRoom(static_cast<uint32_t>(chatId), TRUE);
    else
        panel->RemoveMember(static_cast<uint32_t>(userId));
}
