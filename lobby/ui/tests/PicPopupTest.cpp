// The picture pop-up: grid shape and paging, and choosing or cancelling in
// its own modal loop.
#include "ListsTestSupport.h"

#include "ImageList.h"
#include "ui/dialogs/PicPopup.h"

namespace {

// An image list of `count` discs of the size on magenta, in changing colours.
void MakeImages(CImageList& images, int width, int height, int count)
{
    images.Create(width, height, ILC_COLOR24 | ILC_MASK, count, 4);
    HDC screen = ::GetDC(nullptr);
    HDC memory = ::CreateCompatibleDC(screen);
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, width, height);
    ::ReleaseDC(nullptr, screen);
    for (int i = 0; i < count; ++i) {
        // The bitmap is selected for drawing in each round and taken out again before Add, since
        // an image list cannot take a bitmap that is still selected into a device context.
        HGDIOBJ old = ::SelectObject(memory, bitmap);
        const RECT all = {0, 0, width, height};
        HBRUSH key = ::CreateSolidBrush(RGB(255, 0, 255));
        ::FillRect(memory, &all, key);
        // The remainders keep each channel in range: red 40 to 239, green 41 to 200, blue 60 to
        // 249. Green is never 0, so no disc has the magenta that is masked out.
        HBRUSH disc = ::CreateSolidBrush(RGB(40 + i * 37 % 200, 200 - i * 53 % 160, 60 + i * 29 % 190));
        HGDIOBJ oldBrush = ::SelectObject(memory, disc);
        ::Ellipse(memory, 1, 1, width - 1, height - 1);
        ::SelectObject(memory, oldBrush);
        ::SelectObject(memory, old);
        ::DeleteObject(disc);
        ::DeleteObject(key);
        images.Add(bitmap, RGB(255, 0, 255));
    }
    ::DeleteObject(bitmap);
    ::DeleteDC(memory);
}

class PicPopup : public ListsTest
{
protected:
    void SetUp() override
    {
        ListsTest::SetUp();
        ASSERT_TRUE(host.Create(300, 200, "聊天栏"));
    }
    HostWindow& host = SharedHost();
};

TEST_F(PicPopup, LaysOutTheGridAndPaging)
{
    const struct
    {
        // At 24 wide the grid has 10 columns, even for a single picture, and at most 7 rows. So 70
        // pictures just fit without paging, while 100 need it.
        int width;
        int count;
        int columns;
        int rows;
        bool paging;
    } cases[] = {
        {24, 100, 10, 7, true},
        {24, 10, 10, 1, false},
        {24, 1, 10, 1, false},
        {24, 70, 10, 7, false},
        {400, 3, 1, 3, false},  // one column: a cell wider than the grid limit
    };
    for (const auto& c : cases) {
        CImageList images;
        MakeImages(images, c.width, 24, c.count);
        CPicPopup popup;
        popup.SetColors(0, 0, 0, 0);
        ASSERT_TRUE(popup.Init(100, 100, images, {}, host));
        EXPECT_EQ(popup.Columns(), c.columns) << c.width << " " << c.count;
        EXPECT_EQ(popup.Rows(), c.rows) << c.width << " " << c.count;
        EXPECT_EQ(popup.IsPaging(), c.paging) << c.width << " " << c.count;
        // Last is the index of the last picture shown, not a count: 69 for 100 pictures, of which
        // 70 are visible, and 2 for the three wide ones.
        EXPECT_EQ(popup.Last(), std::min(c.rows * c.columns, c.count) - 1);
    }
}

TEST_F(PicPopup, OpensAboveThePointNearTheBottomOfTheScreen)
{
    CImageList images;
    MakeImages(images, 24, 24, 20);
    CPicPopup popup;
    // Just 10 pixels are left below the point, too few for even one row of 24-pixel pictures, so
    // the pop-up must end at the point instead of starting there.
    const int bottom = ::GetSystemMetrics(SM_CYSCREEN) - 10;
    ASSERT_TRUE(popup.Init(50, bottom, images, {}, host));
    EXPECT_EQ(popup.PopupRect().bottom, bottom);
}

TEST_F(PicPopup, ChoosesThePictureUnderThePointerAndPagesByRows)
{
    CImageList images;
    MakeImages(images, 24, 24, 100);
    CPicPopup popup;
    popup.SetColors(RGB(180, 200, 230), RGB(40, 90, 160), RGB(255, 255, 255), 0);
    std::vector<std::string> tips(100, "表情");
    ASSERT_TRUE(popup.Init(80, 80, images, tips, host));
    // DoModal blocks, so the clicks are scheduled beforehand and run within its loop.
    RunLater(200, [&] {
        const RECT down = popup.BottomBarRect();
        popup.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(down.left + 50, down.top + 5));  // one row down
        // Asked for after the click on the bar, which moved First from 0 to 10; the cell is
        // therefore picture 13, the fourth in the top row.
        const RECT cell = popup.CellRect(popup.First() + 3);
        popup.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(cell.left + 5, cell.top + 5));
        popup.UpdateWindow();
        const WindowPicture picture(popup);
        picture.Save("pic_popup.bmp");
        // Releasing the button over a cell chooses it and ends the loop; no button-down is needed.
        popup.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(cell.left + 5, cell.top + 5));
    });
    EXPECT_EQ(popup.DoModal(), PIC_POPUP_CHOSEN);
    EXPECT_EQ(popup.m_nCurrent, 13);
    EXPECT_EQ(popup.First(), 10);
    // The host must be able to take input again once the modal loop is over.
    EXPECT_TRUE(::IsWindowEnabled(host));
}

TEST_F(PicPopup, EscapeCancels)
{
    CImageList images;
    MakeImages(images, 24, 24, 5);
    CPicPopup popup;
    ASSERT_TRUE(popup.Init(80, 80, images, {}, host));
    // Sent to the pop-up itself, so the test does not depend on which window has the keyboard
    // focus.
    RunLater(150, [&] { popup.SendMessage(WM_KEYDOWN, VK_ESCAPE, 0); });
    EXPECT_EQ(popup.DoModal(), PIC_POPUP_CANCELLED);
}

}  // namespace
