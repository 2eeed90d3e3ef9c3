#include "room/window/RoomReaper.h"

#include "Window.h"
#include "room/window/DlgRoom.h"

namespace {

constexpr UINT WM_DELETE_ROOM = WM_APP + 1;

// A message-only window of the user-interface thread: what is posted to it
// runs after the handlers on the stack have returned.
class CRoomReaper : public CWindow
{
protected:
    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        if (msg != WM_DELETE_ROOM)
            return CWindow::OnMessage(msg, wParam, lParam);
        delete reinterpret_cast<CDlgRoom*>(lParam);
        return 0;
    }
};

}  // namespace

void DeleteRoomLater(CDlgRoom* room)
{
    static CRoomReaper reaper;
    if (!reaper.m_hWnd)
        reaper.CreateEx(0, nullptr, "LumoRoomReaper", 0, RECT{0, 0, 0, 0}, HWND_MESSAGE, 0);
    // Without the window the room is kept: a leak is better than a dangling room.
    reaper.PostMessage(WM_DELETE_ROOM, 0, reinterpret_cast<LPARAM>(room));
}
