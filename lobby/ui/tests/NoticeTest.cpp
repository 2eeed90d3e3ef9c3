// The notice pop-up's slide and stack, and the timed hint's countdown.
#include "ListsTestSupport.h"

#include "Application.h"
#include "ui/chat/ChatTextWriter.h"
#include "ui/skin/SkinConfig.h"
#include "ui/dialogs/DlgNoticePopup.h"
#include "ui/dialogs/DlgTimedHint.h"
#include "ui/chat/ChatResource.h"

namespace {

class Notices : public ListsTest
{
protected:
    void SetUp() override
    {
        ListsTest::SetUp();
        ASSERT_TRUE(host.Create(200, 120, "大厅"));
    }
    // The notices are placed from the corner of the work area, which leaves out the taskbar, and
    // not from the screen's edge.
    RECT WorkArea() const
    {
        RECT work = {};
        ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
        return work;
    }
    // One window serves all tests of the program; Create in SetUp empties its recorded messages,
    // so a test sees just its own.
    HostWindow& host = SharedHost();
};

TEST_F(Notices, HintPostsItsCommandAtZeroAndHides)
{
    CDlgTimedHint hint(host);
    ASSERT_TRUE(hint.Create(host));
    hint.ShowHint("正在等待游戏启动，请稍候……", 2, host, 1234, 56);
    EXPECT_TRUE(hint.IsWindowVisible());
    // At 1.5 s the two-second countdown must not have fired; the further second takes the wait to
    // 2.5 s, past zero, with exactly one command expected.
    PumpMessages(1500);
    EXPECT_TRUE(host.messages.empty());
    PumpMessages(1000);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].msg, UINT(WM_COMMAND));
    EXPECT_EQ(host.messages[0].wParam, 1234u);
    EXPECT_EQ(host.messages[0].lParam, 56);
    EXPECT_FALSE(hint.IsWindowVisible());
}

TEST_F(Notices, HintWithoutSecondsStaysUntilHidden)
{
    CDlgTimedHint hint(host);
    ASSERT_TRUE(hint.Create(host));
    hint.SetWindowPos(nullptr, 80, 300, 320, 26, SWP_NOZORDER);
    hint.ShowHint("正在连接房间服务器", 0, host, 1, 2);
    // Longer than one second, so a countdown that took 0 as already run out would have hidden the
    // hint or posted its command by now.
    PumpMessages(1300);
    EXPECT_TRUE(hint.IsWindowVisible());
    const WindowPicture picture(hint);
    picture.Save("timed_hint.bmp");
    EXPECT_EQ(picture.Pixel(3, 3), CDlgTimedHint::kBackground);
    hint.HideHint();
    EXPECT_FALSE(hint.IsWindowVisible());
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(Notices, NoticesSlideUpIntoTheirSlots)
{
    CSkinConfig scene(TRUE);
    scene.m_chatWriter.SetPictureInsertion(CChatTextWriter::INSERT_STATIC_PICTURE);
    // The global points at a local object, so it is set back to null at the end of the test,
    // before the object is destroyed.
    g_pSkinConfig = &scene;
    CDlgNoticePopup first(0, host);
    CDlgNoticePopup second(1, host);
    ASSERT_TRUE(first.Create(nullptr));
    ASSERT_TRUE(second.Create(nullptr));
    first.ShowNotice("系统公告：今晚八点斗地主比赛开始/wx 欢迎参加！", 1);
    second.ShowNotice("第二条公告", 1);
    // Starts small at the bottom of its final place.
    RECT start = first.GetWindowRect();
    // Half of the final height of 160, read before any messages are pumped, so the slide has not
    // moved on yet.
    EXPECT_EQ(start.bottom - start.top, 80);
    PumpMessages(600);
    const RECT work = WorkArea();
    const RECT one = first.GetWindowRect();
    const RECT two = second.GetWindowRect();
    EXPECT_EQ(one.left, work.right - 255);
    // With a height of 160, a top 165 above the work area's bottom leaves a gap of 5 below the
    // first notice. The second stands directly on it, its top 325 above that bottom.
    EXPECT_EQ(one.top, work.bottom - 165);
    EXPECT_EQ(one.bottom - one.top, 160);
    EXPECT_EQ(two.top, one.top - 160);
    // With stay set, it remains after the slide until closed.
    PumpMessages(300);
    EXPECT_TRUE(first.IsShowing());
    EXPECT_TRUE(first.IsWindowVisible());
    const WindowPicture picture(first);
    picture.Save("notice.bmp");
    // The face code /wx in the text has become a picture, the single object in the view.
    EXPECT_EQ(first.TextView().GetRichEditOle()->GetObjectCount(), 1);
    // Sends what a click on the close button would send, so the notice is already closed when the
    // call returns.
    first.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_NOTICE_CLOSE, BN_CLICKED), 0);
    EXPECT_FALSE(first.IsShowing());
    EXPECT_FALSE(first.IsWindowVisible());
    g_pSkinConfig = nullptr;
}

}  // namespace
