// The registration dialog against the test portal's registration pages:
// the agreement box, the gender's head picture, the form cleared, the name
// check, the rules, the identity number's question and the registration.
#include "AccountDialogTestSupport.h"

#include "hall/account/AccountResource.h"
#include "hall/account/DlgRegister.h"
#include "TextFits.h"

namespace {

// A bare success. It serves the name check as "free" and the Register page as "accepted".
const char kFree[] = "<r><Ret Value=\"1\"/></r>";
// A refusal with a reason, which the dialog shows in place of its own text.
const char kTaken[] = "<r><Ret Value=\"0\"/><Error Content=\"该用户名已被注册\"/></r>";

// Runs the modal registration dialog against the test portal. Run starts the dialog and plays a
// test's steps inside its message loop, Fill types a form that passes the rules, and the requests
// are read back afterwards.
class Register : public AccountDialogTest
{
protected:
    void SetUp() override
    {
        // Comes first because it sets m_strBase, which the registration host below needs.
        AccountDialogTest::SetUp();
        heads = LoadFaces();
        places.registrationHost = m_strBase;
        places.agreementPage = "http://portal.test/hg/agreement.htm";
        places.heads = heads;
        // Comes back as the last field of the registration request.
        places.region = 2;
    }
    void TearDown() override
    {
        // LoadFaces leaves the list to its caller. The dialogs are local to the test bodies, so
        // none still uses it here.
        ImageList_Destroy(heads);
        AccountDialogTest::TearDown();
    }

    // Runs the dialog; the action runs inside its modal loop.
    INT_PTR Run(CDlgRegister& dialog, const std::function<void(HWND)>& action)
    {
        Skin(dialog);
        // Queued before DoModal, which returns only when the dialog has ended. The action
        // therefore has to close the dialog or leave a cancel behind, or the test would hang. The
        // references stay valid because Run waits in DoModal meanwhile.
        RunLater(60, [&] { action(dialog.m_hWnd); });
        return dialog.DoModal();
    }
    static void Type(HWND dialog, int id, const char* text) { ::SetDlgItemTextA(dialog, id, text); }
    static void Fill(HWND dialog, const char* name = "Alice.B@Mail", const char* identity = "")
    {
        // The default name carries capitals and an "@", both permitted; the capitals show whether
        // the request lowers them.
        Type(dialog, IDC_REG_USER, name);
        Type(dialog, IDC_REG_PASSWORD, "secret1");
        Type(dialog, IDC_REG_CONFIRM, "secret1");
        Type(dialog, IDC_REG_NICKNAME, "小明");
        Type(dialog, IDC_REG_EMAIL, "a@b.com");
        Type(dialog, IDC_REG_IDENTITY, identity);
    }
    static int Head(HWND dialog) { return static_cast<int>(::SendDlgItemMessageA(dialog, IDC_REG_HEAD, CB_GETCURSEL, 0, 0)); }
    static bool Enabled(HWND dialog, int id) { return ::IsWindowEnabled(::GetDlgItem(dialog, id)) != FALSE; }
    std::string LastRequest() const
    {
        const std::vector<std::string> requests = AccountRequests();
        // Calling back() on an empty list is undefined, so no request gives an empty string, which
        // matches none of the expected ones.
        return requests.empty() ? std::string() : requests.back();
    }

    HIMAGELIST heads = nullptr;
    stRegisterPlaces places;
};

}  // namespace

TEST_F(Register, AgreementGenderAndClearingTheForm)
{
    CDlgRegister dialog(places, nullptr);
    // The flags and indexes start with values the checks below refuse, so the test fails if the
    // action never ran.
    bool okAtStart = true, okTicked = false, okCleared = true, headDisabled = false;
    int female = -1, male = -1, cleared = -1;
    std::string title, user;
    Run(dialog, [&](HWND window) {
        title = TextOf(window);
        okAtStart = Enabled(window, IDOK);
        headDisabled = !Enabled(window, IDC_REG_HEAD);
        female = Head(window);
        Click(window, IDC_REG_AGREE);
        okTicked = Enabled(window, IDOK);
        Click(window, IDC_REG_MALE);
        male = Head(window);
        Fill(window);
        Capture(window, "dialog-register.bmp");
        Click(window, IDC_REG_RESET);
        // The male choice had moved the head to 1, so 0 shows that clearing resets it.
        cleared = Head(window);
        user = ItemText(window, IDC_REG_USER);
        // The box was ticked before the form was cleared. This click unticks it, which shows that
        // clearing leaves the tick alone; otherwise OK would be enabled now.
        Click(window, IDC_REG_AGREE);
        okCleared = Enabled(window, IDOK);
        Click(window, IDCANCEL);
    });
    EXPECT_EQ("新用户信息", title);
    EXPECT_FALSE(okAtStart);
    EXPECT_TRUE(okTicked);
    EXPECT_FALSE(okCleared) << "unticked again";
    EXPECT_TRUE(headDisabled);
    EXPECT_EQ(0, female);
    EXPECT_EQ(1, male);
    EXPECT_EQ(0, cleared) << "whatever the gender";
    EXPECT_EQ("", user);
}

TEST_F(Register, TheNameCheckTellsWhatThePortalSays)
{
    // A refusal without a reason and a missing page both end in the general text.
    const struct
    {
        const char* reply;
        const char* told;
    } cases[] = {
        {kFree, "恭喜您, 该用户名可用!"},
        {kTaken, "该用户名已被注册"},
        {"<r><Ret Value=\"0\"/></r>", "未知错误"},
        {nullptr, "未知错误"},  // no page
    };
    for (const auto& each : cases) {
        ScriptReply("UserIsExist", each.reply);
        // The recorder outlives each row's dialog, so the previous row's text has to go.
        messages.shown.clear();
        CDlgRegister dialog(places, nullptr);
        Run(dialog, [&](HWND window) {
            // The single message expected below also proves that this click on an empty name told
            // nothing.
            Click(window, IDC_REG_CHECK_NAME);  // empty: nothing
            Type(window, IDC_REG_USER, "Alice.B@Mail");
            Click(window, IDC_REG_CHECK_NAME);
            Click(window, IDCANCEL);
        });
        EXPECT_EQ((std::vector<std::string>{each.told}), messages.Texts()) << each.told;
    }
    // A result of 0 means the request starts with this text. The blank behind the name shows that
    // it is the only field.
    EXPECT_EQ(0u, LastRequest().find("PUT /interface/UserIsExist.jsp fields=alice.b@mail ")) << LastRequest();
}

TEST_F(Register, TheRulesKeepTheDialogOpenWithTheFirstFailure)
{
    // Each row spoils one field of an otherwise valid form.
    const struct
    {
        int id;
        const char* text;
        const char* told;
    } cases[] = {
        {IDC_REG_USER, "", "用户名不能为空!"},
        {IDC_REG_CONFIRM, "other12", "两次输入的密码不一致, 请重新输入!"},
        {IDC_REG_USER, "张 三", "用户名最长16位，请使用英文字母、数字'_', \r\n用户名首字符必须为字母或数字。"},
        {IDC_REG_EMAIL, "@b.com", "邮箱格式不正确，请填写有效的邮箱"},
    };
    // The portal would accept, so a form wrongly sent would end the dialog with IDOK instead of
    // IDCANCEL.
    ScriptReply("Register", kFree);
    for (const auto& each : cases) {
        messages.shown.clear();
        CDlgRegister dialog(places, nullptr);
        const INT_PTR result = Run(dialog, [&](HWND window) {
            Fill(window);
            // Typed after Fill, which would otherwise overwrite the spoilt field.
            Type(window, each.id, each.text);
            Click(window, IDC_REG_AGREE);
            Click(window, IDOK);
            // Ends the loop that the refused OK left running; the IDCANCEL below shows that OK did
            // not close the dialog.
            CancelLater(window);
        });
        EXPECT_EQ(IDCANCEL, result) << each.told;
        EXPECT_EQ((std::vector<std::string>{each.told}), messages.Texts());
    }
    for (const std::string& request : AccountRequests())
        EXPECT_EQ(std::string::npos, request.find("Register.jsp")) << "nothing sent";
}

TEST_F(Register, AnIrregularIdentityNumberIsAskedAboutAndEmptiedOnNo)
{
    ScriptReply("Register", kFree);
    // Yes: back to the number, which shows as checked.
    messages.answer = IDYES;
    CDlgRegister asked(places, nullptr);
    std::string shown;
    INT_PTR result = Run(asked, [&](HWND window) {
        // Seventeen digits between blanks: still one short of the long form after trimming, so the
        // question comes up.
        Fill(window, "bob", " 12345678901234567 ");
        Click(window, IDC_REG_AGREE);
        Click(window, IDOK);
        // Read while the dialog is open, since its controls are gone once DoModal returns.
        shown = ItemText(window, IDC_REG_IDENTITY);
        CancelLater(window);
    });
    EXPECT_EQ(IDCANCEL, result);
    // The blanks are gone, so the dialog wrote the normalised number back into its field.
    EXPECT_EQ("12345678901234567", shown);
    ASSERT_EQ(1u, messages.shown.size());
    EXPECT_EQ(MB_YESNO, messages.shown[0].nType);

    // No: registered without it; "男" sends M with head 1.
    messages.answer = IDNO;
    CDlgRegister registered(places, nullptr);
    // No cancel is queued here: OK itself has to end the dialog.
    result = Run(registered, [&](HWND window) {
        Fill(window, "Bob", "12345678901234567");
        Click(window, IDC_REG_MALE);
        Click(window, IDC_REG_AGREE);
        Click(window, IDOK);
    });
    EXPECT_EQ(IDOK, result);
    // The typed spelling is kept for the caller, while the request carries "bob".
    EXPECT_EQ("Bob", registered.TypedUserName());
    EXPECT_EQ("secret1", registered.TypedPassword());
    EXPECT_EQ("PUT /interface/Register.jsp fields=bob||小明||***||a@b.com||M||1||***||2 plus=0", LastRequest());
}

TEST_F(Register, ARefusalShowsItsReasonAndAValidNumberPasses)
{
    ScriptReply("Register", "<r><Ret Value=\"0\"/><Error Content=\"该邮箱已被使用\"/></r>");
    CDlgRegister dialog(places, nullptr);
    const INT_PTR result = Run(dialog, [&](HWND window) {
        // The capital X counts as valid because it is lowered before the check. The refusal can
        // therefore come only from the portal.
        Fill(window, "carol", "12345678901234567X");
        Click(window, IDC_REG_AGREE);
        Click(window, IDOK);
        CancelLater(window);
    });
    EXPECT_EQ(IDCANCEL, result);
    EXPECT_EQ((std::vector<std::string>{"该邮箱已被使用"}), messages.Texts()) << "no question: a valid number";
    // With no gender clicked the form sends F and head 0.
    EXPECT_EQ(0u, LastRequest().find("PUT /interface/Register.jsp fields=carol||小明||***||a@b.com||F||0||***||2"));
}

// Every label and hint of the form shows whole in the dialog's font.
TEST_F(Register, EveryLabelAndHintShowsWhole)
{
    CDlgRegister dialog(places, nullptr);
    // Holds an entry from the start, so the comparison with an empty list fails if the action
    // never ran.
    std::vector<std::string> cut = {"not run"};
    Run(dialog, [&](HWND window) {
        cut = CutTexts(window);
        Capture(window, "dialog-register-texts.bmp");
        Click(window, IDCANCEL);
    });
    EXPECT_EQ(std::vector<std::string>(), cut);
}
