/*
 * Loads the skin's bitmaps and paints them as two frames around the panel's areas. Load records
 * each bitmap's size beside it; those sizes place the pieces in Paint and also tell the owner how
 * much room the frames take. Load therefore has to run before the owner lays out its children by
 * them.
 */
#include "room/panels/ChatGroupFrames.h"

#include "net/util/PictureUtil.h"

namespace {

// Both lists of names follow the order of the header's enums, since Load pairs them by index; a
// moved name would put its bitmap in the wrong place.
const char* const kChatFiles[] = {"chattopleft.bmp", "chattopmid.bmp", "chattopright.bmp",
                                  "chatmidleft.bmp", "chatmidright.bmp", "chatmid.bmp"};
const char* const kListFiles[] = {"listtopleft.bmp",    "listtopmid.bmp",    "listtopright.bmp",
                                  "listbottomleft.bmp", "listbottommid.bmp", "listbottomright.bmp",
                                  "listmidleft.bmp",    "listmidright.bmp",  "listmid.bmp"};

}  // namespace

void CChatGroupFrames::Load(const std::string& skinFolder)
{
    auto load = [&skinFolder](stPiece& piece, const char* file) {
        BITMAP info = {};
        if (LoadBitmapFile(skinFolder + file, piece.bitmap) && piece.bitmap.GetBitmap(&info))
            piece.size = {info.bmWidth, info.bmHeight};
    };
    for (int i = 0; i < CHAT_PIECES; ++i)
        load(m_chat[i], kChatFiles[i]);
    for (int i = 0; i < LIST_PIECES; ++i)
        load(m_list[i], kListFiles[i]);
}

void CChatGroupFrames::Paint(HDC dc, int width, int height, int listBottom, int chatTop) const
{
    const RECT all = {0, 0, width, height};
    ::FillRect(dc, &all, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    HDC source = ::CreateCompatibleDC(dc);
    // The piece into the rectangle, stretched when the sizes differ.
    auto draw = [dc, source](const stPiece& piece, int x, int y, int w, int h) {
        // A narrow panel gives negative widths: 40 wide with two 30-pixel corners leaves -20 for
        // the middle. StretchBlt would mirror the piece, so it is skipped.
        if (!piece.bitmap.GetSafeHandle() || w <= 0 || h <= 0 || piece.size.cx <= 0 || piece.size.cy <= 0)
            return;
        HGDIOBJ old = ::SelectObject(source, piece.bitmap);
        ::StretchBlt(dc, x, y, w, h, source, 0, 0, piece.size.cx, piece.size.cy, SRCCOPY);
        ::SelectObject(source, old);
    };
    // A row of three: corners at their size, the middle stretched between.
    auto row = [&](const stPiece& left, const stPiece& middle, const stPiece& right, int y, int h) {
        draw(left, 0, y, left.size.cx, left.size.cy);
        draw(right, width - right.size.cx, y, right.size.cx, right.size.cy);
        draw(middle, left.size.cx, y, width - left.size.cx - right.size.cx, h);
    };

    const stPiece* c = m_chat;
    row(c[CHAT_TOP_LEFT], c[CHAT_TOP_MID], c[CHAT_TOP_RIGHT], chatTop, ChatTop());
    const int chatMiddle = chatTop + ChatTop();
    draw(c[CHAT_MID_LEFT], 0, chatMiddle, ChatLeft(), height - chatMiddle);
    draw(c[CHAT_MID_RIGHT], width - ChatRight(), chatMiddle, ChatRight(), height - chatMiddle);
    draw(c[CHAT_MID], ChatLeft(), chatMiddle, width - ChatLeft() - ChatRight(), height - chatMiddle);

    const stPiece* l = m_list;
    const int listTop = l[TOP_MID].size.cy;
    row(l[TOP_LEFT], l[TOP_MID], l[TOP_RIGHT], 0, listTop);
    draw(l[MID_LEFT], 0, listTop, ListLeft(), height - listTop);
    draw(l[MID_RIGHT], width - ListRight(), listTop, ListRight(), height - listTop);
    // With listBottom 200, a top row of 20 and a bottom row of 10, the middle runs from 20 to 190,
    // where the bottom row starts. That row is drawn last to lie over the side edges, which go on
    // to the panel's bottom.
    draw(l[MID], ListLeft(), listTop, width - ListLeft() - ListRight(), listBottom - listTop - ListBottom());
    row(l[BOTTOM_LEFT], l[BOTTOM_MID], l[BOTTOM_RIGHT], listBottom - ListBottom(), ListBottom());
    ::DeleteDC(source);
}
