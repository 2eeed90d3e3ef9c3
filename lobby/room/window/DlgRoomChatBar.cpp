// The room's chat input bar under its chat panels, and what its buttons ask
// of the room: the chat font, the faces, the quick phrases and a phrase
// chosen from their menu.
#include "room/window/DlgRoom.h"

#include "room/dialogs/ChatBarActions.h"
#include "room/dialogs/DlgChatInputBar.h"
#include "store/Setting.h"

void CDlgRoom::CreateChatInputBar()
{
    m_pInputBar = MakeWindow<CDlgChatInputBar>(m_hWnd);
    m_pInputBar->SetRoom(this);
    const stRoomChatPages pages = GetChatPages();
    m_pInputBar->m_strServiceUrl = pages.service;
    m_pInputBar->m_strSearchUrl = pages.search;
    if (m_pInputBar->Create(m_hWnd))
        m_pInputBar->ShowWindow(SW_SHOW);
}

HWND CDlgRoom::GetChatInputBarWindow() const
{
    return m_pInputBar ? m_pInputBar->m_hWnd : nullptr;
}

// The choosers and the phrase menu are modal: a room closed meanwhile (a
// lost connection, the server's close) is deleted only after they return to
// the bar.
void CDlgRoom::OpenFontChooser(const RECT& button)
{
    CHandlerScope scope(*this);
    CSetting* setting = m_pHub ? m_pHub->GetPersonalSetting() : nullptr;
    if (m_pSkin && setting)
        ChooseChatFont(m_hWnd, button, *m_pSkin, *setting);
}

void CDlgRoom::OpenFacePicker(const RECT& button)
{
    CHandlerScope scope(*this);
    if (m_pSkin && m_pInputBar)
        PickChatFace(m_pInputBar->Edit(), button, *m_pSkin);
}

void CDlgRoom::OpenPhraseMenu()
{
    CHandlerScope scope(*this);
    ShowPhraseMenu(m_hWnd, m_pHub ? m_pHub->GetOwnerWindow() : m_hWnd, m_pSkin);
}

void CDlgRoom::KeepOpenDuring(const std::function<void()>& modalStep)
{
    CHandlerScope scope(*this);
    modalStep();
}

void CDlgRoom::OnPhraseCommand(UINT command)
{
    RunPhraseCommand(command, m_pSkin, m_hWnd, [this](const std::string& phrase) { SendChatLine(phrase); });
}

stRoomChatPages CDlgRoom::GetChatPages() const
{
    return m_pHub ? m_pHub->GetChatPages() : stRoomChatPages();
}
