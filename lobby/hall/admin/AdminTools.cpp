#include "hall/admin/AdminTools.h"

#include "hall/admin/DlgAdminBar.h"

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
    if (m_pBar && m_pBar->m_hWnd)
        return;
    m_pBar = std::make_unique<CDlgAdminBar>(panel, m_pHub);
    if (!m_pBar->Create(panel)) {
        m_pBar.reset();
        return;
    }
    m_pBar->ShowWindow(SW_SHOW);
}

BOOL CAdminTools::OnCommand(HWND, UINT)
{
    return FALSE;
}

void CAdminTools::Release()
{
    if (m_pBar)
        m_pBar->DestroyWindow();
    m_pBar.reset();
}
