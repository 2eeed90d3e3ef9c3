// Combo boxes and the colour pop-up.
#include "ChooserSupport.h"

#include <commctrl.h>

#include "ChooserTest.h"
#include "ui/controls/FlatComboBox.h"
#include "ui/controls/ImageComboBox.h"
#include "ui/skin/SkinConfig.h"
#include "UiTestSupport.h"
#include "WindowPicture.h"
#include "WindowLifetimeGuard.h"

namespace {

class HostDialog : public Recording<CDialog>
{
public:
    HostDialog() : Recording<CDialog>(IDD_CHOOSER_HOST) {}
};

class Choosers : public ComTest
{
protected:
    void SetUp() override
    {
        ComTest::SetUp();
        ASSERT_TRUE(host.Create());
        // Moves the dialog to a fixed place and keeps the size it already has.
        host.SetWindowPos(nullptr, 100, 100, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        PumpMessages(30);
    }
    void TearDown() override
    {
        // A test that stops early can leave its pop-up open, and the next search by class name
        // would find it.
        if (HWND popup = FindColourPopup())
            ::DestroyWindow(popup);
        ComTest::TearDown();
    }

    HostDialog host;
};

// Returns a bitmap of one colour that the caller owns. It is taken out of the DC before the DC is
// deleted, since a bitmap selected in one DC can't be selected into another.
HBITMAP SolidBitmap(int width, int height, COLORREF colour)
{
    HDC screen = ::GetDC(nullptr);
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, width, height);
    HDC dc = ::CreateCompatibleDC(screen);
    HGDIOBJ old = ::SelectObject(dc, bitmap);
    HBRUSH brush = ::CreateSolidBrush(colour);
    RECT rect = {0, 0, width, height};
    ::FillRect(dc, &rect, brush);
    ::DeleteObject(brush);
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
    ::ReleaseDC(nullptr, screen);
    return bitmap;
}

}  // namespace

TEST_F(Choosers, FlatComboTracksThePressAndDrawsTheSkinnedButton)
{
    CSkinConfig scene;
    // Unit 36 gets a green and a red picture, so one pixel tells which of them was drawn. The
    // unpressed button has to show the green one in slot 0.
    stSkinUnit& unit = scene.m_mapControlUnit[36];
    unit.pBitmap[0] = new CBitmap;
    unit.pBitmap[0]->Attach(SolidBitmap(15, 17, RGB(0, 160, 0)));
    unit.pBitmap[1] = new CBitmap;
    unit.pBitmap[1]->Attach(SolidBitmap(15, 17, RGB(160, 0, 0)));
    g_pSkinConfig = &scene;

    CFlatComboBox combo;
    ASSERT_TRUE(combo.SubclassDlgItem(IDC_CHOOSER_FLAT, host));
    combo.AddString("小");
    combo.AddString("大");
    combo.SetCurSel(0);
    combo.SetColors(RGB(1, 2, 3), RGB(4, 5, 6), RGB(7, 8, 9));
    const int thumb = ::GetSystemMetrics(SM_CXHTHUMB);

    // A client area 21 pixels high: the picture at its natural size, so
    // rows below its 17 show none of it.
    combo.SetItemHeight(-1, 15);
    combo.Invalidate();
    PumpMessages(40);
    RECT client = combo.GetClientRect();
    ASSERT_EQ(21, client.bottom);
    WindowPicture natural(combo);
    // Three pixels into the button, which is as wide as the system's scroll thumb and stands at
    // the right edge.
    const int x = client.right - thumb + 3;
    EXPECT_EQ(RGB(0, 160, 0), natural.Pixel(x, 3));
    EXPECT_EQ(RGB(1, 2, 3), natural.Pixel(0, 10)) << "outer border";
    EXPECT_EQ(RGB(4, 5, 6), natural.Pixel(1, 10)) << "inner border";
    // The picture's rows are 0 to 16, so row 18 lies below it.
    EXPECT_NE(RGB(0, 160, 0), natural.Pixel(x, 18));

    // One pixel higher: the 15 x 17 picture is stretched to the full height.
    combo.SetItemHeight(-1, 16);
    combo.Invalidate();
    PumpMessages(40);
    client = combo.GetClientRect();
    ASSERT_EQ(22, client.bottom);
    // Row 19 is past the picture's natural 17 rows and can be green only if the picture was
    // stretched.
    EXPECT_EQ(RGB(0, 160, 0), WindowPicture(combo).Pixel(x, 19));

    combo.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    EXPECT_TRUE(combo.IsPressed());
    combo.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    EXPECT_FALSE(combo.IsPressed());
    // Closes the list in case the press opened it.
    combo.SendMessage(CB_SHOWDROPDOWN, FALSE);
    // The scene is a local object, so the global pointer is cleared before it goes.
    g_pSkinConfig = nullptr;
    scene.FreeAll();
}

TEST_F(Choosers, ColourComboNeverDropsAndAsksItsParentOncePerRelease)
{
    CSkinComboBox combo;
    ASSERT_TRUE(combo.SubclassDlgItem(IDC_CHOOSER_COLOUR, host));
    combo.InsertString(0, "");
    // The item's text is empty; the colour travels as its item data.
    combo.SetItemData(0, RGB(0, 0, 139));
    combo.SetCurSel(0);
    // Two presses with releases must give two messages. The double-click that follows has no
    // release and must not add a third.
    for (int i = 0; i < 2; ++i) {
        combo.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
        combo.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    }
    combo.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(5, 5));
    PumpMessages(30);
    EXPECT_FALSE(combo.GetDroppedState());
    const Received clicked = {WM_COLOUR_COMBO_CLICKED, reinterpret_cast<WPARAM>(combo.m_hWnd), 0};
    EXPECT_EQ((std::vector<Received>{clicked, clicked}), host.received);
    EXPECT_EQ(RGB(0, 0, 139), combo.GetCurrentColour());
    combo.SetCurSel(-1);
    // With nothing selected the answer is all bits set, a value no RGB colour has.
    EXPECT_EQ(static_cast<COLORREF>(-1), combo.GetCurrentColour());

    // The swatch: a black border round the item's colour.
    combo.SetCurSel(0);
    combo.Invalidate();
    PumpMessages(40);
    const RECT client = combo.GetClientRect();
    const WindowPicture picture(combo);
    // Ten pixels in, at half height, lies inside the border.
    EXPECT_EQ(RGB(0, 0, 139), picture.Pixel(10, client.bottom / 2));
}

TEST_F(Choosers, ImageComboItemsFromTheImageList)
{
    HIMAGELIST images = ::ImageList_Create(16, 16, ILC_COLOR24, 10, 1);
    for (int i = 0; i < 10; ++i) {
        // ImageList_Add copies the picture, so each bitmap can be deleted straight away.
        HBITMAP bitmap = SolidBitmap(16, 16, RGB(20 * i, 100, 200));
        ::ImageList_Add(images, bitmap, nullptr);
        ::DeleteObject(bitmap);
    }
    // The requested count against the items made: 3 gives 3, 0 means the whole list of 10, and 12
    // is held to the 10 images there are.
    const struct {
        int count;
        int items;
    } cases[] = {{3, 3}, {0, 10}, {12, 10}};
    for (const auto& c : cases) {
        CImageComboBox combo;
        ASSERT_TRUE(combo.SubclassDlgItem(IDC_CHOOSER_IMAGE, host));
        combo.SendMessage(CB_RESETCONTENT);
        EXPECT_EQ(0, combo.SetImageList(images, c.count));
        ASSERT_EQ(c.items, combo.GetCount()) << c.count;
        EXPECT_EQ("Image0", combo.GetLBText(0));
        EXPECT_EQ("Image" + std::to_string(c.items - 1), combo.GetLBText(c.items - 1));

        // No current selection: no image, in the list or the edit part.
        DRAWITEMSTRUCT item = {};
        item.itemID = 1;
        item.hDC = ::GetDC(combo);
        item.rcItem = RECT{0, 0, 40, 34};
        // Item 1 exists and can be drawn, yet without a current selection the call draws nothing
        // and returns -1.
        EXPECT_EQ(-1, combo.DrawImage(&item, FALSE));
        combo.SelectText("Image2");
        EXPECT_EQ(2, combo.GetCurSel());
        // A text that isn't in the list falls back to the first item instead of clearing the
        // selection.
        combo.SelectText("没有");
        EXPECT_EQ(0, combo.GetCurSel());
        // The result is the index of the item drawn, 1, not that of the selection, 0.
        EXPECT_EQ(1, combo.DrawImage(&item, FALSE));
        ::ReleaseDC(combo, item.hDC);
        // Lets go of the control so that the next round's combo can subclass the same one.
        combo.UnsubclassWindow();
    }
    ::ImageList_Destroy(images);
}

TEST_F(Choosers, ImageComboIconsOfProgramFiles)
{
    CImageComboBox combo;
    ASSERT_TRUE(combo.SubclassDlgItem(IDC_CHOOSER_IMAGE, host));
    char system[MAX_PATH];
    ::GetSystemDirectoryA(system, MAX_PATH);
    const std::string withIcon = std::string(system) + "\\shell32.dll";
    // An XML file has no icon, so nothing is added and the list stays empty.
    EXPECT_EQ(-1, combo.AddIconItem(GetAppFolder() + "skin\\dlgbk.xml"));
    EXPECT_EQ(0, combo.GetCount());
    ASSERT_EQ(0, combo.AddIconItem(withIcon));
    EXPECT_NE(0u, combo.GetItemData(0));
    // The same file goes in a second time at the front, so two items now share one text.
    EXPECT_EQ(0, combo.InsertIconItem(0, withIcon));
    // Deleting returns how many items are left. By text only one of the two goes, leaving 1, then
    // by index the other, leaving 0, and a third attempt finds nothing.
    EXPECT_EQ(1, combo.DeleteIconByText(withIcon));
    EXPECT_EQ(0, combo.DeleteIconAt(0));
    EXPECT_EQ(CB_ERR, combo.DeleteIconByText(withIcon));
}

namespace {

class ColourPopup : public ComTest
{
protected:
    // Fails the test when a window object goes under its own handler.
    WindowLifetimeGuard lifetimeGuard;

    void SetUp() override
    {
        ComTest::SetUp();
        ASSERT_TRUE(owner.CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE, RECT{100, 100, 400, 300}, nullptr, 0));
    }
    void TearDown() override
    {
        // Destroys a pop-up that a failed test left open, then frees the mouse, which an open
        // pop-up holds captured.
        if (HWND popup = FindColourPopup())
            ::DestroyWindow(popup);
        ::ReleaseCapture();
        ComTest::TearDown();
    }
    // Opens a pop-up whose messages go to the recording owner. After a choice or a cancel the
    // tests look only at the HWND they kept, not at the returned pointer.
    CColourPopup* Open(COLORREF start, POINT at = POINT{120, 140})
    {
        auto* popup = new CColourPopup(at, start, owner);
        // The tag comes back as lParam of the chosen and cancelled messages, which is why the
        // expected ones end in 1 and the selection changes in 0.
        popup->m_nCallerTag = 1;
        return popup;
    }
    COLORREF Colour(int index) const { return CColourPopup::s_colours[index].colour; }

    Recording<CWindow> owner;
};

}  // namespace

TEST_F(ColourPopup, GridSizeAndTable)
{
    CColourPopup* popup = Open(RGB(0, 0, 139));
    const int margin = ::GetSystemMetrics(SM_CXEDGE);
    const RECT rect = popup->GetWindowRect();
    // Seven columns and five rows of 18-pixel cells make 126 x 90, plus one system edge on each
    // side. That is 35 cells, numbered 0 to 34.
    EXPECT_EQ(7 * 18 + 2 * margin, rect.right - rect.left);
    EXPECT_EQ(5 * 18 + 2 * margin, rect.bottom - rect.top);
    // The start colour is looked up in the table, where this blue is cell 4.
    EXPECT_EQ(4, popup->GetChosen());
    // The pop-up holds the mouse, so a click outside its window still reaches it.
    EXPECT_EQ(popup->m_hWnd, ::GetCapture());
    EXPECT_STREQ("黑色", CColourPopup::s_colours[0].name);
    for (int i = 1; i < CColourPopup::kColourCount; ++i)
        EXPECT_STREQ("", CColourPopup::s_colours[i].name) << i;
    EXPECT_EQ(RGB(255, 255, 255), Colour(34));
    popup->Invalidate();
    PumpMessages(40);
    WindowPicture(*popup).Save("colour-popup.bmp");
}

TEST_F(ColourPopup, KeysWalkTheGridAndWrap)
{
    CColourPopup* popup = Open(RGB(1, 2, 3));
    HWND window = popup->m_hWnd;
    EXPECT_EQ(CColourPopup::kNone, popup->GetChosen()) << "a start colour outside the table";
    // Each step starts from the cell before it. Left from 0 wraps to 34 and right from 34 to 0. Up
    // from the top row goes to the last cell, from 1 as well as from 6, and down from the last
    // cell goes to the first; inside the grid up and down move by 7, as from 34 to 27.
    const struct {
        UINT key;
        int cell;
    } steps[] = {{VK_RIGHT, 0}, {VK_LEFT, 34}, {VK_RIGHT, 0}, {VK_RIGHT, 1},  {VK_UP, 34},  {VK_DOWN, 0},
                 {VK_DOWN, 7},  {VK_LEFT, 6},  {VK_UP, 34},   {VK_UP, 27},    {VK_DOWN, 34}, {VK_DOWN, 0}};
    std::vector<Received> expected;
    for (const auto& step : steps) {
        Key(window, step.key);
        EXPECT_EQ(step.cell, popup->GetCurrent()) << step.key;
        // Each key press reports the new cell's colour to the owner, wrapped moves included.
        expected.push_back({WM_COLOUR_SELCHANGE, Colour(step.cell), 0});
    }
    EXPECT_EQ(expected, owner.received);
    owner.received.clear();
    Key(window, VK_RETURN);
    // Return sends the colour of the current cell, here cell 0 after the last step, and closes the
    // pop-up.
    EXPECT_EQ((std::vector<Received>{{WM_COLOUR_CHOSEN, Colour(0), 1}}), owner.received);
    EXPECT_FALSE(::IsWindow(window)) << "gone after the choice";
}

TEST_F(ColourPopup, EscapeReportsTheStartColour)
{
    CColourPopup* popup = Open(RGB(1, 2, 3));
    HWND window = popup->m_hWnd;
    Key(window, VK_DOWN);
    Key(window, VK_ESCAPE);
    // The Down key has already reported one change, so the cancel is the second message. It
    // carries the start colour even though that isn't in the table.
    ASSERT_EQ(2u, owner.received.size());
    EXPECT_EQ((Received{WM_COLOUR_CANCELLED, RGB(1, 2, 3), 1}), owner.received[1]);
    EXPECT_FALSE(::IsWindow(window));
}

TEST_F(ColourPopup, PointerChoosesTheLastCellItTouched)
{
    CColourPopup* popup = Open(RGB(0, 0, 0));
    HWND window = popup->m_hWnd;
    // Cell 12 is in the second row, sixth column, since 12 = 7 + 5.
    const RECT cell = popup->GetCellRect(12);
    popup->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(cell.left + 5, cell.top + 5));
    // The grid is 126 pixels wide, so x = 200 lies beyond it.
    popup->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(200, 5));  // no cell: nothing changes
    EXPECT_EQ(12, popup->GetCurrent());
    // Released over the grid's bottom margin, still inside the window.
    const RECT client = popup->GetClientRect();
    // No cell lies under the pointer here, so the choice has to come from the cell last touched.
    popup->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(cell.left + 5, client.bottom - 1));
    EXPECT_EQ((std::vector<Received>{{WM_COLOUR_SELCHANGE, Colour(12), 0}, {WM_COLOUR_CHOSEN, Colour(12), 1}}),
              owner.received);
    EXPECT_FALSE(::IsWindow(window));

    owner.received.clear();
    CColourPopup* second = Open(RGB(0, 0, 0));
    // Negative coordinates survive only if the handler reads both halves of lParam as signed; read
    // as unsigned they would still be outside, far to the right and below.
    second->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(-30, -30));  // outside
    EXPECT_EQ((std::vector<Received>{{WM_COLOUR_CANCELLED, RGB(0, 0, 0), 1}}), owner.received);
}

TEST_F(ColourPopup, NearTheScreenEdgesItStaysOnScreen)
{
    const int screenWidth = ::GetSystemMetrics(SM_CXSCREEN), screenHeight = ::GetSystemMetrics(SM_CYSCREEN);
    // The point leaves only 20 x 10 pixels, too little for the grid in either direction.
    CColourPopup* popup = Open(RGB(0, 0, 0), POINT{screenWidth - 20, screenHeight - 10});
    const RECT rect = popup->GetWindowRect();
    const int height = rect.bottom - rect.top;
    EXPECT_EQ(screenWidth, rect.right);
    // The bottom edge ends 25 pixels above the point. With a 2-pixel edge the pop-up is 94 high,
    // so on a screen 768 high the point is at 758, the top at 639 and the bottom at 733.
    EXPECT_EQ(screenHeight - 10 - height - 25, rect.top) << "opens above the combo";
    Key(*popup, VK_ESCAPE);
}
