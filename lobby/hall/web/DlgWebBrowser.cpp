/*
 * Hosts a web browser control in a child dialog and, for a framed page, paints a picture border
 * around it. OnInitDialog loads the pictures, creates the control through the site and places it;
 * OnSize places it again and OnDestroy gives the site up. Navigate filters repeated addresses and
 * packs the arguments into variants, which Navigate2 passes to the control. The site pointer is
 * set only between OnInitDialog and OnDestroy, so the methods that can run outside that span go
 * through getters that return null without it.
 */
#include "hall/web/DlgWebBrowser.h"

#include <exdisp.h>
#include <wrl/client.h>

#include <cstring>

#include "DeviceContext.h"
#include "hall/web/HostControlSite.h"
#include "hall/web/WebAddress.h"
#include "hall/web/WebResource.h"
#include "net/util/FileUtil.h"
#include "net/util/LobbyText.h"
#include "net/util/PictureUtil.h"

namespace {

// The frame's pictures, in the order of enFramePiece.
constexpr const char* kFramePictures[FRAME_PIECE_COUNT] = {
    "skin\\webtopleft.bmp",    "skin\\webtopmid.bmp",    "skin\\webtopright.bmp",
    "skin\\webbottomleft.bmp", "skin\\webbottommid.bmp", "skin\\webbottomright.bmp",
    "skin\\webmidleft.bmp",    "skin\\webmidright.bmp",  "skin\\webmid.bmp",
};

// A string variant that frees itself.
struct CVariant : VARIANT
{
    // Marks the variant empty, so that the destructor's VariantClear has a valid type to look at
    // even when nothing was ever stored.
    CVariant() { ::VariantInit(this); }
    explicit CVariant(const std::string& text) : CVariant()
    {
        vt = VT_BSTR;
        bstrVal = ::SysAllocString(WideFromLobby(text).c_str());
    }
    ~CVariant() { ::VariantClear(this); }
    // Not copyable, because two copies would free the same string or array.
    CVariant(const CVariant&) = delete;
    CVariant& operator=(const CVariant&) = delete;
};

}  // namespace

CDlgWebBrowser::CDlgWebBrowser(HWND parent, BOOL framed) : CDialog(IDD_WEB_BROWSER, parent), m_bFramed(framed) {}

CDlgWebBrowser::~CDlgWebBrowser()
{
    // The window has to go while this class is still whole: from the base destructor, virtual
    // calls would no longer reach this OnDestroy and the site would not be released.
    if (m_hWnd)
        DestroyWindow();
}

BOOL CDlgWebBrowser::OnInitDialog()
{
    CDialog::OnInitDialog();
    // A newly made control shows no page, so the address remembered from an earlier window must
    // not suppress the first Navigate.
    m_strCurrentUrl.clear();
    if (m_bFramed)
        LoadFrame();
    const RECT client = GetClientRect();
    m_pSite = new CHostControlSite();
    // When the control cannot be made the dialog still opens, just without a page; the later calls
    // find no control and do nothing.
    if (SUCCEEDED(m_pSite->CreateControl(CLSID_WebBrowser, m_hWnd, client))) {
        if (HWND browser = GetBrowserWindow())
            ::SetWindowLongPtrA(browser, GWLP_ID, IDC_WEB_BROWSER);
        PlaceBrowser(client.right, client.bottom);
    }
    return TRUE;
}

void CDlgWebBrowser::LoadFrame()
{
    const std::string folder = GetAppFolder();
    for (int piece = 0; piece < FRAME_PIECE_COUNT; ++piece) {
        BITMAP info = {};
        // A picture that does not load keeps the size 0: its piece stays undrawn.
        if (LoadBitmapFile(folder + kFramePictures[piece], m_frameBitmaps[piece]) &&
            m_frameBitmaps[piece].GetBitmap(&info))
            m_frameSizes[piece] = {info.bmWidth, info.bmHeight};
    }
}

void CDlgWebBrowser::OnDestroy()
{
    if (m_pSite) {
        // Closed before the reference is given up. With the pointer cleared, the getters return
        // null, so a late size or key message finds no browser.
        m_pSite->Close();
        m_pSite->Release();
        m_pSite = nullptr;
    }
    CDialog::OnDestroy();
}

HWND CDlgWebBrowser::GetBrowserWindow() const { return m_pSite ? m_pSite->GetControlWindow() : nullptr; }

IOleObject* CDlgWebBrowser::GetBrowserControl() const { return m_pSite ? m_pSite->GetControl() : nullptr; }

BOOL CDlgWebBrowser::PreTranslateMessage(MSG* msg)
{
    // Keys typed into the page (Tab between its fields, its short-cuts)
    // go to the control first.
    HWND browser = GetBrowserWindow();
    // A browser window exists only with a site, so m_pSite needs no test of its own here.
    if (browser && msg->message >= WM_KEYFIRST && msg->message <= WM_KEYLAST &&
        (msg->hwnd == browser || ::IsChild(browser, msg->hwnd)) && m_pSite->TranslateAccelerator(msg))
        return TRUE;
    // The page is a part of its owner's window: the owner's dialog handles
    // the rest of the keyboard, as for any of its controls.
    return FALSE;
}

void CDlgWebBrowser::Navigate(const std::string& url, BOOL force, const char* postData)
{
    // The remembered address is the last one handed over here; links followed inside the page do
    // not change it. The test comes before the body is looked at, so posting to the same address
    // again needs force.
    if (!force && SameAddressIgnoringCase(url, m_strCurrentUrl))
        return;
    CVariant address(url);
    if (!postData) {
        Navigate2(&address, nullptr, nullptr, nullptr, nullptr);
        m_strCurrentUrl = url;
        return;
    }
    // The whole body goes into the byte array, whatever its length.
    const ULONG length = static_cast<ULONG>(std::strlen(postData));
    // The array holds the text without its terminating zero: "a=1&b=2" makes 7 bytes. If it cannot
    // be made or opened, the remembered address stays unchanged and the same call can be tried
    // again.
    SAFEARRAY* bytes = ::SafeArrayCreateVector(VT_UI1, 0, length);
    if (!bytes)
        return;
    void* data = nullptr;
    if (FAILED(::SafeArrayAccessData(bytes, &data))) {
        ::SafeArrayDestroy(bytes);
        return;
    }
    // The access must end before the array passes to the variant, because a locked array cannot be
    // destroyed and VariantClear would fail to free it.
    std::memcpy(data, postData, length);
    ::SafeArrayUnaccessData(bytes);
    CVariant post;
    post.vt = VT_ARRAY | VT_UI1;
    post.parray = bytes;  // freed with the variant
    // The flags and the target frame stay empty variants, which leaves both at the control's
    // defaults.
    CVariant flags, targetFrame, headers(kPostHeaders);
    Navigate2(&address, &flags, &targetFrame, &post, &headers);
    m_strCurrentUrl = url;
}

HRESULT CDlgWebBrowser::Navigate2(VARIANT* url, VARIANT* flags, VARIANT* targetFrame, VARIANT* postData,
                                  VARIANT* headers)
{
    Microsoft::WRL::ComPtr<IWebBrowser2> browser;
    IOleObject* control = GetBrowserControl();
    if (!control || FAILED(control->QueryInterface(IID_PPV_ARGS(&browser))))
        return E_NOINTERFACE;
    return browser->Navigate2(url, flags, targetFrame, postData, headers);
}

void CDlgWebBrowser::SetBrowserVisible(bool visible)
{
    Microsoft::WRL::ComPtr<IWebBrowser2> browser;
    IOleObject* control = GetBrowserControl();
    if (control && SUCCEEDED(control->QueryInterface(IID_PPV_ARGS(&browser))))
        browser->put_Visible(visible ? VARIANT_TRUE : VARIANT_FALSE);
}

void CDlgWebBrowser::OnSize(UINT type, int width, int height)
{
    CDialog::OnSize(type, width, height);
    // Size messages can arrive before the control exists, and PlaceBrowser uses m_pSite without a
    // test.
    if (!GetBrowserWindow())
        return;
    // The whole frame is redrawn, since its stretched pieces change with the size and not just at
    // the newly uncovered edge.
    Invalidate(FALSE);
    PlaceBrowser(width, height);
}

// In a framed page of 800 by 600 the browser gets 4, 4, 796, 596, and the full 0, 0, 800, 600 is
// kept for OnPaint to lay the frame out in. The caller makes sure that the site exists.
void CDlgWebBrowser::PlaceBrowser(int width, int height)
{
    if (m_bFramed) {
        m_pSite->SetRect(RECT{kFrameInset, kFrameInset, width - kFrameInset, height - kFrameInset});
        m_frameRect = RECT{0, 0, width, height};
    } else {
        m_pSite->SetRect(RECT{0, 0, width, height});
    }
}

void CDlgWebBrowser::OnPaint()
{
    // Made even for an unframed page: beginning the paint validates the window, and without that
    // Windows would keep sending paint messages.
    CPaintDC dc(m_hWnd);
    if (!m_bFramed)
        return;
    // The browser stays hidden while its frame is drawn around it.
    SetBrowserVisible(false);
    const auto boxes = LayOutWebFrame(m_frameRect.left, m_frameRect.top, m_frameRect.right, m_frameRect.bottom,
                                      m_frameSizes);
    CMemoryDC memory(dc);
    // The loop stops before FRAME_MID, as the browser covers the middle.
    for (int piece = 0; piece < FRAME_MID; ++piece) {
        const stFrameSize& size = m_frameSizes[piece];
        const stFrameBox& box = boxes[piece];
        if (!m_frameBitmaps[piece].GetSafeHandle() || size.width <= 0 || size.height <= 0)
            continue;
        CSelectObject selected(memory, m_frameBitmaps[piece]);
        // Corners normally fit their pictures and are copied; an edge is stretched, for example a
        // 10 by 30 picture over a box of 600 by 30.
        if (box.width == size.width && box.height == size.height)
            ::BitBlt(dc, box.x, box.y, box.width, box.height, memory, 0, 0, SRCCOPY);
        else
            ::StretchBlt(dc, box.x, box.y, box.width, box.height, memory, 0, 0, size.width, size.height, SRCCOPY);
    }
    SetBrowserVisible(true);
}
