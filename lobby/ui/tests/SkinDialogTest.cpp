// The skinned dialog base: layout rules of skin entries, the window region
// cut from the painted skin, the drag band, Escape and the close button.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "DeviceContext.h"
#include "ui/controls/SkinButton.h"
#include "ui/skin/SkinColours.h"
#include "ui/skin/SkinConfig.h"
#include "ui/skin/SkinDialog.h"
#include "UiTest.h"
#include "UiTestSupport.h"
#include "WindowPicture.h"

namespace {

// The dialog's outer size in pixels. The cut-out shape and the expected button positions are
// worked out from it.
constexpr int kWidth = 320, kHeight = 220;

// A dialog of the lobby's kind, painted from the fixture skin.
class TestSkinnedDialog : public CSkinDialog
{
public:
    // One config serves both the controls and the frame. The dialog stores plain pointers, so the
    // config has to outlive it; the tests declare it first.
    explicit TestSkinnedDialog(CSkinConfig* skin) : CSkinDialog(IDD_TEST_SKINNED, nullptr)
    {
        m_pControlSkin = skin;
        m_pFrameSkin = skin;
    }

    CSkinButton ok, close;

protected:
    // The size is set before the buttons are skinned, because the close button is placed from the
    // right edge of the window. Both buttons are attached to their controls before a skin is
    // applied to them.
    BOOL OnInitDialog() override
    {
        CSkinDialog::OnInitDialog();
        SetWindowPos(nullptr, 200, 150, kWidth, kHeight, SWP_NOZORDER);
        ok.SubclassDlgItem(IDOK, m_hWnd);
        close.SubclassDlgItem(1010, m_hWnd);
        ApplyButtonSkin(ok);
        SkinCloseButton(close);
        m_strTitle = "皮肤对话框：标题";
        SetWindowText(m_strTitle);
        return TRUE;
    }
    // CPaintDC brackets the drawing with BeginPaint and EndPaint. Without that the window would
    // stay invalid and WM_PAINT would keep coming.
    void OnPaint() override
    {
        CPaintDC dc(m_hWnd);
        PaintSkin(dc);
    }
};

// The fixture's magenta: the four corner triangles of the frame bitmaps and
// one pixel inside the top band (make_skin_fixtures.py).
bool IsCutOut(int x, int y)
{
    // Distances from the far edges, so that the four corners use the same sum. The top corners
    // lose 15 pixels each and the bottom ones 10: (4, 0) is cut, (5, 0) is not.
    const int right = kWidth - 1 - x, bottom = kHeight - 1 - y;
    return x + y < 5 || right + y < 5 || (x == 10 && y == 45) || x + bottom < 4 || right + bottom < 4;
}

class SkinnedDialog : public ComTest
{
protected:
    void SetUp() override
    {
        ComTest::SetUp();
        ASSERT_TRUE(skin.LoadSkinXml(SkinFixture("dlgbk.xml")));
    }
    CSkinConfig skin;
};

}  // namespace

TEST(SkinLayout, AnchorsAndMoveCodes)
{
    // Entries are resolved in an area of 300 x 200. A negative edge counts back from the far side,
    // so -10 gives 290 on the left and -20 gives 180 on top, while 0x10000 gives the far side
    // itself.
    const struct {
        RECT entry;
        RECT expected;
    } anchors[] = {
        {{0, 0, 0x10000, 50}, {0, 0, 300, 50}},      // the full width of the top band
        {{-10, 0, 0, 0x10000}, {290, 0, 300, 200}},  // the strip at the right edge
        {{0, 0, 0, 0}, {0, 0, 300, 200}},            // 0 is the near edge on the left and top, the far one else
        {{5, -20, -5, -1}, {5, 180, 295, 199}},
    };
    for (const auto& c : anchors) {
        const RECT resolved = ResolveAnchorRect(c.entry, 300, 200);
        EXPECT_TRUE(::EqualRect(&c.expected, &resolved))
            << resolved.left << "," << resolved.top << "," << resolved.right << "," << resolved.bottom;
    }

    const RECT base = {100, 50, 200, 80};
    // With offsets 120 and 30, code 1 shifts the rectangle sideways and 2 shifts it down; 3, 4, 5
    // and 6 move just the right, bottom, left or top edge. A minus sign reverses the direction,
    // and 0 and 7 change nothing. Edges may cross: -3 puts the right edge at 80, left of the left
    // edge at 100, and it is not put in order.
    const struct {
        int nMove;
        RECT expected;
    } moves[] = {
        {1, {220, 50, 320, 80}}, {-1, {-20, 50, 80, 80}}, {2, {100, 80, 200, 110}}, {-2, {100, 20, 200, 50}},
        {3, {100, 50, 320, 80}}, {-3, {100, 50, 80, 80}}, {4, {100, 50, 200, 110}}, {5, {220, 50, 200, 80}},
        {6, {100, 80, 200, 80}}, {-6, {100, 20, 200, 80}}, {0, base}, {7, base},
    };
    for (const auto& c : moves) {
        const RECT moved = ApplyMoveCode(base, c.nMove, 120, 30);
        EXPECT_TRUE(::EqualRect(&c.expected, &moved)) << "nMove " << c.nMove;
    }
}

namespace {

// A 64 x 48 canvas in a memory DC, grey, and its pixels read back.
struct TileCanvas
{
    TileCanvas() : dc(::CreateCompatibleDC(nullptr))
    {
        BITMAPINFO format = {};
        // The negative height makes the bitmap top-down, so bits[y * 64 + x] is the pixel at (x,
        // y). At 32 bits a pixel the rows need no padding.
        format.bmiHeader = {sizeof(BITMAPINFOHEADER), 64, -48, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        bitmap = ::CreateDIBSection(nullptr, &format, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits), nullptr, 0);
        old = ::SelectObject(dc, bitmap);
        std::fill(bits, bits + 64 * 48, 0x808080u);
    }
    // The old bitmap goes back into the DC first, since a bitmap cannot be deleted while it is
    // selected.
    ~TileCanvas()
    {
        ::SelectObject(dc, old);
        ::DeleteObject(bitmap);
        ::DeleteDC(dc);
    }
    // GDI may still hold drawing calls in its batch. The flush completes them before the memory is
    // read directly.
    std::vector<DWORD> Pixels() const
    {
        ::GdiFlush();
        return std::vector<DWORD>(bits, bits + 64 * 48);
    }
    HDC dc;
    HBITMAP bitmap = nullptr;
    DWORD* bits = nullptr;
    HGDIOBJ old = nullptr;
};

}  // namespace

// Tiling gives the pixels of one blit per tile, one pixel beyond the right
// and bottom edges at most, wherever the area lies.
TEST(SkinTiling, TilesAsOneBlitPerTile)
{
    TileCanvas tile;
    // No two source pixels share a value, so a tile taken from the wrong offset cannot match by
    // chance.
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            tile.bits[y * 64 + x] = static_cast<DWORD>(x * 0x010307 + y * 0x0b0500);
    // The areas include one smaller than its tile, one with a negative origin, tiles one pixel
    // wide or high, and one of zero width, for which nothing may be drawn.
    const struct Case
    {
        RECT area;  // left, top, width, height
        int tileWidth, tileHeight, sourceX, sourceY;
    } cases[] = {
        {{0, 0, 64, 48}, 8, 8, 0, 0},   {{3, 5, 50, 31}, 7, 5, 2, 1}, {{10, 10, 3, 2}, 8, 8, 0, 0},
        {{-5, -3, 40, 30}, 6, 4, 0, 0}, {{20, 0, 44, 48}, 1, 23, 5, 5}, {{0, 30, 64, 17}, 64, 1, 0, 7},
        {{1, 1, 0, 10}, 4, 4, 0, 0},
    };
    for (const Case& c : cases) {
        TileCanvas expected, actual;
        const RECT& a = c.area;
        // The clip lets the reference run one pixel past the right and bottom edges. For the 3 x 2
        // area at (10, 10) the 8 x 8 blit is cut to x 10..13 and y 10..12.
        HRGN clip = ::CreateRectRgn(a.left, a.top, a.left + a.right + 1, a.top + a.bottom + 1);
        ::SelectClipRgn(expected.dc, clip);
        for (int column = a.left; column < a.left + a.right; column += c.tileWidth)
            for (int row = a.top; row < a.top + a.bottom; row += c.tileHeight)
                ::BitBlt(expected.dc, column, row, c.tileWidth, c.tileHeight, tile.dc, c.sourceX, c.sourceY, SRCCOPY);
        ::SelectClipRgn(expected.dc, nullptr);
        ::DeleteObject(clip);
        TileBitmap(actual.dc, a.left, a.top, a.right, a.bottom, tile.dc, c.sourceX, c.sourceY, c.tileWidth,
                   c.tileHeight, SRCCOPY);
        // The whole canvas is compared, so a pixel drawn outside the area fails as well.
        EXPECT_EQ(expected.Pixels(), actual.Pixels()) << a.left << "," << a.top << " " << a.right << "x" << a.bottom;
    }
}

TEST_F(SkinnedDialog, RegionIsTheSkinWithoutItsMagentaInBandAndCorners)
{
    TestSkinnedDialog dialog(&skin);
    ASSERT_TRUE(dialog.Create());
    // The region is cut from the painted skin, so the first paint has to run before it is read.
    PumpMessages(200);

    HRGN region = ::CreateRectRgn(0, 0, 0, 0);
    ASSERT_NE(ERROR, ::GetWindowRgn(dialog, region));
    int mismatches = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x)
            mismatches += (::PtInRegion(region, x, y) != 0) == IsCutOut(x, y);
    }
    EXPECT_EQ(0, mismatches);

    const WindowPicture picture(dialog);
    picture.Save("skinned-dialog.bmp");
    // Magenta below the band and away from the corners stays in the window.
    EXPECT_EQ(RGB(255, 0, 255), picture.Pixel(10, 55));
    EXPECT_TRUE(::PtInRegion(region, 10, 55));
    ::DeleteObject(region);

    EXPECT_EQ(RGB(40, 90, 160), picture.Pixel(150, 10)) << "the stretched top band";
    EXPECT_EQ(RGB(235, 242, 250), picture.Pixel(250, 190)) << "the centre";
    EXPECT_EQ(RGB(60, 110, 180), picture.Pixel(kWidth - 5, 100)) << "the right strip, tiled";
    // The exact glyph shapes depend on the font, so some white on one row through the title is
    // enough.
    int white = 0;
    for (int x = 85; x < 200; ++x)
        white += picture.Pixel(x, 35) == RGB(255, 255, 255);
    EXPECT_GT(white, 0) << "the title in white";
}

TEST_F(SkinnedDialog, ButtonsTakeTheirSkins)
{
    TestSkinnedDialog dialog(&skin);
    ASSERT_TRUE(dialog.Create());
    // Window rectangles are in screen coordinates. The close button is mapped into the dialog
    // because its position is checked; for the other one the height is enough.
    RECT ok = dialog.ok.GetWindowRect(), close = dialog.close.GetWindowRect();
    ::MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&close), 2);
    EXPECT_EQ(24, ok.bottom - ok.top) << "the standard button takes the bitmap's height";
    EXPECT_EQ(kWidth - 33, close.left);
    EXPECT_EQ(28, close.top);
    EXPECT_EQ(16, close.right - close.left);
}

TEST_F(SkinnedDialog, TopBandDragsTheWindow)
{
    TestSkinnedDialog dialog(&skin);
    ASSERT_TRUE(dialog.Create());
    // WM_NCHITTEST carries screen coordinates, so the client point is converted first. The answer
    // HTCAPTION is what makes Windows move the window when that spot is dragged.
    auto hitTest = [&](int x, int y) {
        POINT point = {x, y};
        ::ClientToScreen(dialog, &point);
        return dialog.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(point.x, point.y));
    };
    EXPECT_EQ(HTCAPTION, hitTest(150, 10));
    // The band is 50 pixels high: row 49 is its last, and row 50 no longer drags.
    EXPECT_EQ(HTCAPTION, hitTest(3, 49));
    EXPECT_NE(HTCAPTION, hitTest(150, 50));
    EXPECT_NE(HTCAPTION, hitTest(150, 150));
}

TEST_F(SkinnedDialog, EscapeDoesNothingAndTheCloseButtonCloses)
{
    TestSkinnedDialog dialog(&skin);
    bool openAfterEscape = false;
    // Queued before DoModal, which blocks until the dialog ends; the steps run inside its message
    // loop. The keys are posted, not sent, so that they pass through that loop, where Escape would
    // normally become a cancel command.
    RunLater(100, [&] {
        HWND edit = dialog.GetDlgItem(IDC_TEST_EDIT);
        ::SetFocus(edit);
        ::PostMessageA(edit, WM_KEYDOWN, VK_ESCAPE, 1);
        ::PostMessageA(edit, WM_KEYUP, VK_ESCAPE, 0xC0000001);
        // The wait gives the posted Escape time to take effect. The state is recorded before the
        // click because the click closes the dialog.
        RunLater(200, [&] {
            openAfterEscape = dialog.m_hWnd && dialog.IsWindowVisible();
            ::SendMessageA(dialog.close, BM_CLICK, 0, 0);
        });
    });
    // Escape and the close button would both end with IDCANCEL, so the flag is what tells them
    // apart.
    EXPECT_EQ(IDCANCEL, dialog.DoModal());
    EXPECT_TRUE(openAfterEscape);
}

namespace {

// The colour in the middle of a bitmap the button holds; 0 without one.
COLORREF ColourOf(HBITMAP bitmap)
{
    if (!bitmap)
        return 0;
    // The selection is declared after the DC and so is destroyed before it.
    CMemoryDC dc(nullptr);
    CSelectObject selection(dc, bitmap);
    return ::GetPixel(dc, 8, 8);
}

}  // namespace

TEST_F(SkinnedDialog, StatefulButtonsChooseTheirImagesByCountAndState)
{
    const COLORREF n = RGB(30, 120, 200), h = RGB(40, 170, 90), p = RGB(200, 60, 40);
    const COLORREF cn = RGB(120, 120, 120), ch = RGB(200, 200, 60), cp = RGB(220, 40, 40);
    const char* files[] = {"btn_n.bmp", "btn_h.bmp", "btn_p.bmp", "close_n.bmp", "close_h.bmp", "close_p.bmp"};
    // The image count decides what state 0 shows. With 1 or 3 images it looks like state 1; with 2
    // the second file is used throughout. From 4 up, File4 is the inactive image, File5 adds a
    // hover and File6 a pressed one, and a missing one falls back to File4.
    const struct {
        int nImage;
        COLORREF active[3];
        COLORREF inactive[3];
    } cases[] = {
        {1, {n, n, n}, {n, n, n}},       {2, {n, n, n}, {h, h, h}},       {3, {n, h, p}, {n, h, p}},
        {4, {n, h, p}, {cn, cn, cn}},    {5, {n, h, p}, {cn, ch, cn}},    {6, {n, h, p}, {cn, ch, cp}},
    };
    for (const auto& c : cases) {
        std::string body = "<Unit><ID>7</ID><nImage>" + std::to_string(c.nImage) + "</nImage>";
        for (int slot = 1; slot <= c.nImage; ++slot)
            body += "<File" + std::to_string(slot) + ">" + files[slot - 1] + "</File" + std::to_string(slot) + ">";
        body += "</Unit>";
        CSkinConfig scene;
        // Number 7 is tied to the OK button before the load, so that the unit is kept and ends up
        // on that button.
        scene.AddUnitIdMap(7, IDOK);
        ASSERT_TRUE(scene.LoadSkinXml(WriteSkinFile("unit-state.xml", body)));

        TestSkinnedDialog dialog(&skin);
        // Only the frame skin is swapped, and before Create, so the dialog is set up with the
        // units of this case. The control skin remains the fixture's.
        dialog.m_pFrameSkin = &scene;
        ASSERT_TRUE(dialog.Create());
        // State 1 comes first, from ApplyUnitSkins on a new dialog; SetUnitState then switches the
        // same button to 0. This also covers replacing images the button already holds.
        for (int state : {1, 0}) {
            if (state == 1)
                dialog.ApplyUnitSkins();
            else
                dialog.SetUnitState(dialog.ok, 0);
            HBITMAP held[3];
            dialog.ok.GetBitmaps(&held[0], &held[1], &held[2]);
            const COLORREF* expected = state == 1 ? c.active : c.inactive;
            for (int i = 0; i < 3; ++i)
                EXPECT_EQ(expected[i], ColourOf(held[i])) << "nImage " << c.nImage << ", state " << state << ", image " << i;
        }
        EXPECT_EQ(-1, scene.m_mapUnit.at(IDOK).nState) << "the table's own state is never updated";
    }
}
