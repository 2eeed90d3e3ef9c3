// The user tip's texts, its place beside its anchor and its figure page.
#include <gtest/gtest.h>

#include <map>

#include "room/core/UserTipText.h"

namespace {

// Keyed by tip line id, so the tests compare whole tips without depending on the order in which
// UserTipTexts returns its lines. If an id came twice, the later text would win.
std::map<int, std::string> Texts(const stRoomUser& user, const stTipContext& context)
{
    std::map<int, std::string> texts;
    for (const auto& [id, text] : UserTipTexts(user, context))
        texts[id] = text;
    return texts;
}

TEST(UserTipText, FillsEveryLine)
{
    stRoomUser user;
    user.dwUserId = 1234;
    user.SetNickName("小明");
    user.nScore = 88;
    user.nGameCoin = -5;
    user.nWin = 1;
    user.nLose = 2;
    user.nDraw = 3;
    user.nBreak = 4;
    user.nNetSpeed = 60;
    user.nTable = 6;
    user.nState = USER_WATCHING;
    // Ids are not hidden in this context, so 1234 shows although the own id is 7. The last two
    // strings are the identity and the level name as they appear in the first and third expected
    // lines.
    const std::map<int, std::string> texts = Texts(user, {false, 7, "会员", "新手"});
    // The rates are shares of all 1 + 2 + 3 + 4 = 10 games: one win gives 10%, four broken games
    // give 40%. Table index 6 is shown as 7, because tables count from 0 in the record and from 1
    // on screen.
    const std::map<int, std::string> expected = {
        {TIP_ID_AND_TITLE, "用户ID: 1234\t身份: 会员"}, {TIP_NICKNAME, "昵称: 小明"},
        {TIP_LEVEL, "等级: 新手"},     {TIP_SCORE, "积分: 88"},      {TIP_COINS, "游戏币: -5"},
        {TIP_WINS, "胜局: 1"},         {TIP_DRAWS, "平局: 3"},       {TIP_LOSSES, "负局: 2"},
        {TIP_WIN_RATE, "胜率: 10%"},   {TIP_BREAK_RATE, "断线率: 40%"}, {TIP_TOTAL, "总局数: 10"},
        {TIP_NET_SPEED, "网速: 60"},   {TIP_STATE, "状态: 在7桌正在旁观"},
    };
    EXPECT_EQ(expected, texts);
}

// A default record has no games at all; the rates must then read 0% and not come from a division
// by zero.
TEST(UserTipText, NoGamesShowNoRates)
{
    const std::map<int, std::string> texts = Texts(stRoomUser(), {});
    EXPECT_EQ("胜率: 0%", texts.at(TIP_WIN_RATE));
    EXPECT_EQ("断线率: 0%", texts.at(TIP_BREAK_RATE));
    EXPECT_EQ("总局数: 0", texts.at(TIP_TOTAL));
}

TEST(UserTipText, StatesAndHiddenIds)
{
    // With table index 2 the texts name table 3. States 0 and 6 lie outside enUserState and give
    // an empty text, yet the line itself must exist, since at() throws for a missing id.
    struct Case
    {
        int32_t state;
        const char* text;
    } states[] = {{1, "状态: 正在闲逛"},          {2, "状态: 在3桌正在旁观"}, {3, "状态: 在3桌等待玩家"},
                  {4, "状态: 在3桌准备游戏"},     {5, "状态: 在3桌正在游戏"}, {0, ""},
                  {6, ""}};
    stRoomUser user;
    user.nTable = 2;
    for (const Case& c : states) {
        user.nState = c.state;
        EXPECT_EQ(c.text, Texts(user, {}).at(TIP_STATE)) << c.state;
    }
    // With hiding on, 999 is still shown and 1000 becomes 0, while 5000 stays visible because it
    // is the viewer's own id.
    struct IdCase
    {
        uint32_t id;
        uint32_t own;
        const char* shown;
    } ids[] = {{1000, 7, "用户ID: 0\t身份: "}, {999, 7, "用户ID: 999\t身份: "}, {5000, 5000, "用户ID: 5000\t身份: "}};
    for (const IdCase& c : ids) {
        user.dwUserId = c.id;
        EXPECT_EQ(c.shown, Texts(user, {true, c.own, "", ""}).at(TIP_ID_AND_TITLE)) << c.id;
    }
}

TEST(UserTipText, PlacesTheTipBesideItsAnchor)
{
    // The tip is 200 by 300 on a screen of 800 by 600. It starts 10 above the cursor, so 200 gives
    // 190, and is kept within 0 and 600 - 300 = 300. To the left of an anchor, x is its left edge
    // less the tip's width: 700 - 200 = 500.
    struct Case
    {
        stTipRect anchor;
        int cursorY;
        int x, y;
    } cases[] = {
        {{100, 100, 300, 400}, 200, 300, 190},   // room on the right
        {{700, 100, 800, 400}, 200, 500, 190},   // at the right edge: left of it
        {{0, 0, 800, 600}, 5, 600, 0},           // a full-screen anchor, cursor at the top
        {{100, 100, 300, 400}, 590, 300, 300},   // near the bottom: kept on screen
        {{600, 100, 650, 400}, 200, 400, 190},   // more room left: left of it
    };
    for (const Case& c : cases) {
        const auto [x, y] = PlaceUserTip(c.anchor, 200, 300, c.cursorY, 800, 600);
        EXPECT_EQ(c.x, x) << c.anchor.left;
        EXPECT_EQ(c.y, y) << c.anchor.left;
    }
}

TEST(UserTipText, FigurePageHoldsSixLines)
{
    // The figure number is the folder and the file name is the same for every figure; the doubled
    // backslash is one character.
    EXPECT_EQ("12\\default.gif", FigureImageName(12));
    // The page is compared byte for byte, with adjacent literals joined without a gap, so a
    // changed space or line break fails here.
    EXPECT_EQ("<html>\n</html>\n<STYLE>\n"
              " body{background-image:url(C:\\Lumo\\outshow\\12\\default.gif); background-repeat:no-repeat; "
              "background-attachment: fixed}\n"
              "</STYLE>\n"
              "</head><body oncontextmenu='return false;' scroll=no topmargin=0 leftmargin=0></body></html>\n",
              FigurePageText("C:\\Lumo\\outshow\\12\\default.gif"));
}

}  // namespace
