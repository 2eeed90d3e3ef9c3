// The main window as the game tree panel's owner: what the panel's clicks,
// menu and opens ask of the lobby, the partner games' login and hint, and
// the category tabs above the tree.
#include "hall/window/ViduDezoDlg.h"

#include "hall/dialogs/DlgMmoHint.h"
#include "hall/pages/PortalHosts.h"
#include "hall/start/ViduDezoApp.h"
#include "hall/tree/TreeLookups.h"
#include "net/wire/CurrentUser.h"
#include "ui/tabs/TabCore.h"
#include "ui/tabs/TabDrawer.h"

#include <iterator>

namespace {

// The category tabs: caption, image of the tree's image list, category.
struct stCategoryTab
{
    const char* caption;
    int image;
    int category;
};
constexpr stCategoryTab kCategoryTabs[] = {
    {"收藏", 4, 255}, {"所有", 5, 0}, {"单机", 6, 1}, {"棋牌", 7, 2}, {"休闲", 8, 3}, {"地方", 11, 5},
};
constexpr int kFirstCategoryTab = 1;  // "所有"

}  // namespace

void CViduDezoDlg::ShowTreePage(const std::string& url)
{
    ShowHallPage(url, FALSE, "");
}

BOOL CViduDezoDlg::OfferHallUpgrade()
{
    return AskHallUpgrade(FALSE);
}

BOOL CViduDezoDlg::LaunchInstalledGame(const std::string& gameKey)
{
    return TheLobbyApp().LaunchInstalledGame(gameKey, FALSE);
}

std::string CViduDezoDlg::GameKeyToOpenAfterLoad() const
{
    const stStartBlock& block = TheLobbyApp().m_startBlock;
    return ::GameKeyToOpenAfterLoad(block.nMode, block.szGameKey);
}

std::string CViduDezoDlg::GetLoginUserName() const
{
    return g_CurrentUser.strAccount;
}

std::string CViduDezoDlg::GetLoginPassword() const
{
    return g_CurrentUser.strPassword;
}

bool CViduDezoDlg::IsAntiAddictionHintDue() const
{
    return g_CurrentUser.nAntiAddiction != 0 && !CDlgMmoHint::IsHintOff(g_CurrentUser.nUserId);
}

void CViduDezoDlg::ShowAntiAddictionHint()
{
    CDlgMmoHint hint(m_hWnd, ProfilePageOn(GetAccountPageBase()));
    hint.DoModal();
}

void CViduDezoDlg::OpenWebAddress(const std::string& url)
{
    OpenInBrowser(url);
}

void CViduDezoDlg::SetUpCategoryTabs()
{
    ::SetWindowLongPtrA(m_categoryTabs.m_hWnd, GWL_STYLE, m_categoryTabs.GetStyle() | WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
    m_categoryTabs.SetFont(m_tabFont, FALSE);
    // Drawn as the room tabs, but on the left.
    StyleTabs(m_categoryTabs, CTabDrawer::kLeft, RECT{4, 4, 0, 0});
    for (int index = 0; index < static_cast<int>(std::size(kCategoryTabs)); ++index) {
        const stCategoryTab& tab = kCategoryTabs[index];
        if (CTabItem* item = m_categoryTabs.AddPage(index, tab.caption, m_gameTree.m_hWnd, tab.image))
            item->m_nId = tab.category;
    }
    m_categoryTabs.SelectItem(kFirstCategoryTab);
}

void CViduDezoDlg::OnCategorySelected(int category)
{
    m_gameTree.Invalidate();
    if (category >= 0)
        m_gameTree.SetCategory(category);
}
