/*
 * Makes each of the two windows when first needed and keeps it for later calls; a failed Create
 * drops the object, so the next call tries again.
 */
#include "hall/admin/AdminTools.h"

#include "hall/admin/DlgAdminBar.h"
#include "room/match/DlgNotice.h"

// Defined here, where both dialog classes are complete; the header only declares them.
CAdminTools::CAdminTools() = default;

CAdminTools::~CAdminTools()
{
    Release();
}

void CAdminTools::OnLogin(HWND panel, bool qualifies)
{
    if (!qualifies) {
        if (m_pBar)
            m_pBar->DestroyWindow();
        m_pBar.reset();
        return;
    }
    // A bar object that has lost its window does not count and is replaced.
    if (m_pBar && m_pBar->m_hWnd)
        return;
    m_pBar = MakeWindow<CDlgAdminBar>(panel, m_pHub);
    if (!m_pBar->Create(panel)) {
        m_pBar.reset();
        return;
    }
    m_pBar->ShowWindow(SW_SHOW);
}

BOOL CAdminTools::OnCommand(HWND panel, UINT id)
{
    if (id < ID_NOTICE_ENTER_POPUP || id > ID_NOTICE_INSTANT_CHAT)
        return FALSE;
    if (!m_pNotice) {
        m_pNotice = MakeWindow<CDlgNotice>(panel);
        if (!m_pNotice->Create(panel)) {
            m_pNotice.reset();
            return TRUE;
        }
    }
    // Set on every command because the dialog is reused: after 101, command 103 switches it to
    // kind 103.
    m_pNotice->SetReceiver(m_pHub);
    m_pNotice->SetKind(static_cast<int32_t>(id));
    m_pNotice->ShowWindow(SW_SHOW);
    return TRUE;
}

void CAdminTools::Release()
{
    if (m_pNotice)
        m_pNotice->DestroyWindow();
    m_pNotice.reset();
    if (m_pBar)
        m_pBar->DestroyWindow();
    m_pBar.reset();
}
