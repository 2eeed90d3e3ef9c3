// The room's new-user page, asked once the own user's record arrives: the
// portal learns who entered. Only a page on the portal's hosts is asked,
// with the user's name and password, both percent-encoded; the answer is
// not read. The password goes only to a host the installation's own files
// name: the page comes from the game tree, downloaded over plain HTTP, so a
// host that only a downloaded file names gets the query with an empty
// password.
#include "room/window/DlgRoom.h"

#include "net/http/HttpAddress.h"
#include "net/http/InternetHandle.h"
#include "net/wire/CurrentUser.h"
#include "room/session/RoomInfo.h"
#include "ui/core/SearchAddress.h"

BOOL CDlgRoom::NotifyRoomWebPage()
{
    // Read once: the hub judges this reading and the request goes to its
    // host and port, never to what another reader makes of the text.
    stHttpAddress page;
    if (!m_pRoomInfo || !m_pHub || !ParseHttpAddress(m_pRoomInfo->szNewUserUrl, page) || !m_pHub->IsPortalPage(page))
        return TRUE;
    const std::string password = m_pHub->IsInstalledPortalPage(page) ? g_CurrentUser.strPassword : std::string();
    const std::string target =
        page.target + "?user=" + PercentEncode(g_CurrentUser.strAccount) + "&password=" + PercentEncode(password);
    CInternetHandle session(::InternetOpenA("LumoGame", INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0));
    if (!session)
        return TRUE;
    CInternetHandle connection(::InternetConnectA(session.Get(), ConnectHost(page).c_str(), page.port, nullptr, nullptr,
                                                  INTERNET_SERVICE_HTTP, 0, 0));
    if (!connection)
        return TRUE;
    CInternetHandle request(::HttpOpenRequestA(connection.Get(), "GET", target.c_str(), nullptr, nullptr, nullptr,
                                               INTERNET_FLAG_TRANSFER_ASCII | INTERNET_FLAG_NO_CACHE_WRITE |
                                                   INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_AUTO_REDIRECT |
                                                   (page.secure ? INTERNET_FLAG_SECURE : 0),
                                               0));
    if (request)
        ::HttpSendRequestA(request.Get(), nullptr, 0, nullptr, 0);
    return TRUE;
}
