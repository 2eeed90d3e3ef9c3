// The main window's web pages: the hall page in the first room tab, the
// advertisement page, the scrolling link and the web buttons, with the
// addresses of the region file.
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <optional>

#include "net/wire/CurrentUser.h"
#include "net/util/FileUtil.h"
#include "hall/res/HallResource.h"
#include "net/util/PictureUtil.h"
#include "hall/pages/PortalHostFile.h"
#include "hall/pages/RegionFile.h"
#include "hall/login/HallConfigLoader.h"
#include "hall/web/WebAddress.h"
#include "net/http/PortalOrigins.h"
#include "room/session/RoomInfo.h"
#include "ui/tabs/TabDrawer.h"
#include "ui/tabs/TabPainter.h"
#include "hall/start/ViduDezoApp.h"
#include "hall/window/ViduDezoDlg.h"

namespace {

// Sets up the main window's tabs, hall page, advertisement page and scrolling link, and sends the
// web buttons' addresses to the hall page. SetUpPages has to run first, since it makes the windows
// and image lists the rest works on; ShowHallPage is then the way the buttons reach the hall page,
// bringing its tab to the front. Addresses come from the region file or from the loaded scene
// configuration. The same sources, with the portal's hosts and the downloaded lists, give the
// origins against which a page is judged to belong to the portal.
constexpr COLORREF kTabCaption = 0xFEFDFF;
constexpr COLORREF kLinkColour = 0xFF0000;
constexpr int kHallTabExtra = 27;
// Every link key of the region file.
const char* const kRegionLinkKeys[] = {"Store", "Vip", "Recharge", "LShow", "Community", "CS", "News", "Ad", "MainUrl"};

// A strip of images side by side, magenta keyed: `across` images of equal
// width, or square images of the strip's height when across is 0.
HIMAGELIST LoadKeyedStrip(const std::string& path, int across)
{
    CBitmap strip;
    if (!LoadBitmapFile(path, strip))
        return nullptr;
    BITMAP info = {};
    ::GetObjectA(strip, sizeof info, &info);
    // A strip 400 wide with 4 across gives images 100 wide; with across 0, a strip 18 high gives
    // images of 18 by 18.
    const int width = across > 0 ? info.bmWidth / across : info.bmHeight;
    HIMAGELIST images = ImageList_Create(width, info.bmHeight, ILC_COLOR24 | ILC_MASK, 4, 4);
    // The number of images added follows from the strip's width divided by the image width. The
    // list keeps its own copy of the pixels, so the strip may go when this returns.
    ImageList_AddMasked(images, strip, RGB(255, 0, 255));
    return images;
}

// The origin of a web page, or of an entry of the portal's hosts; a page
// that is no web page names none.
void AddPageOrigin(std::vector<stHttpOrigin>& origins, const std::string& page)
{
    if (const std::optional<stHttpOrigin> origin = ReadOrigin(page))
        origins.push_back(*origin);
}

void AddEntryOrigin(std::vector<stHttpOrigin>& origins, const std::string& entry)
{
    if (const std::optional<stHttpOrigin> origin = EntryOrigin(entry))
        origins.push_back(*origin);
}

bool IsAmong(const stHttpOrigin& origin, const std::vector<stHttpOrigin>& origins)
{
    return std::find(origins.begin(), origins.end(), origin) != origins.end();
}

} // namespace

std::string CViduDezoDlg::GetRegionLink(const std::string& key) const
{
    return ReadRegionLink(GetAppFolder(), g_HallRecord.nRegion, key, PortalHosts());
}

// Shared by the room tabs (top) and the category tabs (left), so a change here alters both. Normal
// and selected captions get one colour, so the colour of the text does not tell which tab is
// selected.
void CViduDezoDlg::StyleTabs(CSkinTabCtrl& tabs, int position, const RECT& margins)
{
    CTabDrawer& drawer = *tabs.GetDrawer();
    drawer.SetStyle(9);
    drawer.SetOrientation(position, &margins);
    drawer.SetPlainColors(FALSE);
    drawer.SetItemColors(FALSE);
    drawer.m_nClientFrame = 1;
    drawer.m_pPainter->m_clrTextNormal = drawer.m_pPainter->m_clrTextSelected = kTabCaption;
}

std::unique_ptr<CDlgWebBrowser> CViduDezoDlg::CreateWebPage(HWND parent, BOOL framed)
{
    return std::make_unique<CDlgWebBrowser>(parent, framed);
}

// Gives an empty address both before the configuration loader exists and when the configuration
// has no page of that name.
std::string CViduDezoDlg::ScenePage(const char* name) const
{
    if (!m_gameTree.Config())
        return {};
    // Held in a local so that the iterator below stays valid until the address is copied out.
    const stHallConfigValues values = m_gameTree.Config()->GetValues();
    const auto found = values.pages.find(name);
    return found == values.pages.end() ? std::string() : found->second;
}

// Gathers the narrower of the two lists: hosts, scene configuration and region links, without what
// config.xml or the game tree name. Entries that yield no origin are left out, and duplicates
// stay, which does not matter to a list that is only searched.
std::vector<stHttpOrigin> CViduDezoDlg::GetInstalledPortalOrigins() const
{
    // The hosts of PortalHosts.ini, as written: a host, a host with a port,
    // or an address.
    const stPortalHosts& hosts = PortalHosts();
    std::vector<stHttpOrigin> origins;
    for (const std::string* entry : {&hosts.shop, &hosts.portal, &hosts.payment, &hosts.avatarShow, &hosts.account})
        AddEntryOrigin(origins, *entry);
    // SceneConfig.xml's web bases and its pages.
    if (CHallConfigLoader* config = m_gameTree.Config()) {
        for (const std::string& base : config->GetWebBases())
            AddPageOrigin(origins, base);
        for (const auto& page : config->GetValues().pages)
            AddPageOrigin(origins, page.second);
    }
    // The region file's links.
    for (const char* key : kRegionLinkKeys)
        AddPageOrigin(origins, GetRegionLink(key));
    return origins;
}

// Starts from the installed list and only adds to it, so an origin accepted there is accepted here
// too.
std::vector<stHttpOrigin> CViduDezoDlg::GetPortalOrigins() const
{
    std::vector<stHttpOrigin> origins = GetInstalledPortalOrigins();
    // The origins that downloaded files name: config.xml's web and account
    // bases and start-message pages, the game tree's item and new-user
    // pages.
    if (CHallConfigLoader* config = m_gameTree.Config()) {
        const stHallConfigValues values = config->GetValues();
        for (const std::string* entry :
             {&values.webBase, &values.remote.accountServiceBase, &values.remote.accountPageBase})
            AddEntryOrigin(origins, *entry);
        for (const stStartMessage& message : values.remote.startMessages)
            AddPageOrigin(origins, message.url);
    }
    for (const auto& record : m_gameTree.Tree().Records()) {
        AddPageOrigin(origins, record.second->szUrl);
        AddPageOrigin(origins, record.second->szNewUserUrl);
    }
    return origins;
}

// An address that does not parse is no portal page; the && keeps the unfilled structure from being
// judged.
bool CViduDezoDlg::IsPortalPage(const std::string& address) const
{
    stHttpAddress page;
    return ParseHttpAddress(address, page) && IsPortalPage(page);
}

bool CViduDezoDlg::IsInstalledPortalPage(const std::string& address) const
{
    stHttpAddress page;
    return ParseHttpAddress(address, page) && IsInstalledPortalPage(page);
}

bool CViduDezoDlg::IsPortalPage(const stHttpAddress& address) const
{
    // The portal's own origins (its web bases and download base), and
    // those its lists of pages name.
    const stHttpOrigin origin = OriginOf(address);
    // The lists are gathered anew at each question, so a configuration or game tree loaded later
    // counts at once. The cheaper test comes first and spares that work when it succeeds.
    return IsPortalOrigin(origin) || IsAmong(origin, GetPortalOrigins());
}

// Stricter than IsPortalPage: neither IsPortalOrigin nor the downloaded names are asked, so a page
// known only from the game tree passes there and fails here.
bool CViduDezoDlg::IsInstalledPortalPage(const stHttpAddress& address) const
{
    return IsAmong(OriginOf(address), GetInstalledPortalOrigins());
}

// The order matters: the image lists come before the tabs that draw from them, and the font before
// SetUpCategoryTabs, which uses it.
void CViduDezoDlg::SetUpPages()
{
    const std::string folder = GetAppFolder();
    m_hTabButtons = LoadKeyedStrip(folder + "skin\\tabnavigate.bmp", 4);
    m_hTreeImages = LoadKeyedStrip(folder + "Pic\\game.bmp", 0);

    m_roomTabs.SubclassDlgItem(IDC_ROOM_TAB, m_hWnd);
    m_roomTabs.SetButtonImageList(m_hTabButtons);
    m_categoryTabs.SetButtonImageList(m_hTabButtons);
    // Without the picture file the tabs simply go without item images.
    if (m_hTreeImages) {
        m_roomTabs.SetImageList(m_hTreeImages);
        m_categoryTabs.SetImageList(m_hTreeImages);
    }
    LOGFONTA description = {};
    // A negative height asks for characters 12 units high, not a cell of 12.
    description.lfHeight = -12;
    description.lfCharSet = GB2312_CHARSET;
    lstrcpyA(description.lfFaceName, "宋体");
    m_tabFont.CreateFontIndirect(&description);
    m_roomTabs.SetFont(m_tabFont, FALSE);
    SetUpCategoryTabs();
    ::SetWindowLongPtrA(m_roomTabs.m_hWnd, GWL_STYLE, m_roomTabs.GetStyle() | WS_CLIPSIBLINGS);

    StyleTabs(m_roomTabs, CTabDrawer::kTop, RECT{14, 4, 0, 0});

    m_pHallPage = CreateWebPage(m_roomTabs.m_hWnd, TRUE);
    // The tab holds the page's window, so it is added only once that window exists. As tab 0 it is
    // the one ShowHallPage returns to.
    if (m_pHallPage->CreatePage(m_roomTabs.m_hWnd)) {
        m_pHallPage->ShowWindow(SW_SHOW);
        m_pHallPage->Navigate(GetRegionLink("MainUrl"), FALSE, nullptr);
        if (CTabItem* hall = m_roomTabs.AddPage(0, "游戏大厅", m_pHallPage->m_hWnd, 0, kHallTabExtra))
            hall->m_nId = 0;
    }

    // Unlike the hall page, this one is a child of the main window itself and has no frame.
    m_pAdPage = CreateWebPage(m_hWnd, FALSE);
    if (m_pAdPage->CreatePage(m_hWnd)) {
        m_pAdPage->Navigate(GetRegionLink("Ad"), FALSE, nullptr);
        m_pAdPage->ShowWindow(SW_SHOW);
    }

    m_scrollLink.SubclassDlgItem(IDC_SCROLL_LINK, m_hWnd);
    m_scrollLink.SetNotify(TRUE);
    m_scrollLink.SetLinkCursor(::LoadCursorA(CApplication::GetInstance(), MAKEINTRESOURCEA(IDC_LINK_HAND)));
    m_scrollLink.SetUrl(GetRegionLink("MainUrl"));
    m_scrollLink.SetTextColor(kLinkColour);
    m_scrollLink.SetText("Lumo游戏火热上线");
    m_scrollLink.SetUnderline(TRUE);
}

void CViduDezoDlg::ShowHallPage(const std::string& url, BOOL force, const std::string& postData)
{
    // Empty post data becomes a null pointer, so the page is opened without any.
    if (m_pHallPage)
        m_pHallPage->Navigate(url, force, postData.empty() ? nullptr : postData.c_str());
    // Navigating alone would leave a room's tab in front. The layout is redone only when the tab
    // really changes.
    if (m_roomTabs.GetItemCount() > 0 && m_roomTabs.GetCurSel() != 0) {
        m_roomTabs.SelectItem(0);
        const RECT client = GetClientRect();
        Layout(client.right, client.bottom);
    }
}

void CViduDezoDlg::OnWebCommand(UINT id)
{
    // Only the Store and LShow pages are given the ticket, and those two are also forced; the
    // other buttons just open their address.
    const std::string query = "q=" + g_CurrentUser.strTicket;
    switch (id) {
    case IDC_STORE:
        ShowHallPage(GetRegionLink("Store"), TRUE, query);
        break;
    case IDC_LSHOW:
        ShowHallPage(GetRegionLink("LShow"), TRUE, query);
        break;
    case IDC_COMMUNITY:
        ShowHallPage(GetRegionLink("Community"), FALSE, "");
        break;
    case IDC_SERVICE:
        ShowHallPage(GetRegionLink("CS"), FALSE, "");
        break;
    case IDC_VIP:
        ShowHallPage(GetRegionLink("Vip"), FALSE, "");
        break;
    case IDC_RECHARGE:
        ShowHallPage(GetRegionLink("Recharge"), FALSE, "");
        break;
    case IDC_HALL_HOME:
        // Before the configuration is loaded this address is empty, yet the hall tab still comes
        // to the front. ChangeUser also ends here, to leave the former user's page.
        ShowHallPage(ScenePage("HOMEPAGE"), FALSE, "");
        break;
    case IDC_RICH_PAGE:
        ShowHallPage(ScenePage("RICH"), FALSE, "");
        break;
    default:
        break;
    }
}
