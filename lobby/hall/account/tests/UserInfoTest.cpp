// The user information window: what it shows, the figure page it writes,
// the edit mode and its nickname checks, the portal pages, its end.
#include "AccountDialogTestSupport.h"

#include "hall/account/AccountResource.h"
#include "hall/account/DlgUserInfo.h"
#include "hall/web/DlgWebBrowser.h"

namespace {

// Records the pages it would hand the browser.
class RecordingUserInfo : public CDlgUserInfo
{
public:
    using CDlgUserInfo::CDlgUserInfo;
    // Points at the fixture's list, not at one of its own, because the dialog deletes itself when
    // closed and the record must outlast it. OpenInBrowser uses it unchecked, so Open sets it
    // before any click.
    std::vector<std::string>* pOpened = nullptr;

protected:
    void OpenInBrowser(const std::string& url) override { pOpened->push_back(url); }
};

class UserInfo : public AccountDialogTest
{
protected:
    void SetUp() override
    {
        AccountDialogTest::SetUp();
        g_CurrentUser.info.strNickName = "小明";
        // With 3 in both fields the tests expect list index 3, the picture default_03.gif and the
        // style button's "<<".
        g_CurrentUser.info.dwPicture = 3;  // the figure, as the login sets it
        g_CurrentUser.info.nFigure = 3;
        g_CurrentUser.info.dwGameCoin = 4200;
        // The trailing slash is needed: the picture's path, starting with "lumogame/", is appended
        // directly.
        pages.webBase = "http://" + m_strBase + "/";
        pages.sculptPage = "http://portal.test/sculpt";
        pages.propPage = "http://portal.test/prop";
        // A file address on purpose: the last test shows that the dialog passes it on unchanged.
        pages.richPage = "file:///c:/windows/notepad.exe";
        pages.modifyUserInfoPage = "http://portal.test/modify";
        faces = LoadFaces();
        pages.figures = faces;
    }
    void TearDown() override
    {
        // A test that closes the dialog itself sets the pointer to null, which skips this. The
        // window goes before the image list, which the dialog was given through pages.figures.
        if (dialog && ::IsWindow(window))
            ::DestroyWindow(window);
        ImageList_Destroy(faces);
        AccountDialogTest::TearDown();
    }
    // Pages must be changed before this call, as the dialog gets them in its constructor. The
    // window handle is kept apart from the dialog, so a test can still ask about it once the
    // object is gone.
    void Open()
    {
        dialog = new RecordingUserInfo(pages, TRUE);
        dialog->pOpened = &opened;
        Skin(*dialog);
        dialog->SetClosedHandler([this] { closed = true; });
        ASSERT_TRUE(dialog->Create(nullptr));
        window = dialog->m_hWnd;
        dialog->ShowWindow(SW_SHOW);
        PumpMessages(30);
    }
    void TypeNickname(const char* text) { ::SetDlgItemTextA(window, IDC_INFO_NICKNAME, text); }
    // Reads the edit control's current style bit, so it follows each switch of the edit mode.
    bool ReadOnly() const
    {
        return (::GetWindowLongA(::GetDlgItem(window, IDC_INFO_NICKNAME), GWL_STYLE) & ES_READONLY) != 0;
    }
    // Reads the file anew on each call, so a test sees the page as last written, for example after
    // a style change.
    std::string ShowFile() const { return ReadBytes(GetAppFolder() + "lumogameshow.htm"); }

    stUserInfoPages pages;
    HIMAGELIST faces = nullptr;
    RecordingUserInfo* dialog = nullptr;
    HWND window = nullptr;
    bool closed = false;
    std::vector<std::string> opened;
};

}  // namespace

TEST_F(UserInfo, ShowsTheUserAndTheStylesFigurePage)
{
    Open();
    EXPECT_EQ("用户信息", TextOf(window));
    EXPECT_EQ("用户：alice", ItemText(window, IDC_INFO_USER));
    EXPECT_EQ("小明", ItemText(window, IDC_INFO_NICKNAME));
    EXPECT_EQ("4200", ItemText(window, IDC_ACCOUNT_GAME_COINS));
    // CB_GETCURSEL counts from 0, so 3 is the fourth figure; an empty selection would give -1.
    EXPECT_EQ(3, ::SendDlgItemMessageA(window, IDC_INFO_FIGURE, CB_GETCURSEL, 0, 0));
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(window, IDC_INFO_FIGURE)));
    EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(window, IDC_INFO_STYLE)));
    EXPECT_TRUE(ReadOnly());
    EXPECT_EQ("修改信息", ItemText(window, IDOK));
    const std::string image = "http://" + m_strBase + "/lumogame/lumogameshow/default_03.gif";
    // Compares the whole file, line ends included, so any change to the page's text has to be made
    // here too.
    EXPECT_EQ("<html>\n</html>\n<STYLE>\n body{background-image:url(" + image +
                  "); background-repeat:no-repeat; background-attachment: fixed}\n</STYLE>\n"
                  "</head><body oncontextmenu='return false;' scroll=no topmargin=0 leftmargin=0></body></html>\n",
              ShowFile());
    ASSERT_TRUE(dialog->FigurePage());
    EXPECT_EQ(GetAppFolder() + "lumogameshow.htm", dialog->FigurePage()->GetCurrentUrl());
    EXPECT_TRUE(::IsWindowVisible(dialog->FigurePage()->m_hWnd));
    Capture(window, "dialog-user-info.bmp");
}

// The figure page is a child window over the dialog's picture: a control
// reaching under it would be cut where the page begins.
TEST_F(UserInfo, NoControlReachesUnderTheFigurePage)
{
    Open();
    ASSERT_TRUE(dialog->FigurePage());
    RECT page{};
    ::GetWindowRect(dialog->FigurePage()->m_hWnd, &page);
    // Walks the direct children only. Both rectangles are in screen coordinates, so they can be
    // compared as they are.
    for (HWND child = ::GetWindow(window, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
    {
        // The page would overlap itself, and hidden controls, such as the style button outside
        // edit mode, cover nothing.
        if (child == dialog->FigurePage()->m_hWnd || !::IsWindowVisible(child))
            continue;
        RECT control{}, common{};
        ::GetWindowRect(child, &control);
        // IntersectRect is true only for a real overlap: a control whose right edge equals the
        // page's left edge passes.
        EXPECT_FALSE(::IntersectRect(&common, &control, &page))
            << "control " << ::GetDlgCtrlID(child) << " \"" << TextOf(child) << "\" ends at x " << control.right
            << ", the page begins at x " << page.left;
    }
}

TEST_F(UserInfo, EditModeChecksTheNicknameAndSaysTheChangeIsNotOpen)
{
    Open();
    // The same button has two roles: this first click enters edit mode, and the later ones submit
    // the nickname.
    Click(window, IDOK);
    EXPECT_TRUE(dialog->IsEditing());
    EXPECT_FALSE(ReadOnly());
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(window, IDC_INFO_FIGURE)));
    EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(window, IDC_INFO_STYLE)));
    EXPECT_EQ("确定", ItemText(window, IDOK));
    EXPECT_EQ("<<", ItemText(window, IDC_INFO_STYLE)) << "style 3";
    Capture(window, "dialog-user-info-editing.bmp");

    // The limit counts bytes: 15 letters are refused and 14 pass, and seven Chinese characters at
    // two bytes each also make 14. A nickname that passes gets the "not open" message instead of a
    // change.
    const struct
    {
        const char* nickname;
        const char* shown;
    } cases[] = {
        {"", "昵称不能为空，请重新设置"},
        {"abcdefghijklmno", "昵称不能超过14个字母(7个汉字)，请重新设置"},
        {"abcdefghijklmn", "该功能未开放"},  // 14 bytes pass
        {"七个汉字正好行", "该功能未开放"},
    };
    for (const auto& each : cases) {
        // Cleared for each case, since the whole list is compared: a second message box would fail
        // the test as well.
        messages.shown.clear();
        TypeNickname(each.nickname);
        Click(window, IDOK);
        EXPECT_EQ((std::vector<std::string>{each.shown}), messages.Texts()) << each.nickname;
        // Neither a refusal nor the final message leaves edit mode, so the next case can type at
        // once without another first click.
        EXPECT_TRUE(dialog->IsEditing()) << each.nickname;
        EXPECT_TRUE(::IsWindow(window));
    }

    // One click on the style button: style 0 and its picture.
    Click(window, IDC_INFO_STYLE);
    // From style 3 the click leads to 0, not 4, and the button's text turns from "<<" to ">>".
    EXPECT_EQ(0, dialog->GetFigureStyle());
    EXPECT_EQ(">>", ItemText(window, IDC_INFO_STYLE));
    // The page file is rewritten by the click itself, before anything is submitted.
    EXPECT_NE(std::string::npos, ShowFile().find("default_00.gif"));

    // Opened again: refreshed, out of edit mode.
    dialog->Refresh();
    EXPECT_FALSE(dialog->IsEditing());
    EXPECT_TRUE(ReadOnly());
    // Refresh drops the unsaved style 0 and writes the page for the user's own figure 3 again.
    EXPECT_NE(std::string::npos, ShowFile().find("default_03.gif"));
}

TEST_F(UserInfo, WithoutAModifyPageOkInEditModeDoesNothing)
{
    pages.modifyUserInfoPage.clear();
    Open();
    Click(window, IDOK);
    // An empty nickname would bring up a message if it were checked, so the empty message list
    // shows that OK stops before the check.
    TypeNickname("");
    Click(window, IDOK);
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_TRUE(dialog->IsEditing());
}

TEST_F(UserInfo, PortalPagesGoToTheBrowserOnlyAsWebAddressesAndCloseEndsIt)
{
    Open();
    Click(window, IDC_INFO_SCULPT_PAGE);
    Click(window, IDC_INFO_PROP_PAGE);
    Click(window, IDC_INFO_RICH_PAGE);
    EXPECT_EQ((std::vector<std::string>{"http://portal.test/sculpt", "http://portal.test/prop",
                                        "file:///c:/windows/notepad.exe"}),
              opened) << "the dialog hands each on; the base opens only web addresses";
    Click(window, IDC_ACCOUNT_CLOSE);
    // Gives messages queued by the close a chance to run before the result is checked.
    PumpMessages(20);
    EXPECT_TRUE(closed);
    // Asks through the saved handle, because the dialog object may no longer be touched here.
    EXPECT_FALSE(::IsWindow(window));
    dialog = nullptr;  // it deleted itself
}
