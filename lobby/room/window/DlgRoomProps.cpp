// The room's props: the server's prop packages applied to the own user's
// props and passed on to the game client in its forms; both lists handed
// to a game client that connects for the first time.
#include "room/window/DlgRoom.h"

#include "net/wire/CurrentUser.h"
#include "net/wire/Package.h"
#include "room/core/RoomPackageType.h"
#include "room/session/RoomSession.h"

namespace {

// Keeps the two packages apart for the game client.
constexpr DWORD kPropPauseMs = 10;

}  // namespace

BOOL CDlgRoom::OnPropPackage(int32_t type, CPackage& package)
{
    std::unique_ptr<CPackage> toGame;
    bool passOn = false;  // the received package goes on as it came
    const stRoomUser* own = GetOwnUser();
    switch (type) {
    case RPK_PROP_RECORDS: m_roomProps.OnPropRecords(package); break;
    case RPK_PROP_GAIN: {
        // A practice-coin room tells the game client the room's own coins.
        const int32_t roomCoins = own ? own->nGameCoin : 0;
        stPropBalances balances;
        bool gained = false;
        toGame = m_roomProps.OnPropGain(package, m_bPractice && own ? &roomCoins : nullptr, &balances);
        gained = toGame->GetLength() > CPackage::HEADER_SIZE + 1;
        if (gained)
            UpdateOwnBalances(balances.nGameCoin, balances.nSecondBalance);
        break;
    }
    case RPK_PROP_ADD: toGame = m_roomProps.OnPropAdd(package, false); break;
    case RPK_PROP_ADD_FOR_GAME: toGame = m_roomProps.OnPropAdd(package, true); break;
    case RPK_PROP_USE_ON_USERS:
        toGame = m_roomProps.OnPropUseOnUsers(package, static_cast<uint32_t>(g_CurrentUser.nUserId));
        break;
    case RPK_PROP_REMOVE: toGame = m_roomProps.OnPropRemove(package, false); break;
    case RPK_PROP_REMOVE_FOR_GAME: toGame = m_roomProps.OnPropRemove(package, true); break;
    case RPK_PROP_USE_RESULT: m_roomProps.OnPropUseResult(package); passOn = true; break;
    case RPK_PROP_SPEND_RESULT: m_roomProps.OnPropSpendResult(package); passOn = true; break;
    case RPK_PROP_GAIN_RESULT: m_roomProps.OnPropGainResult(package); passOn = true; break;
    case RPK_PROP_LIST: m_roomProps.OnPropList(package); break;
    default: return FALSE;
    }
    if (!m_pSession)
        return TRUE;
    if (toGame)
        m_pSession->SendToGame(*toGame);
    else if (passOn)
        m_pSession->SendToGame(package);
    return TRUE;
}

void CDlgRoom::UpdateOwnBalances(int32_t gameCoins, int32_t secondBalance)
{
    if (stRoomUser* own = FindUserRecord(static_cast<uint32_t>(g_CurrentUser.nUserId)); own && !m_bPractice) {
        own->nGameCoin = gameCoins;
        RefreshUserRow(own->dwUserId);
    }
    // The lobby-wide pair the user information panel shows: game coins
    // and L币.
    if (g_CurrentUser.info.dwGameCoin == static_cast<uint32_t>(gameCoins) && g_CurrentUser.nPrepaid == secondBalance)
        return;
    g_CurrentUser.info.dwGameCoin = static_cast<uint32_t>(gameCoins);
    g_CurrentUser.nPrepaid = secondBalance;
    if (m_pHub)
        m_pHub->RefreshUserInfoPanel();
}

BOOL CDlgRoom::SendPropsToGame()
{
    if (!m_pSession)
        return TRUE;
    const std::unique_ptr<CPackage> records = m_roomProps.BuildRecordsPackage();
    ::Sleep(kPropPauseMs);
    m_pSession->SendToGame(*records);
    const std::unique_ptr<CPackage> owned = m_roomProps.BuildOwnedPackage();
    ::Sleep(kPropPauseMs);
    m_pSession->SendToGame(*owned);
    return TRUE;
}
