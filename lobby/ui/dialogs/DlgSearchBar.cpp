/*
 * Draws a framed search field out of three pictures and turns the typed text into an address for
 * the shell. OnInitDialog loads the pictures, OnSize places the edit and the button and records
 * the client size, and OnPaint builds the frame from that size and cuts the window to its shape.
 * OnOK passes the text through BuildSearchAddress and opens the result. The bar stays open after a
 * search, and OnCancel is empty, so Escape does not close it.
 */
#include "ui/dialogs/DlgSearchBar.h"

#include <shellapi.h>

#include "DeviceContext.h"
#include "net/util/FileUtil.h"
#include "net/util/PictureUtil.h"
#include "ui/core/SearchAddress.h"
#include "ui/dialogs/SmallDialogResource.h"
#include "net/util/WindowRegion.h"

CDlgSearchBar::CDlgSearchBar(HWND parent) : CSkinDialog(IDD_SEARCH_BAR, parent) {}

BOOL CDlgSearchBar::OnInitDialog()
{
    CSkinDialog::OnInitDialog();
    TakeSkinsFromMainWindow();
    m_btnSearch.SubclassDlgItem(IDOK, m_hWnd);
    const std::string skin = GetAppFolder() + "skin\\";
    const struct {
        const char* name;
        CBitmap* bitmap;
        BITMAP* info;
    } frame[] = {{"sousuozuo.bmp", &m_bmpLeft, &m_infoLeft},
                 {"sousuozhong.bmp", &m_bmpMiddle, &m_infoMiddle},
                 {"sousuoyou.bmp", &m_bmpRight, &m_infoRight}};
    for (const auto& piece : frame) {
        // The size is read only after a successful load. A missing piece keeps its zeroed BITMAP,
        // so OnPaint counts it as zero pixels wide.
        if (LoadBitmapFile(skin + piece.name, *piece.bitmap))
            piece.bitmap->GetBitmap(piece.info);
    }
    // Normal and pressed share one picture, so only hovering changes the look of the button.
    LoadBitmapFile(skin + "sousuo2.bmp", m_bmpNormal);
    LoadBitmapFile(skin + "sousuo1.bmp", m_bmpHover);
    LoadBitmapFile(skin + "sousuo2.bmp", m_bmpPressed);
    auto copy = [](const CBitmap& bitmap) { return bitmap.GetSafeHandle() ? CopyBitmap(bitmap) : nullptr; };
    // The button owns what it is given; the bar keeps its own.
    m_btnSearch.SetBitmaps(copy(m_bmpNormal), copy(m_bmpHover), copy(m_bmpPressed), FALSE);
    // FALSE tells the dialog manager not to set the keyboard focus itself.
    return FALSE;
}

void CDlgSearchBar::OnSize(UINT type, int width, int height)
{
    CSkinDialog::OnSize(type, width, height);
    m_rcClient = RECT{0, 0, width, height};
    BITMAP normal = {};
    if (m_bmpNormal.GetSafeHandle())
        m_bmpNormal.GetBitmap(&normal);
    // The button takes the size of its normal picture and starts 60 pixels from the right edge. In
    // a bar 300 wide it stands at 240, while the edit below runs from 29 to 231, which leaves 9
    // pixels between them.
    if (m_btnSearch.m_hWnd)
        m_btnSearch.MoveWindow(width - 60, 7, normal.bmWidth, normal.bmHeight);
    if (HWND edit = GetDlgItem(IDC_SEARCH_EDIT))
        ::MoveWindow(edit, 29, 9, width - 98, 14, TRUE);
    Invalidate(FALSE);
}

void CDlgSearchBar::OnPaint()
{
    CPaintDC dc(m_hWnd);
    const int width = m_rcClient.right, height = m_rcClient.bottom;
    if (width <= 0 || height <= 0)
        return;
    // The frame is put together off screen, because the window region is computed from the
    // finished picture before it is copied to the window.
    CMemoryDC canvas(dc);
    CBitmap picture;
    picture.Attach(::CreateCompatibleBitmap(dc, width, height));
    CSelectObject selectPicture(canvas, picture);
    CMemoryDC source(dc);
    if (m_bmpLeft.GetSafeHandle()) {
        CSelectObject select(source, m_bmpLeft);
        ::BitBlt(canvas, 0, 0, m_infoLeft.bmWidth, m_infoLeft.bmHeight, source, 0, 0, SRCCOPY);
    }
    if (m_bmpRight.GetSafeHandle()) {
        CSelectObject select(source, m_bmpRight);
        ::BitBlt(canvas, width - m_infoRight.bmWidth, 0, m_infoRight.bmWidth, m_infoRight.bmHeight, source, 0, 0,
                 SRCCOPY);
    }
    // The middle piece is stretched over what the two ends leave free: with a width of 300 and
    // ends of 20 and 30 it covers 250 pixels from x = 20.
    if (m_bmpMiddle.GetSafeHandle()) {
        CSelectObject select(source, m_bmpMiddle);
        ::StretchBlt(canvas, m_infoLeft.bmWidth, 0, width - m_infoLeft.bmWidth - m_infoRight.bmWidth,
                     m_infoMiddle.bmHeight, source, 0, 0, m_infoMiddle.bmWidth, m_infoMiddle.bmHeight, SRCCOPY);
    }
    // The window owns the region from here on.
    ::SetWindowRgn(m_hWnd, CreateCornerRegion(m_hWnd, canvas), TRUE);
    ::BitBlt(dc, 0, 0, width, height, canvas, 0, 0, SRCCOPY);
}

void CDlgSearchBar::OnOK()
{
    HWND edit = GetDlgItem(IDC_SEARCH_EDIT);
    const int length = ::GetWindowTextLengthA(edit);
    // GetWindowTextA also writes a terminator, so the buffer is one longer than the text and is
    // cut back afterwards.
    std::string typed(static_cast<size_t>(length) + 1, '\0');
    ::GetWindowTextA(edit, &typed[0], length + 1);
    typed.resize(static_cast<size_t>(length));
    const std::string address = BuildSearchAddress(m_strSearchPattern, typed);
    // No address means nothing to search for: the edit is emptied and keeps the focus.
    if (address.empty()) {
        ::SetWindowTextA(edit, "");
        ::SetFocus(edit);
        return;
    }
    OpenInShell(address);
}

void CDlgSearchBar::OpenInShell(const std::string& address)
{
    ::ShellExecuteA(m_hWnd, nullptr, address.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}
