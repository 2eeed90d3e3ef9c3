// The chat rooms of a chat room's room, one row each: name (with the voice
// mark for a voice chat room), administrator, member count and whether a
// password is asked. The rows follow the room server's packages one by one.
// A double click joins the chat room, or shows it when the user is in it.
#pragma once

#include <string>

#include "Dialog.h"
#include "room/dialogs/VoiceGroupListOwner.h"
#include "ui/controls/UserListCtrl.h"

class CDlgVoiceGroupList : public CDialog
{
public:
    // The voice mark's image in the list's image list.
    static constexpr int kVoiceImage = 0;

    CDlgVoiceGroupList(HWND parent, IVoiceGroupListOwner* room);
    ~CDlgVoiceGroupList() override;

    // Adds the chat room's row, or updates it.
    void SetRow(int chatRoomId, const std::string& name, int adminId, int memberCount, uint8_t voice,
                uint8_t password);
    // FALSE when the chat room has no row.
    BOOL UpdateRow(int chatRoomId, int adminId, int memberCount);
    void RemoveRow(int chatRoomId);
    // Selects the chat room's row and takes the focus.
    void SelectRow(int chatRoomId);

    CUserListCtrl& List() { return m_list; }
    // The row of the chat room, or -1.
    int FindRow(int chatRoomId) const;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}
    void OnSize(UINT type, int width, int height) override;
    LRESULT OnNotify(NMHDR* header) override;

private:
    void OnDblClk(int row);
    std::string AdminName(int adminId) const;

    IVoiceGroupListOwner* m_pRoom;
    CUserListCtrl m_list;
    HIMAGELIST m_hImages = nullptr;
};
