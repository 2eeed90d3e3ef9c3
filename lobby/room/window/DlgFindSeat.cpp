/*
 * Turns the dialog's buttons into calls on the room: a search passes the chosen kind of seat, and
 * the others sit down, stand up or close. The room pointer may be cleared at any time through
 * SetRoom, so each action checks it first. Enter only hides the window, while Quit destroys it,
 * after which OnFinalMessage disposes of the object; it must therefore be created on the heap.
 */
#include "room/window/DlgFindSeat.h"

#include "DeviceContext.h"
#include "room/table/view/TableView.h"
#include "room/users/RoomUser.h"
#include "room/window/DlgRoom.h"
#include "room/window/RoomWindowResource.h"
#include "ui/skin/SkinConfig.h"
#include "ui/skin/UiResource.h"

namespace {

constexpr int kStandardButtonUnit = 4;
// In the order of m_buttons; OnInitDialog indexes this list by that array's size, so both need the
// same length.
constexpr UINT kButtonIds[] = {IDC_FIND_SEAT_SEARCH, IDC_FIND_SEAT_SIT, IDC_FIND_SEAT_STAND, IDC_FIND_SEAT_QUIT};

}  // namespace

CDlgFindSeat::CDlgFindSeat(HWND parent) : CSkinDialog(IDD_FIND_SEAT, parent) {}

BOOL CDlgFindSeat::OnInitDialog()
{
    CSkinDialog::OnInitDialog();
    TakeSkinsFromMainWindow();
    m_btnClose.SubclassDlgItem(IDC_SKIN_CLOSE, m_hWnd);
    for (size_t i = 0; i < m_buttons.size(); ++i)
        m_buttons[i].SubclassDlgItem(kButtonIds[i], m_hWnd);
    if (m_pControlSkin && m_pControlSkin->m_mapControlUnit.count(3))
        SkinCloseButton(m_btnClose);
    if (m_pControlSkin && m_pControlSkin->m_mapControlUnit.count(kStandardButtonUnit)) {
        for (CSkinButton& button : m_buttons) {
            ApplyControlSkin(button, kStandardButtonUnit, FALSE);
            button.SetShowText(TRUE);
            ApplyButtonSkin(button);
        }
    }
    ::CheckRadioButton(m_hWnd, IDC_FIND_SEAT_KIND_FIRST, IDC_FIND_SEAT_KIND_FIRST + 3,
                       IDC_FIND_SEAT_KIND_FIRST + m_nKind);
    m_strTitle = "查找座位";
    SetWindowText(m_strTitle);

    // No frame: the window is its client area.
    const RECT client = GetClientRect();
    SetWindowPos(nullptr, 0, 0, client.right, client.bottom, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    RECT work;
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    // Centred in the work area, which leaves out the taskbar: a client width of 400 in a work area
    // from 0 to 1280 puts the left edge at 440. The client size serves as the window size because
    // the step before made them equal.
    SetWindowPos(nullptr, work.left + (work.right - work.left - client.right) / 2,
                 work.top + (work.bottom - work.top - client.bottom) / 2, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    ShowWindow(SW_HIDE);
    ShowWindow(SW_SHOW);
    return TRUE;
}

BOOL CDlgFindSeat::OnCommand(UINT code, UINT id, HWND control)
{
    switch (id) {
    case IDC_FIND_SEAT_SEARCH:
        Search();
        return TRUE;
    case IDC_FIND_SEAT_SIT:
        SitDown();
        return TRUE;
    case IDC_FIND_SEAT_STAND:
        StandUp();
        return TRUE;
    case IDC_FIND_SEAT_QUIT:
    case IDC_SKIN_CLOSE:
        Quit();
        return TRUE;
    default:
        return CSkinDialog::OnCommand(code, id, control);
    }
}

void CDlgFindSeat::OnOK()
{
    // The base class is not called, so the window and the chosen kind survive until the room shows
    // the dialog again.
    ShowWindow(SW_HIDE);
}

void CDlgFindSeat::ReadSeatKind()
{
    // The radio ids follow the enum from 0, so the kind is the offset from the first id. If none
    // is checked, the previous kind stays.
    for (int kind = SEAT_ONE_EMPTY; kind <= SEAT_EMPTY_TABLE; ++kind)
        if (::IsDlgButtonChecked(m_hWnd, IDC_FIND_SEAT_KIND_FIRST + kind) == BST_CHECKED)
            m_nKind = kind;
}

void CDlgFindSeat::Search()
{
    // The buttons are read only here, so GetSeatKind tells the kind of the last search, not a
    // selection made since.
    ReadSeatKind();
    // Exactly one flag is true: SEAT_OCCUPIED_TABLE passes false, false, true, false.
    if (m_pRoom)
        m_pRoom->FindSeat(m_nKind == SEAT_ONE_EMPTY, m_nKind == SEAT_TWO_EMPTY, m_nKind == SEAT_OCCUPIED_TABLE,
                          m_nKind == SEAT_EMPTY_TABLE);
}

void CDlgFindSeat::SitDown()
{
    if (m_pRoom)
        m_pRoom->SitDownFromFindSeat();
}

void CDlgFindSeat::StandUp()
{
    if (!m_pRoom)
        return;
    const stRoomUser* own = m_pRoom->GetOwnUser();
    // Table and seat are copied before standing up, because the record may change or go during
    // that call. Afterwards they tell the table view which seat was left; -1 stands for none.
    const int table = own ? own->nTable : -1;
    const int seat = own ? own->nSeat : -1;
    m_pRoom->StandUp();
    // The room may have gone under a message box of the stand-up.
    if (m_pRoom)
        if (CTableView* view = m_pRoom->GetTableView())
            view->SetPreviousSeat(table, seat);
}

void CDlgFindSeat::Quit()
{
    // The room must drop its pointer before the window goes, or it would be left pointing at a
    // deleted dialog.
    if (m_pRoom)
        m_pRoom->ForgetFindSeat(this);
    m_pRoom = nullptr;
    // This must stay the last step: the object may be gone when the call returns, so no member may
    // be touched after it.
    DestroyWindow();
}

void CDlgFindSeat::OnPaint()
{
    CPaintDC dc(m_hWnd);
    PaintSkin(dc);
}
