// The embedded web page: the browser control hosted in our own site,
// navigation (repeats, letter case, force, post bodies of any length), the
// browser's place and the frame around it. Wine has no web engine: the
// control is real and accepts navigation, but draws no document, so the
// navigations are recorded where they are handed to the control.
#include "ComTestSupport.h"

#include <exdisp.h>
#include <mshtmhst.h>
#include <wrl/client.h>

#include <vector>

#include "Window.h"
#include "WindowPicture.h"
#include "hall/web/DlgWebBrowser.h"
#include "hall/web/WebResource.h"
#include "RecordingWebBrowser.h"

using Microsoft::WRL::ComPtr;

inline bool operator==(const RECT& a, const RECT& b) { return ::EqualRect(&a, &b) != FALSE; }

namespace {

RECT ChildRect(HWND child)
{
    RECT rect = {};
    ::GetWindowRect(child, &rect);
    ::MapWindowPoints(nullptr, ::GetParent(child), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

}  // namespace

class DlgWebBrowserTest : public ComTest
{
protected:
    void SetUp() override
    {
        ComTest::SetUp();
        ASSERT_TRUE(SUCCEEDED(::OleInitialize(nullptr)));
        const RECT rect = {40, 40, 440, 340};
        ASSERT_TRUE(owner.CreateEx(0, nullptr, "大厅", WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_CLIPCHILDREN, rect,
                                   nullptr, 0));
    }
    void TearDown() override
    {
        owner.DestroyWindow();
        ::OleUninitialize();
        ComTest::TearDown();
    }

    CWindow owner;
};

TEST_F(DlgWebBrowserTest, HostsTheBrowserControlInOurSite)
{
    RecordingWebBrowser page(owner, FALSE);
    ASSERT_TRUE(page.CreatePage(owner));
    EXPECT_EQ(page.m_hWnd, page.GetPageWindow());
    EXPECT_EQ(owner.m_hWnd, ::GetParent(page));
    EXPECT_TRUE(page.GetCurrentUrl().empty());

    HWND browser = page.GetBrowserWindow();
    ASSERT_NE(nullptr, browser) << "the control is active in place";
    EXPECT_EQ(page.m_hWnd, ::GetParent(browser));
    EXPECT_EQ(IDC_WEB_BROWSER, ::GetDlgCtrlID(browser));

    // The control is the web browser, and its client site is ours, with
    // the UI handler.
    IOleObject* control = page.GetBrowserControl();
    ASSERT_NE(nullptr, control);
    ComPtr<IWebBrowser2> webBrowser;
    EXPECT_EQ(S_OK, control->QueryInterface(IID_PPV_ARGS(&webBrowser)));
    ComPtr<IOleClientSite> site;
    ASSERT_EQ(S_OK, control->GetClientSite(&site));
    ComPtr<IDocHostUIHandler> handler;
    EXPECT_EQ(S_OK, site.As(&handler));

    // Navigation reaches the real control, which accepts it.
    page.Navigate("http://127.0.0.1:1/index.htm", FALSE, nullptr);
    ASSERT_EQ(1u, page.navigations.size());
    EXPECT_EQ(S_OK, page.navigations[0].controlResult);
    EXPECT_FALSE(page.navigations[0].hasExtras) << "an address alone";
    EXPECT_EQ("http://127.0.0.1:1/index.htm", page.GetCurrentUrl());

    // Destroyed with its window: the control lets go of the site.
    page.DestroyWindow();
    EXPECT_EQ(nullptr, page.GetBrowserControl());
}

TEST_F(DlgWebBrowserTest, OneAddressLoadsOnceUnlessForced)
{
    RecordingWebBrowser page(owner, FALSE);
    ASSERT_TRUE(page.CreatePage(owner));
    page.Navigate("http://127.0.0.1:1/Hall.htm", FALSE, nullptr);
    page.Navigate("http://127.0.0.1:1/Hall.htm", FALSE, nullptr);
    page.Navigate("HTTP://127.0.0.1:1/hall.HTM", FALSE, nullptr);
    EXPECT_EQ(1u, page.navigations.size()) << "the same page, also in other letter case";
    page.Navigate("http://127.0.0.1:1/hall.htm", TRUE, nullptr);
    EXPECT_EQ(2u, page.navigations.size()) << "forced";
    EXPECT_EQ("http://127.0.0.1:1/hall.htm", page.GetCurrentUrl());
    page.Navigate("http://127.0.0.1:1/other.htm", FALSE, nullptr);
    page.Navigate("http://127.0.0.1:1/hall.htm", FALSE, nullptr);
    ASSERT_EQ(4u, page.navigations.size());
    for (const auto& each : page.navigations)
        EXPECT_EQ(S_OK, each.controlResult) << each.url;
}

TEST_F(DlgWebBrowserTest, PostBodiesGoWholeWithTheirHeaders)
{
    RecordingWebBrowser page(owner, FALSE);
    ASSERT_TRUE(page.CreatePage(owner));
    for (const std::size_t length : {std::size_t(255), std::size_t(256), std::size_t(2000), std::size_t(0)}) {
        std::string body = "q=";
        for (std::size_t i = 0; body.size() < length; ++i)
            body += static_cast<char>('a' + i % 26);
        body.resize(length);
        page.navigations.clear();
        // A post goes out even to the current address when forced.
        page.Navigate("http://127.0.0.1:1/store.jsp", TRUE, body.c_str());
        ASSERT_EQ(1u, page.navigations.size()) << length;
        const stNavigation& sent = page.navigations[0];
        EXPECT_EQ("http://127.0.0.1:1/store.jsp", sent.url);
        ASSERT_TRUE(sent.hasExtras);
        EXPECT_EQ(VT_EMPTY, sent.flagsType);
        EXPECT_EQ(VT_EMPTY, sent.targetType);
        EXPECT_EQ(VT_ARRAY | VT_UI1, sent.postType);
        EXPECT_EQ(body, sent.body) << length << " bytes arrive whole";
        EXPECT_EQ("Content-Type:   application/x-www-form-urlencoded\r\nContent-Encoding:   gzip\r\n", sent.headers);
        EXPECT_EQ(S_OK, sent.controlResult);
    }
    // Not forced, a post to the current address is not sent again.
    page.Navigate("http://127.0.0.1:1/store.jsp", FALSE, "q=1");
    EXPECT_EQ(1u, page.navigations.size());
}

TEST_F(DlgWebBrowserTest, UnframedBrowserFillsThePage)
{
    RecordingWebBrowser page(owner, FALSE);
    ASSERT_TRUE(page.CreatePage(owner));
    page.MoveWindow(10, 20, 300, 200);
    ASSERT_NE(nullptr, page.GetBrowserWindow());
    EXPECT_EQ((RECT{0, 0, 300, 200}), ChildRect(page.GetBrowserWindow()));
}

TEST_F(DlgWebBrowserTest, FramedBrowserLeavesRoomForTheFrame)
{
    RecordingWebBrowser page(owner, TRUE);
    ASSERT_TRUE(page.CreatePage(owner));
    page.MoveWindow(10, 20, 300, 200);
    page.ShowWindow(SW_SHOW);
    ASSERT_NE(nullptr, page.GetBrowserWindow());
    EXPECT_EQ((RECT{4, 4, 296, 196}), ChildRect(page.GetBrowserWindow()));

    // The frame's pictures (make_web_fixtures.py) at their places; the
    // browser covers the middle.
    ::RedrawWindow(page, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    PumpMessages(100);
    const WindowPicture picture(page);
    picture.Save("hall-web-framed-page.bmp");
    const struct {
        const char* piece;
        int x, y;
        COLORREF colour;
    } cases[] = {
        {"top left", 0, 0, RGB(200, 0, 0)},          {"top middle", 150, 0, RGB(0, 160, 0)},
        {"top right", 299, 0, RGB(0, 0, 200)},       {"bottom left", 0, 199, RGB(200, 200, 0)},
        {"bottom middle", 150, 199, RGB(0, 200, 200)}, {"bottom right", 299, 199, RGB(200, 0, 200)},
        {"middle left", 1, 100, RGB(120, 60, 0)},     {"middle right", 298, 100, RGB(0, 60, 120)},
    };
    for (const auto& each : cases)
        EXPECT_EQ(each.colour, picture.Pixel(each.x, each.y)) << each.piece;
}
