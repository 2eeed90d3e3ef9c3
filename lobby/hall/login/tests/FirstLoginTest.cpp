// The first-login dialog: where it shows, the nickname rules, gender and
// head picture results, the figure lists it takes its heads from, and its
// picture.
#include <gtest/gtest.h>
#include <windows.h>

#include "LoginTest.h"
#include "LoginTestSupport.h"
#include "UiTestSupport.h"
#include "WindowPicture.h"
#include "hall/login/DlgFirstLogin.h"
#include "hall/login/LoginResource.h"
#include "hall/login/OutshowImages.h"

namespace {

// Shared state of the tests. The figures must be loaded before a dialog is built on their list;
// placed and title are filled by the delayed callback, so they mean something only after Run has
// returned.
class FirstLogin : public SkinnedMainWindowTest<IDD_LOGIN_TEST_MAIN>
{
protected:
    void SetUp() override
    {
        SkinnedMainWindowTest::SetUp();
        // The tests rely on exactly five figures: head 4, used below, is the last one that can be
        // chosen.
        ASSERT_EQ(5, figures.Load(GetAppFolder()));
    }

    // Runs the dialog, typing the nickname and choosing gender and head,
    // then pressing OK once, and Cancel when OK was refused.
    INT_PTR Run(CDlgFirstLogin& dialog, const std::string& nickName, int gender, int head,
                const char* picture = nullptr)
    {
        // DoModal blocks until the dialog closes, so the input is scheduled beforehand and acts on
        // the dialog while its message loop runs. The dialog itself is captured by reference and
        // has to live until then.
        RunLater(80, [&, nickName, gender, head, picture] {
            placed = dialog.GetWindowRect();
            title = dialog.GetWindowText();
            ::SetDlgItemTextA(dialog, IDC_FIRST_NICKNAME, nickName.c_str());
            ::SendDlgItemMessageA(dialog, IDC_FIRST_GENDER, CB_SETCURSEL, gender, 0);
            ::SendDlgItemMessageA(dialog, IDC_FIRST_AVATAR, CB_SETCURSEL, head, 0);
            // The repaint is forced so that the saved picture shows the text and selections just
            // set.
            if (picture) {
                ::RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
                WindowPicture(dialog).Save(picture);
            }
            // The count before the click tells a refusal from an acceptance, since a refusal adds
            // a message. Without the Cancel that follows one, the dialog would stay open and
            // DoModal would not return.
            const size_t shown = messages.texts.size();
            ::SendMessageA(dialog.GetDlgItem(IDOK), BM_CLICK, 0, 0);
            if (messages.texts.size() > shown)  // refused: the dialog stays open
                ::SendMessageA(dialog.GetDlgItem(IDCANCEL), BM_CLICK, 0, 0);
        });
        return dialog.DoModal();
    }

    COutshowImages figures;
    RecordingMessages messages;
    RECT placed = {};
    std::string title;
};

} // namespace

TEST_F(FirstLogin, ShowsAtTheScreenCornerAndReturnsTheChoice)
{
    CDlgFirstLogin dialog(figures.m_large, main);
    EXPECT_EQ(IDOK, Run(dialog, "张三丰abc", 1, 0, "dialog-first-login.bmp"));
    EXPECT_EQ(0, placed.left);
    EXPECT_EQ(0, placed.top);
    EXPECT_EQ("设置用户信息", title);
    EXPECT_EQ("张三丰abc", dialog.m_strNickName);
    EXPECT_EQ(1, dialog.m_nGender) << "女";
    EXPECT_EQ(2, dialog.m_nAvatar) << "the first head is picture 2";
    EXPECT_TRUE(messages.texts.empty());

    // The other end of the list checks the same offset of two: selection 4 gives picture 6, as
    // selection 0 gave 2.
    CDlgFirstLogin last(figures.m_large, main);
    EXPECT_EQ(IDOK, Run(last, "bob", 0, 4));
    EXPECT_EQ(0, last.m_nGender);
    EXPECT_EQ(6, last.m_nAvatar);
}

TEST_F(FirstLogin, NicknameRules)
{
    // A Chinese character counts as two letters, so the limit of 16 is tried from both sides in
    // both scripts: 16 letters pass and 17 fail, 8 characters (16) pass and 9 (18) fail.
    const struct {
        std::string nickName;
        INT_PTR result;
        const char* message;
    } cases[] = {
        {std::string(16, 'a'), IDOK, nullptr},
        {std::string(17, 'a'), IDCANCEL, "昵称不能超过16个字母(8个汉字)，请重新设置"},
        {"一二三四五六七八", IDOK, nullptr},
        {"一二三四五六七八九", IDCANCEL, "昵称不能超过16个字母(8个汉字)，请重新设置"},
        {"", IDCANCEL, "昵称不能为空，请重新设置"},
        {"王八蛋", IDCANCEL, "昵称中含有伟人名字或不健康文字，请重新设置"},
    };
    for (const auto& c : cases) {
        // The recorder outlives each dialog, so it is emptied to let the comparison below see only
        // this case's messages.
        messages.texts.clear();
        CDlgFirstLogin dialog(figures.m_large, main);
        EXPECT_EQ(c.result, Run(dialog, c.nickName, 0, 0)) << c.nickName;
        EXPECT_EQ(c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{}, messages.texts)
            << c.nickName;
        // A refused name must not reach the member, which stays empty after Cancel.
        EXPECT_EQ(c.result == IDOK ? c.nickName : "", dialog.m_strNickName);
    }
}

TEST_F(FirstLogin, FiguresLoadUntilTheFirstIncompleteFolder)
{
    // Load opens both pictures of a figure before adding either, so the two lists must agree in
    // length.
    EXPECT_EQ(5, figures.m_large.GetImageCount());
    EXPECT_EQ(5, figures.m_small.GetImageCount());
    EXPECT_EQ(0, figures.m_smallSpare.GetImageCount());
    int width = 0, height = 0;
    figures.m_large.GetIconSize(width, height);
    EXPECT_EQ(32, width);
    // Magenta is the transparent colour: a figure drawn on white keeps the
    // white in its corners.
    HDC screen = ::GetDC(nullptr);
    HDC canvas = ::CreateCompatibleDC(screen);
    // Made from the screen's context, because a new memory context holds a monochrome bitmap and a
    // bitmap compatible with it would have no colours.
    HBITMAP target = ::CreateCompatibleBitmap(screen, 32, 32);
    ::ReleaseDC(nullptr, screen);
    HGDIOBJ old = ::SelectObject(canvas, target);
    const RECT all = {0, 0, 32, 32};
    ::FillRect(canvas, &all, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    figures.m_large.Draw(canvas, 0, 0, 0, ILD_NORMAL);
    // White in the corner shows that the mask worked; the non-white pixel inside the figure shows
    // that something was drawn at all.
    EXPECT_EQ(RGB(255, 255, 255), ::GetPixel(canvas, 0, 0));
    EXPECT_NE(RGB(255, 255, 255), ::GetPixel(canvas, 16, 20));
    ::SelectObject(canvas, old);
    ::DeleteObject(target);
    ::DeleteDC(canvas);
    // With no figure folder at all, loading stops at figure 0 and reports none.
    COutshowImages none;
    EXPECT_EQ(0, none.Load(GetAppFolder() + "no-such-folder\\"));
}
