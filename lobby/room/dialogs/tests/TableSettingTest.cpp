// The table settings dialog: the conditions it hands over, its range
// checks, the boss key and its modifiers, the rows of a game-coin room.
#include "DialogTestSupport.h"

#include <filesystem>

#include "net/wire/CurrentUser.h"
#include "net/wire/Package.h"
#include "room/dialogs/DialogsResource.h"
#include "room/dialogs/DlgTableSetting.h"
#include "store/Setting.h"
#include "ui/skin/UiResource.h"

namespace {

// Drives the real dialog the way a user would: a test prepares a condition and a setting, Run
// points the dialog at them, and a queued action reads and clicks its controls inside the modal
// loop. The dialog works on the fixture's own objects, so the outcome is read from those once
// DoModal returns, and from the XML files that OK writes to the user's folder. An action has to
// end by getting the dialog closed, or DoModal does not come back. A boss key is one number: the
// key code in the low byte, plus 0x100 for Alt, 0x200 for Ctrl and 0x400 for Shift.
constexpr int kUserId = 4321;

class TableSetting : public RoomDialogTest
{
protected:
    void SetUp() override
    {
        RoomDialogTest::SetUp();
        g_CurrentUser.nUserId = kUserId;
        // Files left by an earlier test would satisfy the checks that OK writes them and break the
        // check that Cancel does not.
        std::filesystem::remove_all(GetAppFolder() + std::to_string(kUserId));
        condition.SetGameName("lumodoudizhu");
        // Ctrl (0x200) + Shift (0x400) + Space (0x20); CtrlOrAltStaysTicked counts on Ctrl being
        // on and Alt off at the start.
        setting.UserDefineBossKey = 0x620;
    }

    // Runs the dialog; the action runs inside its modal loop.
    INT_PTR Run(CDlgTableSetting& dialog, const std::function<void(HWND)>& action)
    {
        Skin(dialog);
        dialog.m_pCondition = &condition;
        dialog.m_pSetting = &setting;
        // Queued before DoModal because that call blocks until the dialog closes. For the same
        // reason the references to the action and the dialog are still valid when the lambda runs.
        RunLater(60, [&] { action(dialog); });
        return dialog.DoModal();
    }

    std::string UserFile(const char* name) const
    {
        return GetAppFolder() + std::to_string(kUserId) + "\\" + name;
    }

    CTableCondition condition;
    CSetting setting;
};

}  // namespace

TEST_F(TableSetting, AllLimitsUntickedHandOverMinusOneLimits)
{
    // Both limits start ticked, so one click on each box in the action switches it off.
    condition.SetFlags(CTableCondition::LIMIT_BREAK | CTableCondition::LIMIT_IP);
    condition.m_nBreak = 20;
    stTableCondition handed;
    handed.strPassword = "12";
    CDlgTableSetting dialog(FALSE, nullptr);
    // The password reaches the dialog through SetCondition, while the limits come from the
    // fixture's condition that Run attaches.
    dialog.SetCondition(handed);
    std::string title, password;
    bool breakEditEnabled = false;
    const INT_PTR result = Run(dialog, [&](HWND window) {
        title = TextOf(window);
        password = ItemText(window, IDC_TS_PASSWORD);
        breakEditEnabled = ::IsWindowEnabled(::GetDlgItem(window, IDC_TS_BREAK));
        Capture(window, "dialog-table-setting.bmp");
        Click(window, IDC_TS_BREAK_CHECK);
        Click(window, IDC_TS_IP_CHECK);
        Click(window, IDOK);
    });
    ASSERT_EQ(IDOK, result);
    EXPECT_EQ("游戏设置", title);
    EXPECT_EQ("12", password);
    EXPECT_TRUE(breakEditEnabled);
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(0, condition.GetFlags());
    EXPECT_EQ(20, condition.m_nBreak) << "kept for when the limit is switched on again";

    // What the room then sends: type 84 with every limit off.
    CPackage request(84, 1024);
    // The body is five integers, the password, then four more integers; the reads below have to
    // keep this order.
    WriteTableCondition(request, *condition.GetCondition());
    CPackage sent(const_cast<uint8_t*>(request.GetBuffer()));
    int32_t limits[5];
    for (int32_t& limit : limits)
        sent.ReadInt(limit);
    std::string sentPassword;
    sent.ReadString(sentPassword);
    // The first two of these are read only to get to the last two, which are limits and must be -1
    // like the five before the password.
    int32_t rest[4];
    for (int32_t& value : rest)
        sent.ReadInt(value);
    for (int32_t limit : limits)
        EXPECT_EQ(-1, limit);
    EXPECT_EQ(-1, rest[2]);
    EXPECT_EQ(-1, rest[3]);
    EXPECT_EQ("12", dialog.m_strPassword);
    // SetUp removed the whole folder, so finding the files shows that this OK wrote them.
    EXPECT_TRUE(std::filesystem::exists(UserFile("lumodoudizhu.xml")));
    EXPECT_TRUE(std::filesystem::exists(UserFile("PersonalSetting.xml")));
}

TEST_F(TableSetting, LimitsOutOfRangeKeepTheDialogOpenEvenWhenSwitchedOff)
{
    // The score and difference rows sit one step outside their range: -100001 against -100000,
    // 30001 against 30000. The last row is not a whole number and gets a different message from
    // the range checks. Only the score and difference edits are cleared after a refusal; the
    // others keep the typed text.
    const struct {
        UINT edit;
        const char* value;
        const char* message;
        bool emptied;
    } cases[] = {
        {IDC_TS_BREAK, "150", "断线率只能介于0~99之间，请重新设定", false},
        {IDC_TS_SCORE, "-100001", "设定的积分必须介于-100000~100000之间，请重新设定", true},
        {IDC_TS_DIFFSCORE, "30001", "设定的差值必须介于0~30000之间，请重新设定", true},
        {IDC_TS_NETSPEED, "-1", "网速只能介于0~30000之间，请重新设定", false},
        {IDC_TS_BREAK, "12a", "请输入一个整数。", false},
    };
    for (const auto& c : cases) {
        // The recorded messages outlive a single case, and the check below expects exactly one for
        // each.
        messages.shown.clear();
        CDlgTableSetting dialog(FALSE, nullptr);
        std::string left;
        bool enabled = true;
        const INT_PTR result = Run(dialog, [&](HWND window) {
            // Read before OK: no limit is ticked, so the edit is disabled, yet its text is still
            // checked.
            enabled = ::IsWindowEnabled(::GetDlgItem(window, static_cast<int>(c.edit)));
            ::SetDlgItemTextA(window, static_cast<int>(c.edit), c.value);
            Click(window, IDOK);
            left = ItemText(window, static_cast<int>(c.edit));
            // The refused OK leaves the modal loop running, so something else must end it. The
            // IDCANCEL result then also shows that OK did not close the dialog.
            CancelLater(window);
        });
        EXPECT_EQ(IDCANCEL, result) << c.value << ": the dialog stays open";
        EXPECT_FALSE(enabled) << "the limit is switched off";
        ASSERT_EQ(1u, messages.shown.size()) << c.value;
        EXPECT_EQ(c.message, messages.shown[0].strText);
        EXPECT_EQ(static_cast<UINT>(IDS_PRODUCT_TITLE), messages.shown[0].nCaptionId);
        EXPECT_EQ(MB_OK, messages.shown[0].nType);
        EXPECT_EQ(c.emptied ? "" : c.value, left);
        EXPECT_FALSE(std::filesystem::exists(UserFile("lumodoudizhu.xml"))) << "Cancel stores nothing";
    }
}

TEST_F(TableSetting, BossKeyOfZeroBecomesCtrlShiftSpaceOnOpen)
{
    setting.UserDefineBossKey = 0;
    CDlgTableSetting dialog(FALSE, nullptr);
    std::string key;
    // Each flag starts as the opposite of what is expected, so the checks fail if the action does
    // not run.
    bool ctrl = false, alt = true, shift = false;
    const INT_PTR result = Run(dialog, [&](HWND window) {
        key = ItemText(window, IDC_TS_BOSS_KEY);
        ctrl = Checked(window, IDC_TS_CTRL);
        alt = Checked(window, IDC_TS_ALT);
        shift = Checked(window, IDC_TS_SHIFT);
        Click(window, IDCANCEL);
    });
    EXPECT_EQ(IDCANCEL, result);
    // The default is written to the setting while the dialog opens, not on OK, so Cancel does not
    // bring the zero back.
    EXPECT_EQ(0x620, setting.UserDefineBossKey) << "kept even though the dialog was cancelled";
    EXPECT_EQ("SPACE", key);
    EXPECT_TRUE(ctrl);
    EXPECT_FALSE(alt);
    EXPECT_TRUE(shift);
}

TEST_F(TableSetting, CtrlOrAltStaysTicked)
{
    CDlgTableSetting dialog(FALSE, nullptr);
    bool altAfterCtrl = false, ctrlAfterAlt = false;
    const INT_PTR result = Run(dialog, [&](HWND window) {
        // Clearing one of Ctrl and Alt while the other is clear ticks the other, so a boss key
        // keeps at least one of them. Shift takes no part in this. The ticks go from Ctrl to Alt,
        // back to Ctrl, and end on Alt.
        Click(window, IDC_TS_CTRL);  // off, with Alt off
        altAfterCtrl = Checked(window, IDC_TS_ALT);
        Click(window, IDC_TS_ALT);  // off, with Ctrl off
        ctrlAfterAlt = Checked(window, IDC_TS_CTRL);
        Click(window, IDC_TS_CTRL);  // off again: Alt comes back
        Click(window, IDC_TS_SHIFT);  // free
        ::SendDlgItemMessageA(window, IDC_TS_BOSS_KEY, CB_SETCURSEL, 42, 0);  // F3
        Click(window, IDOK);
    });
    EXPECT_EQ(IDOK, result);
    EXPECT_TRUE(altAfterCtrl);
    EXPECT_TRUE(ctrlAfterAlt);
    // 0x100 for Alt plus 0x72 for F3; the 0x400 of Shift is gone. CB_SETCURSEL sends no change
    // notification to the dialog, so the new key has to be picked up on OK.
    EXPECT_EQ(0x172, setting.UserDefineBossKey) << "Alt+F3";
}

TEST_F(TableSetting, GameCoinRoomShowsTheCoinLimitsInPlaceOfTheScoreLimits)
{
    // The box says "no watching", the reverse of the setting, so 0 must show as ticked. The invite
    // box works the same way.
    setting.canwatch = 0;
    CDlgTableSetting dialog(TRUE, nullptr);
    bool scoreShown = true, coinShown = false, coinEnabled = false, noWatch = false;
    const INT_PTR result = Run(dialog, [&](HWND window) {
        scoreShown = ::IsWindowVisible(::GetDlgItem(window, IDC_TS_SCORE_CHECK));
        coinShown = ::IsWindowVisible(::GetDlgItem(window, IDC_TS_GAMECOIN_CHECK));
        noWatch = Checked(window, IDC_TS_NO_WATCH);
        Click(window, IDC_TS_GAMECOIN_CHECK);
        // Ticking the box enables its edit within the click itself, so the state can be read at
        // once.
        coinEnabled = ::IsWindowEnabled(::GetDlgItem(window, IDC_TS_GAMECOIN));
        ::SetDlgItemTextA(window, IDC_TS_GAMECOIN, "5000");
        ::SetDlgItemTextA(window, IDC_TS_SCORE, "300");  // hidden: still stored
        Click(window, IDC_TS_NO_INVITE);
        Capture(window, "dialog-table-setting-coins.bmp");
        Click(window, IDOK);
    });
    EXPECT_EQ(IDOK, result);
    EXPECT_FALSE(scoreShown);
    EXPECT_TRUE(coinShown);
    EXPECT_TRUE(coinEnabled);
    EXPECT_TRUE(noWatch);
    EXPECT_EQ(CTableCondition::LIMIT_GAMECOIN, condition.GetFlags());
    EXPECT_EQ(5000, condition.GetCondition()->nGameCoin);
    EXPECT_EQ(300, condition.m_nScore);
    // The typed 300 is kept in m_nScore, but the condition handed out gives -1 because the score
    // limit's flag is not set.
    EXPECT_EQ(-1, condition.GetCondition()->nScore);
    EXPECT_EQ(0, setting.caninvite);
    EXPECT_EQ(0, setting.canwatch);

    // The saved files give the same conditions back.
    CTableCondition reloaded;
    // The file is named after the game, so the name has to be set before Load.
    reloaded.SetGameName("lumodoudizhu");
    ASSERT_TRUE(reloaded.Load(std::to_string(kUserId)));
    // A limit without its flag would come back as -1, so 5000 shows that both the flag and the
    // amount were saved.
    EXPECT_EQ(5000, reloaded.GetCondition()->nGameCoin);
    CSetting again;
    ASSERT_TRUE(again.LoadPersonalSetting(std::to_string(kUserId)));
    EXPECT_EQ(0, again.caninvite);
}

TEST_F(TableSetting, UnlistedBossKeyShowsAndSavesTheFirstKey)
{
    setting.UserDefineBossKey = 0x200 | VK_NUMPAD5;  // Ctrl with a key the list does not offer
    CDlgTableSetting dialog(FALSE, nullptr);
    std::string key;
    EXPECT_EQ(IDOK, Run(dialog, [&](HWND window) {
                  key = ItemText(window, IDC_TS_BOSS_KEY);
                  Click(window, IDOK);
              }));
    EXPECT_EQ("0", key);
    // Only the key is replaced: 0x200 for Ctrl stays, and 0x65 for the number pad's 5 becomes
    // 0x30, the code of the list's first entry.
    EXPECT_EQ(0x230, setting.UserDefineBossKey) << "Ctrl+0";
}
