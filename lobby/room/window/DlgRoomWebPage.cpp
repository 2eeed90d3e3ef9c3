// The room's new-user page, asked once the own user's record arrives: the
// portal learns who entered. Only a page on the portal's hosts is asked,
// with the user's name and password, both percent-encoded; the answer is
// not read. The password goes only to a host the installation's own files
// name: the page comes from the game tree, downloaded over plain HTTP, so a
// host that only a downloaded file names gets the query with an empty
// password.
#include "room/window/DlgRoom.h"

#include "net/http/InternetHandle.h"
#include "net/wire/CurrentUser.h"
#include "room/session/RoomInfo.h"
#include "ui/core/SearchAddress.h"

BOOL CDlgRoom::NotifyRoomWebPage()
{
    const std::string page = m_pRoomInfo ? std::string(m_pRoomInfo->szNewUserUrl) : std::string();
    if (page.empty() || !m_pHub || !m_pHub->IsPortalPage(page))
        return TRUE;
    const std::string password = m_pHub->IsInstalledPortalPage(page) ? g_CurrentUser.strPassword : std::string();
    const std::string address =
        page + "?user=" + PercentEncode(g_CurrentUser.strAccount) + "&password=" + PercentEncode(password);
    CInternetHandle session(::InternetOpenA("LumoGame", INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0));
    if (!session)
        return TRUE;
    CInternetHandle request(::InternetOpenUrlA(session.Get(), address.c_str(), nullptr, 0,
                                               INTERNET_FLAG_TRANSFER_ASCII | INTERNET_FLAG_NO_CACHE_WRITE, 0));
    return TRUE;
}
