// The chat line at the bottom of a map: a panel and an edit box in the top
// layer; Enter puts the text into the speech bubble of the player's person.
#include <cstdio>

#include "GUI/Controls/Dialog.h"
#include "GUI/Controls/Edit.h"
#include "GUI/Controls/Window.h"
#include "GUI/Frame/ChainManager.h"
#include "GUI/MAP/Manager/MapManager.h"
#include "GUI/MAP/Persons/MapPlayer.h"
#include "GUI/MAP/View/Map.h"

namespace {

// The last line entered, engine-wide.
char g_szChatText[QEdit::kTextSize];

struct ChatPlacement
{
    RECT panel;
    RECT edit;
    int maxLength;
};

// The full screen's line and the one of a map in a rectangle.
constexpr ChatPlacement kFullScreen{{152, 548, 647, 577}, {165, 554, 594, 568}, 64};
constexpr ChatPlacement kInRectangle{{152, 568, 647, 597}, {165, 574, 594, 588}, 54};

}  // namespace

void QMap::CreateChatLine(bool fullScreen)
{
    const ChatPlacement& at = fullScreen ? kFullScreen : kInRectangle;
    char panelImage[] = "pwEditBack";
    char caretImage[] = "EditCurs0";
    m_pChatPanel = new QWindow(at.panel.left, at.panel.top, at.panel.right, at.panel.bottom, panelImage, 1);
    m_pChatEdit = new QEdit(at.edit.left, at.edit.top, at.edit.right, at.edit.bottom, at.maxLength, caretImage, nullptr);
    CChainManager* frame = AfxGetChainManager();
    frame->Add(m_pChatPanel, CHAIN_LAYER_TOP);
    frame->Add(m_pChatEdit, CHAIN_LAYER_TOP);
    m_pChatEdit->GetFocus();
    m_pChatEdit->m_pfnOnEnter = MapEditOnEnter;
}

void QMap::MapEditOnEnter(void* area)
{
    auto* edit = static_cast<QEdit*>(area);
    const unsigned char* text = edit->GetText();
    std::snprintf(g_szChatText, sizeof g_szChatText, "%s", text ? reinterpret_cast<const char*>(text) : "");
    QMap* map = AfxGetMapManager()->GetCurMap();
    CMapPlayer* player = map ? map->GetMySelf() : nullptr;
    if (player && player->GetBubble())
        player->GetBubble()->SetContent(g_szChatText, nullptr);
    edit->ClearEdit();
}

const char* QMap::GetChatText()
{
    return g_szChatText;
}
