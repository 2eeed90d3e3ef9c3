// The find-seat dialog ("查找座位") of a table room: the player picks what
// kind of seat to look for, "找位置" lets the table view find and show one,
// "坐 下" sits there, "站 起" acts on the player's own seat. Modeless and
// without a parent; the room creates it on first use and forgets it when it
// ends, and the dialog deletes itself once its window is gone.
#pragma once

#include <array>

#include "room/window/RoomTabFollower.h"
#include "ui/controls/SkinButton.h"
#include "ui/skin/SkinDialog.h"

class CDlgRoom;

class CDlgFindSeat : public CSkinDialog
{
public:
    // The kinds of seat, in the order of the radio buttons.
    enum enSeatKind
    {
        SEAT_ONE_EMPTY,
        SEAT_TWO_EMPTY,
        SEAT_OCCUPIED_TABLE,
        SEAT_EMPTY_TABLE,
    };

    explicit CDlgFindSeat(HWND parent);

    // The room the buttons act on; null lets the dialog go without telling
    // a room.
    void SetRoom(CDlgRoom* room) { m_pRoom = room; }
    int GetSeatKind() const { return m_nKind; }
    // Goes with its room's tab: hidden with the tab, and back with it only
    // when the tab took it away (one the user hid stays hidden).
    void ShowWithRoomTab(BOOL tabShown) { m_tabFollower.Follow(m_hWnd, tabShown); }

protected:
    BOOL OnInitDialog() override;
    // Enter hides the dialog; the room shows it again.
    void OnOK() override;
    BOOL OnCommand(UINT code, UINT id, HWND control) override;
    void OnPaint() override;
    void OnFinalMessage() override { Dispose(this); }

private:
    void ReadSeatKind();
    void Search();
    void SitDown();
    void StandUp();
    // Quit and the close button: the room forgets the dialog, which goes.
    void Quit();

    CSkinButton m_btnClose;
    std::array<CSkinButton, 4> m_buttons;  // search, sit down, stand up, quit
    int m_nKind = SEAT_ONE_EMPTY;
    CDlgRoom* m_pRoom = nullptr;
    CRoomTabFollower m_tabFollower;
};
