// The room's new-user page, asked once the own user's record arrives: the
// portal learns who entered. It is asked through the network gate, so a
// host that never answers holds the room no longer than the gate's bound. Only a page on the portal's hosts is asked,
// with the user's name and password, both percent-encoded; the answer is
// not read. The password goes only to a host the installation's own files
// name: the page comes from the game tree, downloaded over plain HTTP, so a
// host that only a downloaded file names gets the query with an empty
// password.
#include "room/window/DlgRoom.h"

#include "net/http/HttpAddress.h"
#include "net/http/PageNotice.h"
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
    stHttpAddress withUser = page;
    withUser.target =
        page.target + "?user=" + PercentEncode(g_CurrentUser.strAccount) + "&password=" + PercentEncode(password);
    // Through the network gate, within its bound, the window painting
    // meanwhile; a redirect is not followed, the query going to the host
    // judged only.
    stPageNotice notice;
    notice.url = AddressText(withUser);
    notice.followRedirects = false;
    notice.textTransfer = true;
    SendPageNotice(notice);
    return TRUE;
}
