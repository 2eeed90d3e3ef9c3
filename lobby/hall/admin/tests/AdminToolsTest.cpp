// The administrator's tools in the lobby's main window, against the test
// portal's room server: the bar a login shows to administrators, its menu,
// its match request through the current room, and a picture of the bar.
// The network tests' support has a main-window fixture of its own name.
#define MainWindowTest HallMainWindowTest
#include "HallWindowSupport.h"
#undef MainWindowTest

#include "AdminTestSupport.h"
#include "hall/admin/DlgAdminBar.h"
#include "hall/panels/WebStartControl.h"

namespace {

// The texts of a menu's items, "|" between them.
std::string MenuTexts(HMENU menu)
{
    std::string texts;
    for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
        char text[64] = {};
        ::GetMenuStringA(menu, i, text, sizeof text, MF_BYPOSITION);
        texts += (i ? "|" : "") + std::string(text);
    }
    return texts;
}

class AdminBarTest : public AdminWindowTest
{
};

TEST_F(AdminBarTest, ALoginShowsTheBarOnlyToAdministratorsWithTheFile)
{
    struct Case
    {
        int userId;
        bool withFile;
        bool shown;
    };
    for (const Case& c : {Case{1000, true, true}, Case{1001, true, false}, Case{1000, false, false},
                          Case{1, true, true}}) {
        SetAdminFile(c.withFile);
        LogIn(c.userId, OwnUserOnly(c.userId));
        CDlgAdminBar* bar = m_main->GameTree().AdminTools().Bar();
        EXPECT_EQ(c.shown, bar && ::IsWindowVisible(*bar)) << c.userId << " " << c.withFile;
    }
}

TEST_F(AdminBarTest, TheMenuHoldsTheNoticesThePlaceholderAndTheMatchRequest)
{
    LogIn(1000, OwnUserOnly(1000));
    CDlgAdminBar* bar = m_main->GameTree().AdminTools().Bar();
    ASSERT_TRUE(bar);
    EXPECT_EQ("网管工具", bar->GetWindowText());
    HMENU menu = ::GetMenu(*bar);
    EXPECT_EQ("公告管理|用户管理|服务器管理", MenuTexts(menu));
    EXPECT_EQ("房间进入弹出公告|房间即时弹出公告|进入聊天区公告|即时聊天区公告", MenuTexts(::GetSubMenu(menu, 0)));
    EXPECT_EQ(101u, ::GetMenuItemID(::GetSubMenu(menu, 0), 0));
    EXPECT_EQ(104u, ::GetMenuItemID(::GetSubMenu(menu, 0), 3));
    EXPECT_EQ(1, ::GetMenuItemCount(::GetSubMenu(menu, 1)));
    EXPECT_EQ("获取比赛服务器信息", MenuTexts(::GetSubMenu(menu, 2)));
    EXPECT_EQ(111u, ::GetMenuItemID(::GetSubMenu(menu, 2), 0));
    PumpFor(300);
    WindowPicture(*bar).Save("admin_bar.bmp");
}

TEST_F(AdminBarTest, TheMatchRequestGoesToTheCurrentRoomOnly)
{
    const int me = 1000;
    LogIn(me, OwnUserOnly(me));
    CDlgAdminBar* bar = m_main->GameTree().AdminTools().Bar();
    ASSERT_TRUE(bar);
    bar->SendMessage(WM_COMMAND, ID_MATCH_SERVER_INFO);  // the hall tab: nothing
    ASSERT_TRUE(m_main->OpenRoom(&Room(601), nullptr));
    ASSERT_TRUE(PumpUntil([&] { return m_main->FindRoom(601)->GetUserCount() == 1; }));
    bar->SendMessage(WM_COMMAND, ID_MATCH_SERVER_INFO);
    ASSERT_TRUE(PumpUntil([&] { return ReceivedPackages(me, RPK_HALL_VERSION).size() == 1; }));
    m_main->SelectRoomTab(0);
    bar->SendMessage(WM_COMMAND, ID_MATCH_SERVER_INFO);
    PumpFor(300);
    const auto sent = ReceivedPackages(me, RPK_HALL_VERSION);
    ASSERT_EQ(1u, sent.size());
    // Length 17, type 500, the XOR of every byte, then 103 and 101.
    EXPECT_EQ(Bytes({17, 0, 0, 0, 0xF4, 1, 0, 0, 0xE6, 103, 0, 0, 0, 101, 0, 0, 0}), sent[0]);
}

}  // namespace
