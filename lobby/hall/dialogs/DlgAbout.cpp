/*
 * Fills a small skinned box with the main window's title and a version number read from the
 * registry. OnInitDialog does the work once: it takes the skins and buttons, builds the texts,
 * then sizes the window and places the controls. After that OnPaint just draws the skin.
 */
#include "hall/dialogs/DlgAbout.h"

#include <cstdio>

#include "hall/res/HallResource.h"
#include "store/RegValue.h"

namespace {

constexpr int kWidth = 300, kHeight = 180;

} // namespace

CDlgAbout::CDlgAbout(HWND parent) : CSkinDialog(IDD_ABOUTBOX, parent) {}

std::string CDlgAbout::VersionText(const std::string& title, int version)
{
    char text[160];
    // The version counts hundredths: 215 gives 2.15 and 300 gives 3.00. A title too long for the
    // 160 bytes is cut by snprintf, not written past the end.
    std::snprintf(text, sizeof text, "%s %.2f 版", title.c_str(), version / 100.0);
    return text;
}

BOOL CDlgAbout::OnInitDialog()
{
    CSkinDialog::OnInitDialog();
    TakeSkinsFromMainWindow();
    m_btnOk.SubclassDlgItem(IDOK, m_hWnd);
    m_btnClose.SubclassDlgItem(1010, m_hWnd);
    ApplyButtonSkin(m_btnOk);

    std::string mainTitle;
    if (HWND parent = m_hParent)
        mainTitle = CWindow::FromHandle(parent) ? CWindow::FromHandle(parent)->GetWindowText() : std::string();
    m_strTitle = "关于" + mainTitle;
    SetWindowText(m_strTitle);

    CRegValue value("SOFTWARE\\Corvantis\\LumoGame\\vidudezo\\version");
    // A key that does not open leaves this 0 and a failed read sets it again, so the box then
    // shows 0.00.
    int32_t version = 0;
    DWORD size = sizeof version;
    if (value.Open(false) && !value.QueryRaw(nullptr, &size, reinterpret_cast<BYTE*>(&version)))
        version = 0;
    value.Close();
    ::SetDlgItemTextA(m_hWnd, IDC_ABOUT_VERSION, VersionText(mainTitle, version).c_str());

    const int left = (::GetSystemMetrics(SM_CXSCREEN) - kWidth) / 2;
    const int top = (::GetSystemMetrics(SM_CYSCREEN) - kHeight) / 2;
    ::MoveWindow(m_hWnd, left, top, kWidth, kHeight, FALSE);
    // Read after the move, since the controls are placed from the client size the window has now.
    const RECT client = GetClientRect();
    // The OK button centred near the bottom, the text above it.
    ::MoveWindow(m_btnOk.m_hWnd, (client.right - 70) / 2, client.bottom - 40, 70, 24, FALSE);
    ::MoveWindow(GetDlgItem(IDC_ABOUT_VERSION), 30, 80, client.right - 60, 20, FALSE);
    SkinCloseButton(m_btnClose);
    return TRUE;
}

void CDlgAbout::OnPaint()
{
    PAINTSTRUCT paint;
    HDC dc = ::BeginPaint(m_hWnd, &paint);
    PaintSkin(dc);
    ::EndPaint(m_hWnd, &paint);
}
