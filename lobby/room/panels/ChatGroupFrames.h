// The two skinned frames of a chat-group panel, from bitmaps in the skin
// folder: the member list's nine-piece frame above the splitter and the
// chat text's six-piece frame (no bottom row) below it. Corners are copied,
// edges and middles stretched. A missing bitmap leaves its piece white and
// its size 0.
#pragma once

#include <windows.h>

#include <string>

#include "GdiObject.h"

class CChatGroupFrames
{
public:
    // Loads the pieces from the folder (with its trailing backslash).
    void Load(const std::string& skinFolder);

    // What the frames take from the areas they surround.
    int ListLeft() const { return m_list[MID_LEFT].size.cx; }
    int ListRight() const { return m_list[MID_RIGHT].size.cx; }
    int ListBottom() const { return m_list[BOTTOM_MID].size.cy; }
    int ChatLeft() const { return m_chat[CHAT_MID_LEFT].size.cx; }
    int ChatRight() const { return m_chat[CHAT_MID_RIGHT].size.cx; }
    int ChatTop() const { return m_chat[CHAT_TOP_MID].size.cy; }

    // Paints the panel's background: white, the chat frame from chatTop to
    // the bottom, then the list frame above listBottom, whose side edges
    // run down the whole panel.
    void Paint(HDC dc, int width, int height, int listBottom, int chatTop) const;

private:
    enum
    {
        CHAT_TOP_LEFT,
        CHAT_TOP_MID,
        CHAT_TOP_RIGHT,
        CHAT_MID_LEFT,
        CHAT_MID_RIGHT,
        CHAT_MID,
        CHAT_PIECES
    };
    enum
    {
        TOP_LEFT,
        TOP_MID,
        TOP_RIGHT,
        BOTTOM_LEFT,
        BOTTOM_MID,
        BOTTOM_RIGHT,
        MID_LEFT,
        MID_RIGHT,
        MID,
        LIST_PIECES
    };

    struct stPiece
    {
        CBitmap bitmap;
        SIZE size = {0, 0};
    };

    stPiece m_chat[CHAT_PIECES];
    stPiece m_list[LIST_PIECES];
};
