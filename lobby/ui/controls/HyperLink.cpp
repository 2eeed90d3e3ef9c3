#include "ui/controls/HyperLink.h"

#include <shellapi.h>

#include "ui/core/LinkLaunch.h"
#include "ui/skin/HallMainWindow.h"

CHyperLink::CHyperLink() : m_crText(::GetSysColor(COLOR_WINDOWTEXT))
{
    ::GetObjectA(::GetStockObject(DEFAULT_GUI_FONT), sizeof m_lfFont, &m_lfFont);
    m_font.CreateFontIndirect(&m_lfFont);
}

void CHyperLink::Redraw()
{
    if (!m_hWnd)
        return;
    HWND parent = GetParent();
    if (!parent) {
        Invalidate(TRUE);
        UpdateWindow();
        return;
    }
    RECT place = GetWindowRect();
    ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&place), 2);
    ::RedrawWindow(parent, &place, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

CHyperLink& CHyperLink::SetText(const std::string& text)
{
    SetWindowText(text);
    Redraw();
    return *this;
}

CHyperLink& CHyperLink::SetTextColor(COLORREF colour)
{
    m_crText = colour;
    Redraw();
    return *this;
}

void CHyperLink::PreSubclassWindow()
{
    SetFont(m_font, FALSE);
}

CHyperLink& CHyperLink::SetUnderline(BOOL underline)
{
    m_lfFont.lfUnderline = underline ? TRUE : FALSE;
    CFont previous;
    previous.Attach(m_font.Detach());  // the label draws with it until the new one is set
    m_font.CreateFontIndirect(&m_lfFont);
    if (m_hWnd)
        SetFont(m_font, FALSE);
    Redraw();
    return *this;
}

CHyperLink& CHyperLink::SetNotify(BOOL notify)
{
    m_bNotify = notify;
    if (m_hWnd)
        ModifyStyle(notify ? 0 : SS_NOTIFY, notify ? SS_NOTIFY : 0);
    return *this;
}

CHyperLink& CHyperLink::SetLinkCursor(HCURSOR cursor)
{
    m_hLinkCursor = cursor;
    return *this;
}

CHyperLink& CHyperLink::SetUrl(const std::string& url, const char* postData)
{
    m_strUrl = url;
    m_strPostData = postData ? postData : "";
    return *this;
}

HBRUSH CHyperLink::OnReflectCtlColor(HDC dc, UINT type)
{
    if (type != CTLCOLOR_STATIC)
        return nullptr;
    ::SelectObject(dc, m_font);
    ::SetTextColor(dc, m_crText);
    ::SetBkMode(dc, TRANSPARENT);
    // The parent's background shows through, as behind its other labels.
    return static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH));
}

BOOL CHyperLink::OnEraseBkgnd(HDC dc)
{
    // A parent that clips its children paints nothing behind the link: it is
    // asked to paint its background here, so the text lies on it.
    HWND parent = ::GetParent(m_hWnd);
    if (!parent)
        return CStatic::OnEraseBkgnd(dc);
    POINT origin = {0, 0};
    ::MapWindowPoints(m_hWnd, parent, &origin, 1);
    POINT before = {0, 0};
    ::OffsetWindowOrgEx(dc, origin.x, origin.y, &before);
    ::SendMessageA(parent, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
    ::SetWindowOrgEx(dc, before.x, before.y, nullptr);
    return TRUE;
}

void CHyperLink::OnLButtonDown(UINT flags, POINT point)
{
    if (m_strUrl.empty())
        return;  // an inert label: not even default processing
    if (!m_strPostData.empty()) {
        if (IHallMainWindow* main = GetHallMainWindow())
            main->ShowHallPage(m_strUrl, TRUE, m_strPostData);
    } else if (IsWebLink(m_strUrl)) {
        // The address may come from remote configuration: other schemes
        // (files, programs, shell folders) are never opened.
        OpenInShell(m_strUrl);
    }
    CStatic::OnLButtonDown(flags, point);
}

void CHyperLink::OpenInShell(const std::string& url)
{
    ::ShellExecuteA(nullptr, "open", url.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

BOOL CHyperLink::OnSetCursor(HWND window, UINT hitTest, UINT message)
{
    if (!m_hLinkCursor)
        return CStatic::OnSetCursor(window, hitTest, message);
    ::SetCursor(m_hLinkCursor);
    return TRUE;
}
