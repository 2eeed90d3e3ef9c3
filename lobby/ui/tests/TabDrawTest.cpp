// The colour scheme, the optional system libraries with their fallbacks,
// the painters' colours, and pictures of the lobby's three tab strips.
#include "TabTestSupport.h"

#include <commctrl.h>

#include "ui/skin/ColorScheme.h"
#include "ui/skin/DrawHelpers.h"
#include "net/util/FileUtil.h"
#include "ui/skin/GradientFiller.h"
#include "net/util/PictureUtil.h"
#include "ui/tabs/TabStyle.h"
#include "UiTestSupport.h"
#include "ui/skin/UxTheme.h"

namespace {

// Checks the drawing side of the tabs in layers: the colour arithmetic, gradient and theme helpers
// on their own, the painters built on them, and finally whole strips read back pixel by pixel. The
// fallbacks are reached by naming a library that does not exist. That name is global, so each test
// puts the real one back, and an object keeps what it found when it was set up. The picture tests
// set style, orientation and painter first, then adjust the painter's colours and add tabs, since
// choosing a style also chooses the painter.
COLORREF C(int index)
{
    return g_colorScheme.GetColor(index);
}

// A 24-bit canvas to draw on and read back.
class Canvas
{
public:
    Canvas(int width, int height) : m_dc(::CreateCompatibleDC(nullptr))
    {
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = width;
        // A negative height stores the rows from the top down.
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        // No pointer to the bits is asked for, as the tests read pixels through GetPixel.
        m_bitmap = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, nullptr, nullptr, 0);
        m_old = ::SelectObject(m_dc, m_bitmap);
    }
    // The old bitmap is selected back first, because a bitmap cannot be deleted while a device
    // context holds it.
    ~Canvas()
    {
        ::SelectObject(m_dc, m_old);
        ::DeleteObject(m_bitmap);
        ::DeleteDC(m_dc);
    }
    // Lets a Canvas be passed wherever GDI or the drawing helpers take an HDC; the canvas keeps
    // ownership.
    operator HDC() const { return m_dc; }

private:
    HDC m_dc;
    HBITMAP m_bitmap;
    HGDIOBJ m_old;
};

}  // namespace

TEST(ColorScheme, BlendsAndDistances)
{
    // A number outside the table comes back unchanged.
    EXPECT_EQ(300u, g_colorScheme.GetColor(300));
    EXPECT_EQ(::GetSysColor(COLOR_BTNFACE), g_colorScheme.GetColor(15));
    // The last argument is the share of the first colour: 50 gives half of 255, rounded up to 128,
    // while 205 leaves only 52.
    EXPECT_EQ(RGB(128, 128, 128), CColorScheme::LightColor(RGB(255, 255, 255), 0, 50));
    EXPECT_EQ(RGB(52, 52, 52), CColorScheme::LightColor(RGB(255, 255, 255), 0, 205));
    // The weight belongs to the first colour: 1.0 keeps it whole, 0.0 gives the second.
    EXPECT_EQ(RGB(10, 20, 30), BlendColors(RGB(10, 20, 30), RGB(200, 200, 200), 1.0));
    EXPECT_EQ(RGB(200, 200, 200), BlendColors(RGB(10, 20, 30), RGB(200, 200, 200), 0.0));
    EXPECT_FLOAT_EQ(10.0f, CColorScheme::ColorWidth(300, 10));
    // The wanted distance is widened for dark colours: at distance 0 from black, 10 becomes 20,
    // and at 300 it stays 10.
    EXPECT_FLOAT_EQ(20.0f, CColorScheme::ColorWidth(0, 10));
    // The plain Euclidean distance would be 441.67, so this measure is slightly different from it.
    EXPECT_NEAR(440.85, CColorScheme::ColorLength(0, RGB(255, 255, 255)), 0.01);
    EXPECT_TRUE(CColorScheme::IsFarColor(0, RGB(255, 255, 255), FALSE, 400));
    EXPECT_FALSE(CColorScheme::IsFarColor(0, RGB(10, 10, 10), TRUE, 35));
}

TEST(ColorScheme, PulledAndAdjustedColoursLieAtTheWidenedDistance)
{
    const COLORREF a = RGB(240, 240, 240), b = RGB(20, 40, 200);
    const COLORREF pulled = CColorScheme::PullToDistance(a, b, 35);
    // The expected distance depends on how far the reference colour lies from black. The tolerance
    // of 2 covers rounding to whole channel values.
    const float width = CColorScheme::ColorWidth(static_cast<int>(CColorScheme::ColorLength(0, a)), 35);
    EXPECT_NEAR(width, CColorScheme::ColorLength(a, pulled), 2.0);
    // The second colour lies close to the first, so it has to be moved away until the widened
    // distance is reached.
    const COLORREF adjusted = CColorScheme::AdjustColor(a, RGB(230, 230, 235), 50);
    const float adjustedWidth = CColorScheme::ColorWidth(static_cast<int>(CColorScheme::ColorLength(a, 0)), 50);
    EXPECT_NEAR(adjustedWidth, CColorScheme::ColorLength(a, adjusted), 2.0);
    EXPECT_LT(CColorScheme::ColorLength(0, adjusted), CColorScheme::ColorLength(0, a)) << "towards black";
}

TEST(ColorScheme, PaletteDisplaysKeepTheUndilutedEntries)
{
    CColorScheme scheme;
    // At 8 bits the derived entries are plain copies of system colours: 30 of 15, 36 of 5, 37 of
    // 13.
    scheme.RefreshForDepth(8);
    EXPECT_EQ(scheme.GetColor(15), scheme.GetColor(30));
    EXPECT_EQ(scheme.GetColor(5), scheme.GetColor(36));
    EXPECT_EQ(scheme.GetColor(13), scheme.GetColor(37));
    scheme.RefreshForDepth(32);
    // At full depth entry 22 is entry 15 lightened by 15 in each channel and capped: 200 becomes
    // 215, 245 becomes 255.
    EXPECT_EQ(RGB(std::min(255, GetRValue(scheme.GetColor(15)) + 15), std::min(255, GetGValue(scheme.GetColor(15)) + 15),
                  std::min(255, GetBValue(scheme.GetColor(15)) + 15)),
              scheme.GetColor(22));
    EXPECT_EQ(scheme.GetColor(30), scheme.GetColor(53));
}

TEST(GradientFill, LineByLineWithoutTheSystemFunction)
{
    const RECT rect = {0, 0, 101, 4};
    Canvas system(101, 4), fallback(101, 4);
    ASSERT_TRUE(g_gradientFiller.IsAvailable());
    FillGradient(system, rect, RGB(0, 0, 0), RGB(200, 100, 0), TRUE);
    // A failed load leaves the shared filler unavailable, so the next FillGradient has to draw
    // line by line.
    g_gradientFiller.Load("no-such-msimg32.dll");
    EXPECT_FALSE(g_gradientFiller.IsAvailable());
    FillGradient(fallback, rect, RGB(0, 0, 0), RGB(200, 100, 0), TRUE);
    // The filler is shared by the whole program, so the system function is restored before
    // anything is checked.
    g_gradientFiller.Load("msimg32.dll");
    for (int x : {0, 50, 100}) {
        // The two methods round differently, hence the tolerance of 3 per channel.
        const COLORREF a = ::GetPixel(system, x, 2), b = ::GetPixel(fallback, x, 2);
        EXPECT_NEAR(GetRValue(a), GetRValue(b), 3) << x;
        EXPECT_NEAR(GetGValue(a), GetGValue(b), 3) << x;
    }
    EXPECT_EQ(RGB(0, 0, 0), ::GetPixel(fallback, 0, 0));
    // Column 50 of 101 is exactly halfway, so it holds half of 200 and half of 100.
    const COLORREF middle = ::GetPixel(fallback, 50, 3);
    EXPECT_NEAR(100, GetRValue(middle), 2);
    EXPECT_NEAR(50, GetGValue(middle), 2);

    // Only the part inside the clip box is drawn.
    Canvas clipped(101, 4);
    // A known colour over the whole canvas, laid down before the clip box is set, shows afterwards
    // whether column 50 was touched.
    FillSolidRect(clipped, rect, RGB(9, 9, 9));
    g_gradientFiller.Load("no-such-msimg32.dll");
    ::IntersectClipRect(clipped, 0, 0, 10, 4);
    FillGradient(clipped, rect, RGB(0, 0, 0), RGB(200, 100, 0), TRUE);
    g_gradientFiller.Load("msimg32.dll");
    EXPECT_EQ(RGB(9, 9, 9), ::GetPixel(clipped, 50, 1));
}

TEST(UxTheme, WithoutTheLibraryEveryCallFails)
{
    CUxTheme::SetLibraryName("no-such-uxtheme.dll");
    {
        // The inner block ends this object's life before the library name is restored.
        CUxTheme theme;
        EXPECT_FALSE(theme.IsLoaded());
        theme.Open(nullptr, L"TAB");
        EXPECT_FALSE(theme.IsOpen());
        Canvas canvas(4, 4);
        const RECT rect = {0, 0, 4, 4};
        // 0x80004005 is E_FAIL, returned in place of a drawing result when the library is not
        // there.
        EXPECT_EQ(static_cast<HRESULT>(0x80004005), theme.DrawBackground(canvas, 1, 1, &rect, nullptr));
        EXPECT_FALSE(theme.IsAppThemed());
        EXPECT_EQ(0, theme.GetLunaVariant());
        // The free function gives the same answer as the member: no Luna variant.
        EXPECT_EQ(0, GetLunaVariant());
    }
    CUxTheme::SetLibraryName("UxTheme.dll");
    // A new object is needed to see the restored name; it loads the real library.
    CUxTheme present;
    EXPECT_TRUE(present.IsLoaded());
}

TEST(UxTheme, LunaVariantFromTheThemeNames)
{
    const struct {
        const wchar_t* file;
        const wchar_t* colour;
        int variant;
    } cases[] = {
        {L"C:\\WINDOWS\\Resources\\Themes\\Luna\\Luna.msstyles", L"NormalColor", 1},
        {L"C:\\WINDOWS\\Resources\\Themes\\Luna\\luna.msstyles", L"HomeStead", 2},
        {L"C:\\WINDOWS\\Resources\\Themes\\Luna\\LUNA.MSSTYLES", L"Metallic", 3},
        {L"C:\\WINDOWS\\Resources\\Themes\\Royale\\Royale.msstyles", L"NormalColor", 0},
        {L"C:\\WINDOWS\\Resources\\Themes\\Luna\\luna.msstyles", L"Pink", 0},
        {L"", L"", 0},
    };
    // The file name is compared without regard to case and must be Luna's; only then does the
    // colour name choose 1, 2 or 3. Royale with NormalColor is 0, and so is Luna with an unknown
    // colour name.
    for (const auto& c : cases)
        EXPECT_EQ(c.variant, LunaVariantFromNames(c.file, c.colour)) << c.colour;
}

TEST(TabPainters, OrangePainterWithoutLunaUsesTheSystemColours)
{
    CUxTheme::SetLibraryName("no-such-uxtheme.dll");
    CTabDrawer drawer;
    drawer.SetPlainColors(FALSE);
    // The painter is created here, while the library name is still the missing one; restoring the
    // name on the next line no longer affects it.
    drawer.SetStyle(9);
    CUxTheme::SetLibraryName("UxTheme.dll");
    auto* painter = dynamic_cast<CTabPainterOrange*>(drawer.m_pPainter);
    ASSERT_NE(nullptr, painter);
    EXPECT_EQ(0, painter->LunaVariant());
    EXPECT_EQ(C(15), painter->m_clrStrip[0]);
    // The strip runs from the button face colour to a mix of it with the window colour.
    EXPECT_EQ(CColorScheme::LightColor(C(15), C(5), 205), painter->m_clrStrip[1]);
    EXPECT_EQ(C(36), painter->m_clrSelectedFill);
    EXPECT_EQ(C(16), painter->m_clrFrame);
    EXPECT_EQ(0xB7C1D4u, painter->m_clrTextHot);
    EXPECT_EQ(C(16), painter->m_edgeNormal[0]);
    // CLR_NONE is no drawable colour; it marks this entry of the edge as having none.
    EXPECT_EQ(CLR_NONE, painter->m_edgeNormal[3]);
}

TEST(TabPainters, ThemedPainterWithoutVisualStylesIsTheDefaultOne)
{
    CUxTheme::SetLibraryName("no-such-uxtheme.dll");
    CTabDrawer drawer;
    // Painter 8 asks for visual styles. Without the library it keeps the default painter's
    // colours, including the checker marker as its first selected colour.
    drawer.SetPainter(8);
    CUxTheme::SetLibraryName("UxTheme.dll");
    EXPECT_FALSE(drawer.m_pPainter->IsThemed());
    EXPECT_EQ(kCheckerColour, drawer.m_pPainter->m_clrSelected[0]);
    EXPECT_EQ(RGB(255, 255, 255), drawer.m_pPainter->m_clrTextHot);
}

TEST(TabPainters, CheckerBrushForTheFirstColourMinusTwo)
{
    CTabDrawer drawer;  // painter 1
    Canvas canvas(8, 8);
    // The marker as first colour selects the checker brush, and the second colour, 0, does not
    // appear in the result.
    drawer.m_pPainter->FillGradientPair(canvas, RECT{0, 0, 8, 8}, kCheckerColour, 0);
    const COLORREF a = ::GetPixel(canvas, 0, 0), b = ::GetPixel(canvas, 1, 0);
    EXPECT_NE(a, b);
    EXPECT_EQ(a, ::GetPixel(canvas, 1, 1));
    // Neighbours differ and diagonals match. Either colour may come first, as that depends on
    // where the brush pattern starts.
    EXPECT_TRUE((a == C(15) && b == C(20)) || (a == C(20) && b == C(15)));
}

namespace {

class TabPictures : public ComTest
{
protected:
    void SetUp() override
    {
        ComTest::SetUp();
        ASSERT_TRUE(parent.CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE, RECT{40, 40, 640, 440}, nullptr, 0));
        ::SetForegroundWindow(parent);
    }
    // Repaints the whole control, gives the paint time to happen and takes a new picture at every
    // call, so each value shows the current state.
    COLORREF PixelOf(CSkinTabCtrl& tabs, int x, int y)
    {
        tabs.Invalidate(FALSE);
        PumpMessages(60);
        return WindowPicture(tabs).Pixel(x, y);
    }

    TabParent parent;
};

}  // namespace

// The main window's room tabs: style 9 at the top, margins (14, 4, 0, 0),
// white captions.
TEST_F(TabPictures, RoomTabs)
{
    CSkinTabCtrl tabs;
    AttachTabs(tabs, parent, RECT{0, 0, 520, 30});
    CTabDrawer& drawer = *tabs.GetDrawer();
    drawer.SetStyle(9);
    const RECT margins = {14, 4, 0, 0};
    drawer.SetOrientation(CTabDrawer::kTop, &margins);
    drawer.SetPlainColors(FALSE);
    drawer.m_nClientFrame = 1;
    // Must follow SetStyle, which picks the painter whose caption colours are overwritten here.
    drawer.m_pPainter->m_clrTextNormal = drawer.m_pPainter->m_clrTextSelected = 0xFEFDFF;
    tabs.AddPage(0, "游戏大厅", nullptr, -1, 27, 14)->m_nId = 0;
    for (const char* name : {"斗地主 一区", "中国象棋", "五子棋 新手房", "麻将"})
        tabs.AddPage(-1, name, nullptr, -1);
    tabs.SelectItem(1);
    const RECT first = tabs.GetItem(0)->m_rect;
    // Cell 1 (normal) of the left piece at the tab's top left, magenta
    // keyed out.
    EXPECT_EQ(RGB(30, 60, 120), PixelOf(tabs, first.left + 1, first.top));
    EXPECT_EQ(RGB(50, 110, 190), PixelOf(tabs, first.left + 4, first.top + 12));
    // The outermost corner of the piece is keyed out, so the strip's background shows through,
    // while one pixel to the right the frame is already drawn.
    EXPECT_EQ(CTabDrawer::kBackground, PixelOf(tabs, first.left, first.top));
    const RECT selected = tabs.GetItem(1)->m_rect;
    // The selected tab is drawn from another cell of the same pictures, so its fill has a
    // different colour from the normal tab above.
    EXPECT_EQ(RGB(184, 84, 12), PixelOf(tabs, selected.left + 4, selected.top + 20));
    WindowPicture(tabs).Save("tabs-room.bmp");
}

// The category tabs down the left side: style 9 at position 1, margins
// (4, 4, 0, 0); six tabs share one page.
TEST_F(TabPictures, CategoryTabs)
{
    CSkinTabCtrl tabs;
    AttachTabs(tabs, parent, RECT{0, 0, 40, 380});
    HWND page = MakePage(parent, RECT{50, 0, 300, 300}, "游戏列表");
    CTabDrawer& drawer = *tabs.GetDrawer();
    drawer.SetStyle(9);
    const RECT margins = {4, 4, 0, 0};
    drawer.SetOrientation(CTabDrawer::kLeft, &margins);
    drawer.SetPlainColors(FALSE);
    drawer.m_nClientFrame = 1;
    drawer.m_pPainter->m_clrTextNormal = drawer.m_pPainter->m_clrTextSelected = 0xFEFDFF;
    int id = 0;
    // The ids run from 0 to 5 in list order.
    for (const char* name : {"全部", "棋牌", "休闲", "对战", "网页", "最近"})
        tabs.AddPage(-1, name, page, -1)->m_nId = id++;
    tabs.SelectItem(0);
    // The page is shared by all the tabs, so selecting any one of them has to leave it visible.
    EXPECT_TRUE(::IsWindowVisible(page));
    const RECT r = tabs.GetItem(0)->m_rect;
    // On the left side the fixed 23 pixels are the tab's width, and its length runs downwards.
    EXPECT_EQ(23, r.right - r.left);
    EXPECT_EQ(4, r.left);
    EXPECT_EQ(RGB(184, 84, 12), PixelOf(tabs, r.left + 5, r.top + 4));
    // Read at the upper end and at mid-height, so both places must show the selected fill.
    EXPECT_EQ(RGB(184, 84, 12), PixelOf(tabs, r.left + 5, (r.top + r.bottom) / 2));
    const RECT second = tabs.GetItem(1)->m_rect;
    EXPECT_EQ(RGB(50, 110, 190), PixelOf(tabs, second.left + 5, second.bottom - 12));
    WindowPicture(tabs).Save("tabs-category.bmp");
}

// A room's chat tabs: style 0 at the bottom with painter 4, item colours and
// the 宋体 fonts.
TEST_F(TabPictures, ChatTabs)
{
    CSkinTabCtrl tabs;
    AttachTabs(tabs, parent, RECT{0, 0, 420, 120});
    CTabDrawer& drawer = *tabs.GetDrawer();
    drawer.SetOrientation(CTabDrawer::kBottom, nullptr);
    // Replaces the painter that came with the style, so it comes before anything that depends on
    // the painter's colours.
    drawer.SetPainter(4);
    drawer.SetItemColors(TRUE);
    drawer.m_bSongFonts = TRUE;
    drawer.m_nClientFrame = 0;
    for (const char* name : {" 大厅聊天室", "好友 张三", "群聊"})
        tabs.AddPage(-1, name, nullptr, -1);
    tabs.SelectItem(1);
    const RECT other = tabs.GetItem(0)->m_rect;
    const RECT selected = tabs.GetItem(1)->m_rect;
    // Painter 4's orange gradients, the selected tab darker; the pane in the
    // selected tab's own colour.
    const COLORREF normalFill = PixelOf(tabs, other.left + 4, other.bottom - 3);
    // Red is nearly full in both fills, so green tells them apart: about 196 for a normal tab,
    // below 144 for the darker selected one.
    EXPECT_GT(GetRValue(normalFill), 240);
    EXPECT_NEAR(0xC4, GetGValue(normalFill), 2);
    const COLORREF selectedFill = PixelOf(tabs, selected.left + 3, selected.top + 3);
    EXPECT_LT(GetGValue(selectedFill), 0x90);
    // The tabs sit at the bottom of the 120-pixel control, so the point at height 40 lies in the
    // pane above them.
    EXPECT_EQ(tabs.GetItemColor(tabs.GetItem(1)), PixelOf(tabs, 200, 40));
    WindowPicture(tabs).Save("tabs-chat.bmp");
}
