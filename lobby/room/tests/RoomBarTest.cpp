// A table room's chat-group bar and the frame round its tables, against the
// test portal's room server: the skin places the bar's buttons, the path
// shows where they leave room, the buttons reach the room, and the frame
// paints from the skin folder's nine pictures.
#include "RoomTablesFixture.h"

#include "room/window/DlgChatGroupBar.h"
#include "room/window/DlgFindSeat.h"

namespace {

class RoomBar : public RoomTables
{
protected:
    void SetUp() override
    {
        RoomTables::SetUp();
        // A failed assertion in SetUp makes gtest skip the test body, so no test runs on half a
        // skin.
        ASSERT_TRUE(m_bar.LoadSkinXml(GetAppFolder() + "skin\\roombar.xml"));
        ASSERT_TRUE(m_dialogs.LoadSkinXml(GetAppFolder() + "skin\\dlgbk.xml"));
        // The hub gets plain pointers to the fixture's own members; a test that wants no skin
        // clears the pointer before it enters a room.
        hub->pSceneSkin = &m_bar;
        hub->pDialogSkin = &m_dialogs;
    }
    // Enters a room with six tables and waits until the closing notice shows in the chat. The
    // script sends in order, so by then the user list and the table list have been handled.
    // Returns null when entering fails or the notice does not come in time; callers must check it.
    CDlgRoom* EnterTableRoom(int me)
    {
        RoomScript script;
        script.Send(*UserListPackage(RPK_ENTER_ROOM_REPLY, 0, {{me, "我", 1000}}));
        script.Send(*TableList(6, {}));
        script.Send(*TextPackage(RPK_NOTICE_CHAT, "就绪"));
        CDlgRoom* room = EnterTables(me, script);
        if (room && !PumpUntil([&] { return ChatShows(room, "就绪"); }))
            return nullptr;
        return room;
    }
    // The window's screen rectangle turned into the parent's client coordinates, with both corners
    // mapped in one call.
    static RECT PlaceIn(HWND window, HWND parent)
    {
        RECT rect;
        ::GetWindowRect(window, &rect);
        ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
        return rect;
    }
    // RECT has no equality operator; as a vector it can be compared, and gtest prints the four
    // numbers on a mismatch.
    static std::vector<LONG> Edges(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }

    CSkinConfig m_bar;
    CSkinConfig m_dialogs;
};

}  // namespace

TEST_F(RoomBar, TheSkinPlacesTheButtonsAndThePathShowsWhereItFits)
{
    CDlgRoom* room = EnterTableRoom(4501);
    ASSERT_TRUE(room);
    room->MoveWindow(0, 0, 1000, 600);
    CDlgChatGroupBar* bar = room->GetGroupBar();
    ASSERT_TRUE(bar);
    EXPECT_TRUE(::GetWindowLongA(*bar, GWL_STYLE) & WS_VISIBLE);
    // Left and top plus the bar's size of 647 by 22: the expected rectangle is 5, 2, 652, 24.
    EXPECT_EQ((std::vector<LONG>{5, 2, 5 + 647, 2 + 22}), Edges(PlaceIn(*bar, *room)));
    EXPECT_EQ((std::vector<LONG>{627, 3, 643, 19}), Edges(PlaceIn(bar->GetDlgItem(IDC_BAR_CLOSE), *bar)));
    EXPECT_EQ((std::vector<LONG>{539, 1, 599, 21}), Edges(PlaceIn(bar->GetDlgItem(IDC_BAR_COIN_EXCHANGE), *bar)));
    EXPECT_FALSE(::IsWindowVisible(bar->GetDlgItem(IDC_BAR_SETTINGS)));
    char tip[64] = {};
    ::GetWindowTextA(bar->GetDlgItem(IDC_BAR_FIND_SEAT), tip, sizeof tip);
    EXPECT_STREQ("查找座位", tip) << "the skin's help text";
    // A tooltip request built by hand. With TTF_IDISHWND set, idFrom carries the button's window
    // handle instead of a control id, and the bar must find the text through that handle.
    NMTTDISPINFOA request = {};
    request.hdr.hwndFrom = nullptr;
    request.hdr.idFrom = reinterpret_cast<UINT_PTR>(bar->GetDlgItem(IDC_BAR_COIN_EXCHANGE));
    request.hdr.code = TTN_NEEDTEXTA;
    request.uFlags = TTF_IDISHWND;
    bar->SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&request));
    EXPECT_STREQ("兑换游戏币", request.szText) << "the tip asks the button";
    EXPECT_TRUE(bar->IsTextShown());

    // Five 60-pixel buttons and 8 pixels a byte of the path no longer fit.
    room->MoveWindow(0, 0, 330 + 23 + 5 * 60 + 8 * 19, 600);
    // The width is 330 + 23 + 300 + 152 = 805, with a path of 19 bytes. At exactly 805 the path is
    // still hidden; one pixel more, 806, shows it.
    EXPECT_FALSE(bar->IsTextShown());
    room->MoveWindow(0, 0, 330 + 23 + 5 * 60 + 8 * 19 + 1, 600);
    EXPECT_TRUE(bar->IsTextShown());

    // The hub as large as the room, so the picture shows all of it.
    hub->SetWindowPos(nullptr, 0, 0, 1002, 602, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    room->MoveWindow(0, 0, 1000, 600);
    hub->ShowWindow(SW_SHOW);
    PumpMessages(200);
    const WindowPicture picture(*room);
    picture.Save("room_table_skinned.bmp");
    EXPECT_EQ(RGB(206, 224, 250), picture.Pixel(1, 10)) << "top left corner";
    EXPECT_EQ(RGB(150, 185, 235), picture.Pixel(2, 300)) << "left edge";
}

TEST_F(RoomBar, WithoutASkinTheButtonsKeepTheirPlacesAndNoPathShows)
{
    // Cleared before the room is entered, so the bar is built without a scene skin.
    hub->pSceneSkin = nullptr;
    CDlgRoom* room = EnterTableRoom(4511);
    ASSERT_TRUE(room);
    room->MoveWindow(0, 0, 1000, 600);
    CDlgChatGroupBar* bar = room->GetGroupBar();
    ASSERT_TRUE(bar);
    EXPECT_FALSE(bar->IsTextShown());
    char text[64] = {};
    ::GetWindowTextA(bar->GetDlgItem(IDC_BAR_CLOSE), text, sizeof text);
    // Without a skin's help text the button still has the text "close".
    EXPECT_STREQ("close", text);
    // The template's place and size (368, 1, 30, 12), each mapped as the
    // dialog manager maps it: the size is not the difference of two mapped
    // edges.
    RECT place = {368, 1, 30, 12};
    ::MapDialogRect(*bar, &place);
    // MapDialogRect converts the four numbers as they stand, so right and bottom hold a width and
    // a height here and must be added to the left and top.
    const RECT expected = {place.left, place.top, place.left + place.right, place.top + place.bottom};
    EXPECT_EQ(Edges(expected), Edges(PlaceIn(bar->GetDlgItem(IDC_BAR_CLOSE), *bar)));
}

TEST_F(RoomBar, TheButtonsOpenTheFindSeatDialogAndCloseTheRoom)
{
    const int me = 4521;
    CDlgRoom* room = EnterTableRoom(me);
    ASSERT_TRUE(room);
    CDlgChatGroupBar* bar = room->GetGroupBar();
    ::SendMessageA(bar->GetDlgItem(IDC_BAR_FIND_SEAT), BM_CLICK, 0, 0);
    // BM_CLICK is sent, not posted, so the click has been handled and the dialog must exist
    // without any pumping.
    ASSERT_TRUE(room->GetFindSeat());
    EXPECT_TRUE(::IsWindowVisible(*room->GetFindSeat()));

    // No game runs: the game button says so.
    ::SendMessageA(bar->GetDlgItem(IDC_BAR_GAME), BM_CLICK, 0, 0);
    EXPECT_EQ(std::vector<std::string>{"您没有在该房间打开游戏."}, messages.Texts());

    // The id is taken before the click because the room object may be gone afterwards; the hub is
    // then asked by id.
    const int id = room->GetRoomId();
    ::SendMessageA(bar->GetDlgItem(IDC_BAR_CLOSE), BM_CLICK, 0, 0);
    ASSERT_TRUE(PumpUntil([&] { return hub->FindRoom(id) == nullptr; }));
    // The room's disappearance and the package's arrival at the server are separate events, so
    // each gets its own wait. The count below then checks that one close sends one leave.
    ASSERT_TRUE(PumpUntil([&] { return !ReceivedPackages(me, RPK_LEAVE_ROOM).empty(); }));
    EXPECT_EQ(1u, ReceivedPackages(me, RPK_LEAVE_ROOM).size());
}

TEST_F(RoomBar, AMissingFramePictureLeavesOnlyItsPartUnpainted)
{
    const std::string middle = GetAppFolder() + "skin\\roommid.bmp";
    const std::string aside = middle + ".aside";
    ASSERT_TRUE(::MoveFileA(middle.c_str(), aside.c_str()));
    // The picture is away just while the room is entered. It is put back before the assertion, so
    // a room that fails to open does not leave the skin folder changed for the next tests.
    CDlgRoom* room = EnterTableRoom(4531);
    ::MoveFileA(aside.c_str(), middle.c_str());
    ASSERT_TRUE(room);
    room->MoveWindow(0, 0, 1000, 600);
    // The frame painted alone, on white, shows what each piece covers.
    HDC screen = ::GetDC(nullptr);
    HDC canvas = ::CreateCompatibleDC(screen);
    HBITMAP surface = ::CreateCompatibleBitmap(screen, 1000, 600);
    ::ReleaseDC(nullptr, screen);
    HGDIOBJ old = ::SelectObject(canvas, surface);
    // The white ground is what tells painted from unpainted: a pixel that is still white was
    // covered by no piece.
    const RECT all = {0, 0, 1000, 600};
    ::FillRect(canvas, &all, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    room->PaintRoomSkin(canvas);
    EXPECT_EQ(RGB(255, 255, 255), ::GetPixel(canvas, 300, 300) & 0xFFFFFF) << "the middle stays unpainted";
    EXPECT_EQ(RGB(150, 185, 235), ::GetPixel(canvas, 2, 300) & 0xFFFFFF);
    EXPECT_EQ(RGB(206, 224, 250), ::GetPixel(canvas, 300, 10) & 0xFFFFFF);
    // L is 668 here, so the right edge begins at 665. Pixel 668, checked next, already lies
    // outside the frame and stays white.
    EXPECT_EQ(RGB(150, 185, 235), ::GetPixel(canvas, 665, 300) & 0xFFFFFF) << "right edge at L - 3";
    EXPECT_EQ(RGB(255, 255, 255), ::GetPixel(canvas, 668, 300) & 0xFFFFFF);
    EXPECT_EQ(RGB(110, 150, 210), ::GetPixel(canvas, 300, 598) & 0xFFFFFF) << "foot";
    ::SelectObject(canvas, old);
    ::DeleteObject(surface);
    ::DeleteDC(canvas);
}
