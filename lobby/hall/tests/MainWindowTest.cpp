// The main window in the test's own process.
#include "HallWindowSupport.h"

#include "HallResource.h"

namespace {

COLORREF PixelOfControl(HWND main, int id, int x, int y)
{
    HWND control = ::GetDlgItem(main, id);
    RECT rect;
    ::GetWindowRect(control, &rect);
    RECT window;
    ::GetWindowRect(main, &window);
    return WindowPicture(main).Pixel(rect.left - window.left + x, rect.top - window.top + y);
}

TEST_F(MainWindowTest, ButtonsShowTheirSkin)
{
    OpenMainWindow();
    m_main->SendMessage(WM_COMMAND, IDC_RESTORE);
    ::SetWindowPos(*m_main, nullptr, 0, 0, 1024, 768, SWP_NOZORDER);
    PumpMessages(300);
    WindowPicture(*m_main).Save("hall-main-test.bmp");
    EXPECT_NE(RGB(0, 0, 0), PixelOfControl(*m_main, IDC_CLOSE, 4, 10));
}

} // namespace
