// The coin exchange against the test portal's account pages: the balances
// it loads, the amount chosen by typing, the exchange and what it hands
// back to its room, and the two failures.
#include "AccountDialogTestSupport.h"

#include "hall/account/AccountResource.h"
#include "hall/account/DlgCoinExchange.h"

namespace {

// The fraction makes the rounding visible: 10.6 shows as 11. The game coins start at 1200, the
// base of the sums below.
const char kBalances[] = "<r><Ret Value=\"1\"/><LumoCoin Value=\"10.6\"/><GameCoin Value=\"1200\"/></r>";
const char kExchanged[] = "<r><Ret Value=\"1\"/><LumoCoin Value=\"8\"/><GameCoin Value=\"4200\"/></r>";
const char kRefused[] = "<r><Ret Value=\"0\"/></r>";

// The room as the dialog sees it.
class FakeRoom : public ICoinExchangeOwner
{
public:
    HWND GetCoinExchangeOwnerWindow() const override { return m_hWnd; }
    void SendCoinsToGame(int32_t gameCoins, int32_t prepaid, BOOL tellGame) override
    {
        // Keeps every hand-over, so a test can tell one call from none or several.
        handed.push_back({gameCoins, prepaid, tellGame});
    }
    struct stHanded
    {
        int32_t gameCoins, prepaid;
        BOOL tellGame;
    };
    std::vector<stHanded> handed;
    // The desktop window is always there, so the dialog gets a valid owner without the test
    // creating one.
    HWND m_hWnd = ::GetDesktopWindow();
};

class CoinExchange : public AccountDialogTest
{
protected:
    // Needs the SearchCoin reply scripted beforehand, because opening the dialog already loads the
    // balances.
    void Open(CDlgCoinExchange& dialog)
    {
        Skin(dialog);
        ASSERT_TRUE(dialog.Create(::GetDesktopWindow()));
        dialog.ShowWindow(SW_SHOW);
        PumpMessages(30);
    }
    static void Type(HWND dialog, const char* text)
    {
        ::SetDlgItemTextA(dialog, IDC_COIN_AMOUNT, text);
        // Lets messages posted after the change run before the test reads the other controls.
        PumpMessages(10);
    }

    FakeRoom room;
};

}  // namespace

TEST_F(CoinExchange, ShowsWhatAnAmountLeavesAndHandsTheNewBalancesToItsRoom)
{
    ScriptReply("SearchCoin", kBalances);
    CDlgCoinExchange dialog(&room);
    Open(dialog);
    EXPECT_EQ("兑换游戏币", TextOf(dialog.m_hWnd));
    EXPECT_EQ("11", ItemText(dialog.m_hWnd, IDC_ACCOUNT_PREPAID)) << "10.6 rounded";
    EXPECT_EQ("1200", ItemText(dialog.m_hWnd, IDC_ACCOUNT_GAME_COINS));
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(dialog.m_hWnd, IDOK)));

    // One prepaid coin buys 1000 game coins. Typing 3 leaves 11 - 3 = 8 and gives 1200 + 3000 =
    // 4200; typing 50 is cut to the balance of 11 and gives 1200 + 11000 = 12200.
    const struct
    {
        const char* typed;
        const char* edit;
        int position;
        const char* prepaid;
        const char* coins;
    } cases[] = {
        {"3", "3", 3, "8", "4200"},
        {"50", "11", 11, "0", "12200"},  // above the balance: the balance
        {"-4", "0", 0, "11", "1200"},    // negative: 0
    };
    for (const auto& each : cases) {
        Type(dialog.m_hWnd, each.typed);
        EXPECT_EQ(each.edit, ItemText(dialog.m_hWnd, IDC_COIN_AMOUNT)) << each.typed;
        EXPECT_EQ(each.position, ::SendDlgItemMessageA(dialog.m_hWnd, IDC_COIN_SLIDER, TBM_GETPOS, 0, 0)) << each.typed;
        EXPECT_EQ(each.prepaid, ItemText(dialog.m_hWnd, IDC_ACCOUNT_PREPAID)) << each.typed;
        EXPECT_EQ(each.coins, ItemText(dialog.m_hWnd, IDC_ACCOUNT_GAME_COINS)) << each.typed;
    }
    // The last row left the amount at 0, so the 3 to be exchanged is typed again.
    Type(dialog.m_hWnd, "3");
    Capture(dialog.m_hWnd, "dialog-coin-exchange.bmp");

    // Scripted only now, as nothing before the click on OK asks for this page.
    ScriptReply("ChangeGCoin", kExchanged);
    Click(dialog.m_hWnd, IDOK);
    EXPECT_FALSE(::IsWindowVisible(dialog.m_hWnd)) << "OK hides the dialog";
    EXPECT_TRUE(::IsWindow(dialog.m_hWnd)) << "the room keeps it for the next time";
    ASSERT_EQ(1u, room.handed.size());
    // The room gets the balances of the portal's reply, the same 4200 and 8 the preview showed for
    // 3.
    EXPECT_EQ(4200, room.handed[0].gameCoins);
    EXPECT_EQ(8, room.handed[0].prepaid);
    EXPECT_FALSE(room.handed[0].tellGame);
    EXPECT_EQ((std::vector<std::string>{"兑换成功，您现在的L币为8，游戏币为4200。\n"
                                        "如果您在游戏房间中，您需要重新进入房间才能看到效果。"}),
              messages.Texts());
    const std::vector<std::string> requests = AccountRequests();
    ASSERT_EQ(2u, requests.size());
    // Loading sends the account and a masked field; the exchange adds the amount of 3 as its
    // second field.
    EXPECT_EQ("PUT /interface/SearchCoin.jsp fields=alice||*** plus=1", requests[0]);
    EXPECT_EQ("PUT /interface/ChangeGCoin.jsp fields=alice||3||***||<signed> plus=1", requests[1]);
}

TEST_F(CoinExchange, AFailedExchangeKeepsTheDialogWithItsAmount)
{
    ScriptReply("SearchCoin", kBalances);
    CDlgCoinExchange dialog(&room);
    Open(dialog);
    Type(dialog.m_hWnd, "2");
    ScriptReply("ChangeGCoin", kRefused);
    Click(dialog.m_hWnd, IDOK);
    EXPECT_TRUE(::IsWindowVisible(dialog.m_hWnd));
    EXPECT_EQ("2", ItemText(dialog.m_hWnd, IDC_COIN_AMOUNT));
    EXPECT_EQ((std::vector<std::string>{"无法兑换游戏币，请稍后重试"}), messages.Texts());
    ASSERT_EQ(1u, messages.shown.size());
    // This box belongs to the dialog, which stays open; the box of a failed load has no owner.
    EXPECT_EQ(dialog.m_hWnd, messages.shown[0].hOwner);
    EXPECT_TRUE(room.handed.empty());
}

TEST_F(CoinExchange, AFailedLoadSendsNothingNorDoesAnAmountOfZero)
{
    ScriptReply("SearchCoin", kRefused);
    CDlgCoinExchange dialog(&room);
    Open(dialog);
    EXPECT_EQ((std::vector<std::string>{"无法进行游戏币兑换！"}), messages.Texts());
    EXPECT_EQ(nullptr, messages.shown[0].hOwner);
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(dialog.m_hWnd, IDOK)));
    EXPECT_EQ("", ItemText(dialog.m_hWnd, IDC_ACCOUNT_PREPAID));
    Type(dialog.m_hWnd, "5");
    // No balance was loaded, so the limit is 0 and the typed 5 is cut down to it.
    EXPECT_EQ("0", ItemText(dialog.m_hWnd, IDC_COIN_AMOUNT)) << "nothing to exchange";
    ::SendMessageA(dialog.m_hWnd, WM_COMMAND, IDOK, 0);
    // The command went straight to the dialog, past its disabled button, so the dialog's own
    // handling has to turn it down.
    PumpMessages(10);
    Capture(dialog.m_hWnd, "dialog-coin-exchange-failed.bmp");

    // Loaded, but nothing chosen: OK sends no exchange of 0 either.
    ScriptReply("SearchCoin", kBalances);
    CDlgCoinExchange loaded(&room);
    Open(loaded);
    Click(loaded.m_hWnd, IDOK);
    // Both dialogs asked for SearchCoin, so the test looks for the exchange page alone instead of
    // expecting no requests.
    for (const std::string& request : AccountRequests())
        EXPECT_EQ(std::string::npos, request.find("ChangeGCoin")) << request;
    EXPECT_TRUE(room.handed.empty());
}
