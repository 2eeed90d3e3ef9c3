// The find-seat dialog's side of the room: opening it, and the search, the
// sit-down and the stand-up it asks the table view for.
#include "room/window/DlgRoom.h"

#include "net/util/UserMessage.h"
#include "room/table/view/TableView.h"
#include "room/window/DlgFindSeat.h"

namespace {

constexpr UINT kCaptionMainTitle = 102;
const char kPlayingCannotLeave[] = "用户正在游戏，不能离开";

}  // namespace

void CDlgRoom::OpenFindSeat()
{
    if (m_nRoomKind == ROOM_CHAT || m_bClosed)
        return;
    if (!m_pFindSeat) {
        // A new dialog shows itself.
        m_pFindSeat = new CDlgFindSeat(nullptr);
        m_pFindSeat->m_pControlSkin = m_pSkin;
        m_pFindSeat->m_pFrameSkin = m_pSkin2;
        m_pFindSeat->SetRoom(this);
        // The main window owns it: it stays above the main window when the
        // user clicks there.
        if (!m_pFindSeat->Create(::GetAncestor(m_hWnd, GA_ROOT))) {
            Dispose(m_pFindSeat);
            m_pFindSeat = nullptr;
            return;
        }
    }
    const stRoomUser* own = GetOwnUser();
    if (!own || own->nState == USER_PLAYING)
        return;
    if (m_pTableView)
        m_pTableView->ResetSeatSearch();
    m_pFindSeat->ShowWindow(SW_SHOW);
}

BOOL CDlgRoom::FindSeat(BOOL oneEmpty, BOOL twoEmpty, BOOL occupied, BOOL emptyTable)
{
    CHandlerScope scope(*this);
    return m_pTableView && !m_bClosed ? m_pTableView->FindFreeSeat(oneEmpty, twoEmpty, occupied, emptyTable) : FALSE;
}

void CDlgRoom::SitDownFromFindSeat()
{
    CHandlerScope scope(*this);
    const stRoomUser* own = GetOwnUser();
    if (m_nRoomKind == ROOM_CHAT || m_bClosed || !own || !m_pTableView)
        return;
    if (own->nState == USER_PLAYING) {
        SkinMessageBoxId(kPlayingCannotLeave, kCaptionMainTitle, nullptr, MB_OK, 0);
        return;
    }
    m_pTableView->SitAtFoundSeat();
}

int CDlgRoom::StandUp()
{
    CHandlerScope scope(*this);
    const stRoomUser* own = GetOwnUser();
    if (m_nRoomKind == ROOM_CHAT || m_bClosed || !own)
        return 0;
    switch (own->nState) {
    case USER_WATCHING:
    case USER_WAITING:
    case USER_READY:
        if (!m_pTableView)
            return 0;
        m_pTableView->RequestSit(own->nTable, own->nSeat, std::string());
        return 1;
    case USER_PLAYING:
        SkinMessageBoxId(kPlayingCannotLeave, kCaptionMainTitle, nullptr, MB_OK, 0);
        return 0;
    default:
        return own->nState;
    }
}

void CDlgRoom::ForgetFindSeat(CDlgFindSeat* dialog)
{
    if (dialog == m_pFindSeat)
        m_pFindSeat = nullptr;
}

void CDlgRoom::DestroyFindSeat()
{
    CDlgFindSeat* dialog = m_pFindSeat;
    m_pFindSeat = nullptr;
    if (!dialog)
        return;
    dialog->SetRoom(nullptr);
    // A button of the dialog may be what closes the room.
    Dispose(dialog);
}

void CDlgRoom::ShowRoomDialogs(BOOL shown)
{
    if (m_pFindSeat && m_pFindSeat->m_hWnd)
        m_pFindSeat->ShowWithRoomTab(shown);
    ShowCoinExchangeWithTab(shown);
}
