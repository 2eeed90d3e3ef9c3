// The room's coin exchange: the dialog the game client (914) and the
// chat-group bar open, and the balances it hands back after an exchange.
#include "room/window/DlgRoom.h"

#include "hall/account/DlgCoinExchange.h"
#include "net/wire/Package.h"
#include "room/core/RoomPackageType.h"
#include "room/session/RoomSession.h"

void CDlgRoom::OpenCoinExchange()
{
    if (!m_pCoinExchange)
        m_pCoinExchange = MakeWindow<CDlgCoinExchange>(this);
    if (!::IsWindow(m_pCoinExchange->m_hWnd)) {
        // A window of the desktop, so the room's tab hides it by hand.
        m_pCoinExchange->SetOwner(this);
        m_pCoinExchange->SetTellGame(FALSE);
        if (!m_pCoinExchange->Create(::GetDesktopWindow()))
            return;
    }
    m_coinExchangeTab.Forget();
    CWindow& dialog = *m_pCoinExchange;
    const RECT box = dialog.GetWindowRect();
    const int width = box.right - box.left, height = box.bottom - box.top;
    dialog.SetWindowPos(nullptr, (::GetSystemMetrics(SM_CXSCREEN) - width) / 2,
                        (::GetSystemMetrics(SM_CYSCREEN) - height) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    dialog.ShowWindow(SW_SHOW);
}

void CDlgRoom::ShowCoinExchangeWithTab(BOOL tabShown)
{
    if (!m_pCoinExchange || !::IsWindow(m_pCoinExchange->m_hWnd))
        return;
    m_coinExchangeTab.Follow(m_pCoinExchange->m_hWnd, tabShown);
}

void CDlgRoom::SendCoinsToGame(int32_t gameCoins, int32_t prepaid, BOOL tellGame)
{
    if (tellGame && m_pSession) {
        CPackage package(RPK_COIN_EXCHANGE, 1024);
        package.WriteByte(0).WriteInt(prepaid).WriteInt(gameCoins);
        m_pSession->SendToGame(package);
    }
    UpdateOwnBalances(gameCoins, prepaid);
}
