// What the user tip shows and where: the texts of its static controls for
// one room user, its place beside the window that asked for it, and the
// small page that shows the user's figure. No Win32 here.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "room/users/RoomUser.h"

// Control ids of the tip's texts.
enum enUserTipText
{
    TIP_NICKNAME = 1050,
    TIP_ID_AND_TITLE = 1051,
    TIP_WINS = 1070,
    TIP_LEVEL = 1071,
    TIP_LOSSES = 1072,
    TIP_DRAWS = 1073,
    TIP_TOTAL = 1074,
    TIP_STATE = 1075,
    TIP_NET_SPEED = 1076,
    TIP_SCORE = 1077,
    TIP_WIN_RATE = 1078,
    TIP_BREAK_RATE = 1079,
    TIP_COINS = 1084,
};

struct stTipContext
{
    bool bHideIdentities = false;
    uint32_t nLoginUserId = 0;
    std::string strMemberTitle;  // of the user's membership level
    std::string strLevelTitle;   // of the user's score
};

// (control id, text) for every text of the tip, in fill order.
std::vector<std::pair<int, std::string>> UserTipTexts(const stRoomUser& user, const stTipContext& context);

struct stTipRect
{
    int left;
    int top;
    int right;
    int bottom;
};

// The tip's top-left corner beside the anchor: right of it unless the
// screen has less room there than left of it; y 10 pixels above the
// cursor; both kept on the screen.
std::pair<int, int> PlaceUserTip(const stTipRect& anchor, int tipWidth, int tipHeight, int cursorY,
                                 int screenWidth, int screenHeight);

// The page that shows the figure image as its fixed background.
std::string FigurePageText(const std::string& imagePath);
// The figure image of a face index, relative to the "outshow" folder.
std::string FigureImageName(int faceIndex);
