#include "hall/pages/PlainWebPage.h"

#include "DeviceContext.h"
#include "GdiObject.h"
#include "hall/res/HallResource.h"

namespace {

constexpr COLORREF kSheet = RGB(250, 251, 253);
constexpr COLORREF kAddressText = RGB(120, 130, 150);

} // namespace

CPlainWebPage::CPlainWebPage() : CDialog(IDD_WEB_PAGE) {}

BOOL CPlainWebPage::CreatePage(HWND parent)
{
    return Create(parent);
}

void CPlainWebPage::Navigate(const std::string& url, BOOL force, const char* postData)
{
    const bool same = ::lstrcmpiA(url.c_str(), m_strUrl.c_str()) == 0;
    if (same && !force && !postData)
        return;
    m_strUrl = url;
    m_strPostData = postData ? postData : "";
    ++m_nNavigations;
    if (m_hWnd)
        Invalidate();
}

void CPlainWebPage::OnPaint()
{
    PAINTSTRUCT paint;
    HDC dc = ::BeginPaint(m_hWnd, &paint);
    RECT client = GetClientRect();
    CBrush sheet;
    sheet.CreateSolidBrush(kSheet);
    ::FillRect(dc, &client, sheet);
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, kAddressText);
    ::SelectObject(dc, GetFont());
    RECT line = client;
    ::InflateRect(&line, -12, -12);
    ::DrawTextA(dc, m_strUrl.c_str(), -1, &line, DT_SINGLELINE | DT_TOP | DT_LEFT | DT_NOPREFIX | DT_PATH_ELLIPSIS);
    ::EndPaint(m_hWnd, &paint);
}
