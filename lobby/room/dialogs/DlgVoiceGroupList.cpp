/*
 * Keeps one list row per chat room and turns a double click into showing or joining that room.
 * Each row carries the chat room's id as its item data, and SetRow, UpdateRow, RemoveRow and
 * SelectRow find their row through FindRow, so callers never depend on row positions. The voice
 * image set by SetRow is also state: OnDblClk reads it back to tell a voice chat room. Everything
 * about users, tabs and requests goes through m_pRoom, which must outlive the calls made here.
 */
#include "room/dialogs/DlgVoiceGroupList.h"

#include <commctrl.h>

#include "Application.h"
#include "net/util/UserMessage.h"
#include "room/dialogs/DialogsResource.h"
#include "ui/skin/UiResource.h"

namespace {

// Column positions; they must match the order of the captions in kColumns.
enum enColumn
{
    COLUMN_NAME = 0,
    COLUMN_ADMIN = 1,
    COLUMN_MEMBERS = 2,
    COLUMN_PASSWORD = 3,
};

const char kColumns[] = "聊天房间名称, 100;管理员,75;人数,75;需要密码,75";
// COLORREF holds blue, green, red from the high byte down: 0x3CF1FB is red FB, green F1, blue 3C,
// a light yellow.
constexpr COLORREF kEvenRow = 0x3CF1FB;
constexpr COLORREF kOddRow = 0x44BEFF;
constexpr COLORREF kBackground = 0x77C3FF;

}  // namespace

CDlgVoiceGroupList::CDlgVoiceGroupList(HWND parent, IVoiceGroupListOwner* room)
    : CDialog(IDD_VOICE_GROUP_LIST, parent), m_pRoom(room)
{
    m_hImages = ImageList_Create(16, 16, ILC_COLOR32 | ILC_MASK, 1, 1);
}

CDlgVoiceGroupList::~CDlgVoiceGroupList()
{
    // The window goes before the image list, which its list control draws from.
    if (m_hWnd)
        DestroyWindow();
    ImageList_Destroy(m_hImages);
}

BOOL CDlgVoiceGroupList::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_list.SubclassDlgItem(IDC_VOICE_GROUP_LIST, m_hWnd);
    if (HICON mark = static_cast<HICON>(::LoadImageA(CApplication::GetInstance(), MAKEINTRESOURCEA(IDI_VOICE_MARK),
                                                     IMAGE_ICON, 16, 16, LR_DEFAULTCOLOR))) {
        // The first icon added gets index 0, which is kVoiceImage. The image list keeps its own
        // copy, so the icon can be destroyed at once.
        ImageList_AddIcon(m_hImages, mark);
        ::DestroyIcon(mark);
    }
    // Only a chat room's room lists its chat rooms.
    if (m_pRoom->GetRoomKind() != ROOM_CHAT)
        return TRUE;
    ListView_SetImageList(m_list, m_hImages, LVSIL_SMALL);
    ListView_SetExtendedListViewStyleEx(m_list, LVS_EX_FULLROWSELECT | LVS_EX_INFOTIP,
                                        LVS_EX_FULLROWSELECT | LVS_EX_INFOTIP);
    m_list.SetColumns(kColumns);
    m_list.SubclassHeader();
    m_list.m_clrEvenRow = kEvenRow;
    m_list.m_clrOddRow = kOddRow;
    ListView_SetBkColor(m_list, kBackground);
    ListView_SetTextBkColor(m_list, kBackground);
    ListView_SetTextColor(m_list, 0);
    // Rows are ordered by member count, another reason to look a row up by id and not to remember
    // its position.
    m_list.SortItems(COLUMN_MEMBERS, TRUE);
    return TRUE;
}

void CDlgVoiceGroupList::OnSize(UINT type, int width, int height)
{
    CDialog::OnSize(type, width, height);
    // WM_SIZE can arrive before OnInitDialog has bound the list.
    if (!m_list.m_hWnd)
        return;
    m_list.MoveWindow(0, 0, width, height);
    m_list.ShowWindow(SW_SHOW);
}

int CDlgVoiceGroupList::FindRow(int chatRoomId) const
{
    for (int row = 0; row < m_list.GetItemCount(); ++row) {
        if (static_cast<int>(m_list.GetItemData(row)) == chatRoomId)
            return row;
    }
    return -1;
}

std::string CDlgVoiceGroupList::AdminName(int adminId) const
{
    // A user missing from the room's map gives an empty name; a later SetRow or UpdateRow looks
    // the name up again.
    const stRoomUser* admin = m_pRoom->FindUser(static_cast<uint32_t>(adminId));
    return admin ? admin->strNickName : std::string();
}

void CDlgVoiceGroupList::SetRow(int chatRoomId, const std::string& name, int adminId, int memberCount, uint8_t voice,
                                uint8_t password)
{
    int row = FindRow(chatRoomId);
    if (row < 0) {
        // The row returned by the insertion is used from here on; a negative one means that
        // nothing was inserted.
        row = m_list.InsertItem(m_list.GetItemCount(), name);
        if (row < 0)
            return;
        // Without the id FindRow would miss this row, and the next SetRow would add a second one.
        m_list.SetItemData(row, chatRoomId);
    }
    // -1 means no image, and clears the mark if the row had one.
    m_list.SetItemImage(row, COLUMN_NAME, voice ? kVoiceImage : -1);
    m_list.SetCellText(row, COLUMN_NAME, name);
    m_list.SetCellText(row, COLUMN_ADMIN, AdminName(adminId));
    m_list.SetCellText(row, COLUMN_MEMBERS, std::to_string(memberCount));
    m_list.SetCellText(row, COLUMN_PASSWORD, password ? "是" : "否");
}

BOOL CDlgVoiceGroupList::UpdateRow(int chatRoomId, int adminId, int memberCount)
{
    const int row = FindRow(chatRoomId);
    if (row < 0)
        return FALSE;
    m_list.SetCellText(row, COLUMN_ADMIN, AdminName(adminId));
    // A negative count is shown as 0.
    m_list.SetCellText(row, COLUMN_MEMBERS, std::to_string(memberCount < 0 ? 0 : memberCount));
    return TRUE;
}

void CDlgVoiceGroupList::RemoveRow(int chatRoomId)
{
    const int row = FindRow(chatRoomId);
    if (row < 0)
        return;
    m_list.DeleteItem(row);
    m_list.SyncScrollBars(FALSE);
}

void CDlgVoiceGroupList::SelectRow(int chatRoomId)
{
    const int row = FindRow(chatRoomId);
    if (row < 0)
        return;
    ::SetFocus(m_hWnd);
    m_list.SetItemStates(row, 2);  // 2 selects
}

LRESULT CDlgVoiceGroupList::OnNotify(NMHDR* header)
{
    if (header->idFrom == IDC_VOICE_GROUP_LIST && header->code == NM_DBLCLK) {
        const int row = reinterpret_cast<NMITEMACTIVATE*>(header)->iItem;
        // The click may open message boxes, so it runs inside the room's guard. The row is
        // captured by value and does not depend on the notification header.
        m_pRoom->KeepOpenDuring([this, row] { OnDblClk(row); });
        return 0;
    }
    return CDialog::OnNotify(header);
}

void CDlgVoiceGroupList::OnDblClk(int row)
{
    // A double click beside the rows reports item -1.
    if (row < 0)
        return;
    const int chatRoomId = static_cast<int>(m_list.GetItemData(row));
    // Tested before the limits, since showing a chat room the user is already in opens nothing
    // new.
    if (m_pRoom->IsInChatRoom(chatRoomId)) {
        m_pRoom->SelectChatRoom(chatRoomId);
        return;
    }
    if (m_pRoom->CheckChatRoomLimit())
        return;
    // The row's image stands for the voice flag, which is not stored elsewhere in this class.
    if (GetChatGroupPanel() && m_list.GetItemImage(row, COLUMN_NAME) == kVoiceImage) {
        SkinMessageBoxId("您已经在一个语音群中，需要关闭现有的语音群，才可以加入其他的语音群。\n同一时间，只能存在一个语音群",
                         IDS_PRODUCT_TITLE, nullptr, MB_OK, 30);
        return;
    }
    m_pRoom->SendJoinGroup(chatRoomId, "");
}
