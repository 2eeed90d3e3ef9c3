/*
 * Builds the contents of a room user's tip, finds its place on the screen, and names and wraps the
 * figure image. The functions share no state and work from their arguments alone. The counts
 * behind both rates come from one total, so the percentages and the total shown agree with each
 * other.
 */
#include "room/core/UserTipText.h"

#include <algorithm>

namespace {

// Ids below this stay visible even when identities are hidden.
constexpr uint32_t kFirstHiddenId = 1000;

std::string Number(int64_t value)
{
    return std::to_string(value);
}

std::string StateLine(const stRoomUser& user)
{
    // Tables count from 0 inside and from 1 on screen, so table 0 reads as 1. Widening comes
    // before the addition, which therefore cannot overflow a 32-bit table number.
    const std::string table = Number(int64_t{user.nTable} + 1);
    switch (user.nState) {
    case USER_IDLE:
        return "状态: 正在闲逛";
    case USER_WATCHING:
        return "状态: 在" + table + "桌正在旁观";
    case USER_WAITING:
        return "状态: 在" + table + "桌等待玩家";
    case USER_READY:
        return "状态: 在" + table + "桌准备游戏";
    case USER_PLAYING:
        return "状态: 在" + table + "桌正在游戏";
    default:
        return std::string();
    }
}

}  // namespace

std::vector<std::pair<int, std::string>> UserTipTexts(const stRoomUser& user, const stTipContext& context)
{
    // The logged-in user still sees their own id; a hidden one is shown as 0.
    const bool hidden =
        context.bHideIdentities && user.dwUserId >= kFirstHiddenId && user.dwUserId != context.nLoginUserId;
    const int64_t total = TotalGames(user);
    return {
        {TIP_ID_AND_TITLE, "用户ID: " + Number(hidden ? 0 : user.dwUserId) + "\t身份: " + context.strMemberTitle},
        {TIP_NICKNAME, "昵称: " + user.strNickName},
        {TIP_LEVEL, "等级: " + context.strLevelTitle},
        {TIP_SCORE, "积分: " + Number(user.nScore)},
        {TIP_COINS, "游戏币: " + Number(user.nGameCoin)},
        {TIP_WINS, "胜局: " + Number(user.nWin)},
        {TIP_DRAWS, "平局: " + Number(user.nDraw)},
        {TIP_LOSSES, "负局: " + Number(user.nLose)},
        {TIP_WIN_RATE, "胜率: " + Number(PercentOf(user.nWin, total)) + "%"},
        {TIP_BREAK_RATE, "断线率: " + Number(PercentOf(user.nBreak, total)) + "%"},
        {TIP_TOTAL, "总局数: " + Number(total)},
        {TIP_NET_SPEED, "网速: " + Number(user.nNetSpeed)},
        {TIP_STATE, StateLine(user)},
    };
}

std::pair<int, int> PlaceUserTip(const stTipRect& anchor, int tipWidth, int tipHeight, int cursorY,
                                 int screenWidth, int screenHeight)
{
    int x = anchor.right;
    // On a 1024-pixel screen with an anchor from 900 to 1000, 24 pixels on the right lose to 900
    // on the left, so a tip 200 wide starts at 700.
    if (screenWidth - anchor.right < anchor.left)
        x = anchor.left - tipWidth;
    // Kept on screen: the low bound wins when the tip is wider than it.
    x = std::max(0, std::min(x, screenWidth - tipWidth));
    // A tip taller than the screen starts at 0, so its top stays readable.
    const int y = std::max(0, std::min(cursorY - 10, screenHeight - tipHeight));
    return {x, y};
}

std::string FigurePageText(const std::string& imagePath)
{
    return "<html>\n"
           "</html>\n"
           "<STYLE>\n"
           " body{background-image:url(" +
           imagePath +
           "); background-repeat:no-repeat; background-attachment: fixed}\n"
           "</STYLE>\n"
           "</head><body oncontextmenu='return false;' scroll=no topmargin=0 leftmargin=0></body></html>\n";
}

std::string FigureImageName(int faceIndex)
{
    return std::to_string(faceIndex) + "\\default.gif";
}
