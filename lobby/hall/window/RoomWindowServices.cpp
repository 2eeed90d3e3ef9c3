// What the rooms ask of the main window besides opening and closing them:
// the forum that the games rule names, the chat input bar's service and
// search pages, the user's settings to change and the lobby's hot keys
// (whether a page lies on the portal's hosts: HallPages.cpp).
#include "hall/window/ViduDezoDlg.h"

#include "hall/login/HallConfigLoader.h"
#include "net/util/FileUtil.h"

namespace {

// The installation's pages, in the section [Pages] of PortalHosts.ini
// beside the program; none by default.
std::string InstalledPage(const char* key)
{
    char text[1024] = {};
    ::GetPrivateProfileStringA("Pages", key, "", text, sizeof text, (GetAppFolder() + "PortalHosts.ini").c_str());
    return text;
}

}  // namespace

stRoomChatPages CViduDezoDlg::GetChatPages() const
{
    stRoomChatPages pages;
    if (CHallConfigLoader* config = m_gameTree.Config()) {
        const stHallConfigValues values = config->GetValues();
        const auto forum = values.pages.find("FORUM");
        if (forum != values.pages.end())
            pages.forum = forum->second;
    }
    pages.service = InstalledPage("ChatService");
    pages.search = InstalledPage("ChatSearch");
    return pages;
}

CSetting* CViduDezoDlg::GetPersonalSetting()
{
    return m_bLoggedIn ? &m_setting : nullptr;
}

CDlgHotKey* CViduDezoDlg::GetHotKeys()
{
    return &m_hotKey;
}

void CViduDezoDlg::OpenHallPage(const std::string& linkKey, const std::string& postBody)
{
    ShowHallPage(GetRegionLink(linkKey), FALSE, postBody);
}
