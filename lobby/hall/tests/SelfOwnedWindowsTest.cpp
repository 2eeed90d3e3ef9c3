// The lobby's windows that own themselves and go with their window, each
// closed by one of its own handlers: the object outlives that handler and
// goes once it has returned (the fixture's guard fails a deletion under it).
#include "HallWindowSupport.h"

#include <functional>

#include "hall/account/DlgUserInfo.h"
#include "hall/account/AccountResource.h"
#include "hall/games/download/DlgGameDownload.h"
#include "room/match/DlgMatchServer.h"
#include "room/window/DlgFindSeat.h"
#include "room/window/RoomWindowResource.h"
#include "ui/dialogs/ColourPopup.h"

namespace {

int g_deleted = 0;

// The window as the lobby makes it, counting its deletion.
template <class T>
class Counted : public T
{
public:
    using T::T;
    ~Counted() override { ++g_deleted; }
};

struct stSelfOwnedWindow
{
    const char* name;
    // Makes the window; null when it could not.
    std::function<CWindow*(HWND owner)> open;
    // What the window's own handler gets to end it.
    UINT msg;
    WPARAM wParam;
    bool counted = true;  // the pop-up's destructor is its own: only the guard watches it
};

template <class T>
CWindow* Created(T* window, BOOL created)
{
    if (created)
        return window;
    CWindow::Dispose(window);
    return nullptr;
}

class SelfOwnedWindows : public HallRegistryTest
{
protected:
    void SetUp() override
    {
        HallRegistryTest::SetUp();
        ASSERT_TRUE(owner.CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE, RECT{0, 0, 300, 200}, nullptr, 0));
    }
    void TearDown() override
    {
        owner.DestroyWindow();
        HallRegistryTest::TearDown();
    }
    CWindow owner;
};

}  // namespace

TEST_F(SelfOwnedWindows, EachGoesOnlyOnceItsOwnClosingHandlerHasReturned)
{
    const stSelfOwnedWindow cases[] = {
        {"find-seat dialog, Quit",
         [](HWND) {
             auto* dialog = new Counted<CDlgFindSeat>(nullptr);
             return Created(dialog, dialog->Create(nullptr));
         },
         WM_COMMAND, IDC_FIND_SEAT_QUIT},
        {"match server dialog, Cancel",
         [](HWND parent) {
             auto* dialog = new Counted<CDlgMatchServer>(parent, nullptr);
             return Created(dialog, dialog->Create(parent));
         },
         WM_COMMAND, IDCANCEL},
        {"user information dialog, Close",
         [](HWND) {
             auto* dialog = new Counted<CDlgUserInfo>(stUserInfoPages(), TRUE);
             return Created(dialog, dialog->Create(nullptr));
         },
         WM_COMMAND, IDC_ACCOUNT_CLOSE},
        {"game download dialog, its download's end",
         [](HWND) {
             auto* dialog = new Counted<CDlgGameDownload>();
             return Created(dialog, dialog->Create(nullptr));
         },
         WM_DOWNLOAD_DONE, 1},
        {"colour pop-up, Escape",
         [](HWND parent) -> CWindow* { return new CColourPopup(POINT{50, 50}, RGB(0, 0, 0), parent); },
         WM_KEYDOWN, VK_ESCAPE, false},
    };
    for (const stSelfOwnedWindow& c : cases) {
        SCOPED_TRACE(c.name);
        g_deleted = 0;
        CWindow* window = c.open(owner);
        ASSERT_TRUE(window && window->m_hWnd);
        const HWND handle = *window;
        ::SendMessageA(handle, c.msg, c.wParam, 0);
        EXPECT_FALSE(::IsWindow(handle));
        if (c.counted) {
            EXPECT_EQ(1, g_deleted) << "deleted once the handler returned";
        }
    }
}
