// The room's chat-group bar and the frame round its body, painted from nine
// pictures of the skin folder: corners at their own size, edges and middle
// stretched.
#include "room/window/DlgRoom.h"

#include "DeviceContext.h"
#include "net/util/FileUtil.h"
#include "net/util/PictureUtil.h"
#include "net/util/UserMessage.h"
#include "room/window/DlgChatGroupBar.h"
#include "room/window/RoomWindowResource.h"

namespace {

constexpr UINT kCaptionMainTitle = 102;
constexpr int kCloseQuestionSeconds = 30;
const char kCloseChatRooms[] = "本房间的所有的聊天房间将被关闭，是否继续?";

// The values index kSkinFiles, m_skinPictures and m_skinSizes alike, so a piece added or moved
// here must be added or moved in the file list too.
enum enSkinPiece
{
    TOP_LEFT,
    TOP_MIDDLE,
    TOP_RIGHT,
    BOTTOM_LEFT,
    BOTTOM_MIDDLE,
    BOTTOM_RIGHT,
    MIDDLE_LEFT,
    MIDDLE_RIGHT,
    MIDDLE,
};

// In the order of enSkinPiece. LoadRoomSkin runs to the size of m_skinPictures, so this list may
// not be shorter than that array.
const char* const kSkinFiles[] = {
    "skin\\roomtopleft.bmp",    "skin\\roomtopmid.bmp",    "skin\\roomtopright.bmp",
    "skin\\roombottomleft.bmp", "skin\\roombottommid.bmp", "skin\\roombottomright.bmp",
    "skin\\roommidleft.bmp",    "skin\\roommidright.bmp",  "skin\\roommid.bmp",
};

}  // namespace

void CDlgRoom::LoadRoomSkin()
{
    const std::string folder = GetAppFolder();
    for (size_t piece = 0; piece < m_skinPictures.size(); ++piece) {
        LoadBitmapFile(folder + kSkinFiles[piece], m_skinPictures[piece]);
        m_skinSizes[piece] = PictureSize(m_skinPictures[piece]);
    }
}

// Paints back to front with one memory DC: the middle is stretched over the whole frame first,
// then the corners and edges cover its rim. Drawing the middle later would wipe them out.
void CDlgRoom::PaintRoomSkin(HDC dc)
{
    const RECT& frame = m_rcSkinFrame;
    const int left = frame.left, top = frame.top, right = frame.right, bottom = frame.bottom;
    const auto& size = m_skinSizes;
    CMemoryDC source(dc);
    HGDIOBJ first = nullptr;
    // A picture that did not load has no size and paints nothing.
    auto draw = [&](int piece, int x, int y, int width, int height) {
        HBITMAP picture = static_cast<HBITMAP>(m_skinPictures[piece].GetSafeHandle());
        // A frame too small for its corners gives the edges a negative length, and they are left
        // out: 100 wide with corners of 60 and 60 leaves -20.
        if (!picture || width <= 0 || height <= 0)
            return;
        HGDIOBJ previous = ::SelectObject(source, picture);
        // The first selection alone returns the bitmap the DC was created with; later ones return
        // the skin picture before. That first one is kept for the restore at the end.
        if (!first)
            first = previous;
        // A picture already of the wanted size is copied one to one; stretching is for the others.
        const SIZE whole = size[piece];
        if (whole.cx == width && whole.cy == height)
            ::BitBlt(dc, x, y, width, height, source, 0, 0, SRCCOPY);
        else
            ::StretchBlt(dc, x, y, width, height, source, 0, 0, whole.cx, whole.cy, SRCCOPY);
    };
    draw(MIDDLE, left, top, right - left, bottom - top);
    draw(TOP_LEFT, left, top, size[TOP_LEFT].cx, size[TOP_LEFT].cy);
    draw(TOP_RIGHT, right - size[TOP_RIGHT].cx, top, size[TOP_RIGHT].cx, size[TOP_RIGHT].cy);
    draw(BOTTOM_LEFT, left, bottom - size[BOTTOM_LEFT].cy, size[BOTTOM_LEFT].cx, size[BOTTOM_LEFT].cy);
    draw(BOTTOM_RIGHT, right - size[BOTTOM_RIGHT].cx, bottom - size[BOTTOM_RIGHT].cy, size[BOTTOM_RIGHT].cx,
         size[BOTTOM_RIGHT].cy);
    // Both horizontal edges span between the top corners.
    const int edgeWidth = right - left - size[TOP_LEFT].cx - size[TOP_RIGHT].cx;
    draw(TOP_MIDDLE, left + size[TOP_LEFT].cx, top, edgeWidth, size[TOP_MIDDLE].cy);
    draw(BOTTOM_MIDDLE, left + size[TOP_LEFT].cx, bottom - size[BOTTOM_MIDDLE].cy, edgeWidth,
         size[BOTTOM_MIDDLE].cy);
    // The side edges fill what their own two corners leave: in a frame 300 high with a top corner
    // of 40 and a bottom one of 30, the left edge starts 40 down and is 230 high.
    draw(MIDDLE_LEFT, left, top + size[TOP_LEFT].cy, size[MIDDLE_LEFT].cx,
         bottom - top - size[TOP_LEFT].cy - size[BOTTOM_LEFT].cy);
    draw(MIDDLE_RIGHT, right - size[MIDDLE_RIGHT].cx, top + size[TOP_RIGHT].cy, size[MIDDLE_RIGHT].cx,
         bottom - top - size[TOP_RIGHT].cy - size[BOTTOM_RIGHT].cy);
    // GDI cannot delete a bitmap that is still selected into a DC, nor select it into a second
    // one, so the last picture is taken out again. Nothing was selected if no picture was drawn.
    if (first)
        ::SelectObject(source, first);
}

// On failure m_pGroupBar is null again, which PlaceGroupBar and CloseFromGroupBar test for.
void CDlgRoom::CreateGroupBar()
{
    m_pGroupBar = MakeWindow<CDlgChatGroupBar>(m_hWnd);
    m_pGroupBar->SetRoom(this);
    if (!m_pGroupBar->Create(m_hWnd)) {
        m_pGroupBar.reset();
        return;
    }
    m_pGroupBar->SetText(m_strRoomPath);
}

void CDlgRoom::PlaceGroupBar(int left)
{
    if (!m_pGroupBar || !m_pGroupBar->m_hWnd)
        return;
    // With left at 523 the bar is 500 wide and ends at 505, 18 pixels short of left.
    m_pGroupBar->MoveWindow(5, 2, left - 23, 22);
    m_pGroupBar->Invalidate();
    if (m_nRoomKind == ROOM_TABLES)
        m_pGroupBar->ShowWindow(SW_SHOW);
}

void CDlgRoom::OnGroupBarCommand(UINT id)
{
    // The commands below can open modal dialogs, during which the room may be closed; the scope
    // puts off its removal until this handler has returned.
    CHandlerScope scope(*this);
    if (m_bClosed)
        return;
    switch (id) {
    case IDC_BAR_CLOSE:
        CloseFromGroupBar();
        break;
    case IDC_BAR_GAME:
        StartOrActivateGame();
        break;
    case IDC_BAR_FIND_SEAT:
        OpenFindSeat();
        break;
    case IDC_BAR_SETTINGS:
        OpenSettings();
        break;
    case IDC_BAR_COIN_EXCHANGE:
        OpenCoinExchange();
        break;
    case IDC_BAR_VOICE_GROUP:
        CreateChatRoom();
        break;
    default:
        break;
    }
}

void CDlgRoom::CloseFromGroupBar()
{
    if (!m_pHub)
        return;
    // Leaving a chat room leaves the chat rooms entered in it.
    if (m_nRoomKind == ROOM_CHAT && m_chatTabs.GetItemCount() > 1 &&
        SkinMessageBoxId(kCloseChatRooms, kCaptionMainTitle, m_pGroupBar ? m_pGroupBar->m_hWnd : m_hWnd, MB_YESNO,
                         kCloseQuestionSeconds) != IDYES)
        return;
    // The question runs its own message loop, so the room may have been closed by other means
    // while it was open; a second request is not made then.
    if (!m_bClosed)
        RequestClose(stRoomCloseRequest());
}
