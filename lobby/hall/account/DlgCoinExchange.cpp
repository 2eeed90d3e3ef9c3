/*
 * Trades prepaid balance for game coins through two web calls, one that reads the balances and one
 * that makes the exchange. The slider position is the chosen amount: typing in the edit and
 * releasing the slider both lead to SetAmount, which brings the slider, the edit and the two
 * previewed balances into line. OnOK then sends the slider's position. The loaded balances have to
 * be in place first, because they bound the amount and are the base of the preview.
 */
#include "hall/account/DlgCoinExchange.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "DeviceContext.h"
#include "hall/account/AccountResource.h"
#include "hall/web/AccountWebInterface.h"
#include "net/util/UserMessage.h"
#include "net/wire/CurrentUser.h"
#include "ui/skin/UiResource.h"

CDlgCoinExchange::CDlgCoinExchange(ICoinExchangeOwner* owner)
    : CSkinDialog(IDD_COIN_EXCHANGE, nullptr), m_pOwner(owner)
{
}

BOOL CDlgCoinExchange::OnInitDialog()
{
    CSkinDialog::OnInitDialog();
    m_strTitle = "兑换游戏币";
    SetWindowText(m_strTitle);
    TakeSkinsFromMainWindow();
    m_btnOk.SubclassDlgItem(IDOK, m_hWnd);
    m_btnCancel.SubclassDlgItem(IDCANCEL, m_hWnd);
    m_slider.SubclassDlgItem(IDC_COIN_SLIDER, m_hWnd);
    if (m_pControlSkin) {
        ApplyButtonSkin(m_btnOk);
        ApplyButtonSkin(m_btnCancel);
    }
    ::SendDlgItemMessageA(m_hWnd, IDC_COIN_AMOUNT, EM_LIMITTEXT, 10, 0);
    // With an empty range the slider stays at 0 until LoadBalances widens it, and OnOK sends
    // nothing for 0.
    m_slider.SetRange(0, 0, TRUE);
    LoadBalances();
    return TRUE;
}

void CDlgCoinExchange::LoadBalances()
{
    int prepaid = 0, coins = 0;
    // The reply goes into locals, so a failed load leaves the balance members untouched.
    m_bLoaded = SearchCoin(g_CurrentUser.strAccount, prepaid, coins);
    ::EnableWindow(m_btnOk.m_hWnd, m_bLoaded);
    if (!m_bLoaded) {
        SkinMessageBoxId("无法进行游戏币兑换！", IDS_PRODUCT_TITLE, nullptr, MB_OK, 0);
        return;
    }
    m_nPrepaid = prepaid;
    m_nGameCoins = coins;
    m_slider.SetRange(0, m_nPrepaid, TRUE);
    ShowNumber(IDC_ACCOUNT_PREPAID, m_nPrepaid);
    ShowNumber(IDC_ACCOUNT_GAME_COINS, m_nGameCoins);
}

void CDlgCoinExchange::SetAmount(int amount)
{
    if (amount < 0 || amount > m_nPrepaid)
        return;
    m_slider.SendMessage(TBM_SETPOS, TRUE, amount);
    const std::string typed = std::to_string(amount);
    char shown[32] = {};
    ::GetDlgItemTextA(m_hWnd, IDC_COIN_AMOUNT, shown, sizeof shown);
    // Setting the text raises EN_CHANGE, which leads back here through OnAmountTyped. Writing only
    // a differing text ends that loop: "007" becomes 7 and is rewritten as "7", and the nested
    // call finds "7" equal and writes nothing. An emptied edit becomes "0" in the same way.
    if (typed != shown)
        ::SetDlgItemTextA(m_hWnd, IDC_COIN_AMOUNT, typed.c_str());
    // With 5 prepaid and 200 coins, an amount of 2 shows 3 and 2200. Only the display changes; the
    // members keep the loaded balances.
    ShowNumber(IDC_ACCOUNT_PREPAID, m_nPrepaid - amount);
    // In 64 bits: a large balance must not wrap into a negative sum.
    const long long after = static_cast<long long>(m_nGameCoins) + static_cast<long long>(amount) * kCoinsPerPrepaid;
    ShowNumber(IDC_ACCOUNT_GAME_COINS, after);
}

void CDlgCoinExchange::ShowNumber(int id, long long value)
{
    HWND item = GetDlgItem(id);
    ::ShowWindow(item, SW_HIDE);
    ::SetWindowTextA(item, std::to_string(value).c_str());
    ::ShowWindow(item, SW_SHOW);
}

void CDlgCoinExchange::OnAmountTyped()
{
    char typed[32] = {};
    ::GetDlgItemTextA(m_hWnd, IDC_COIN_AMOUNT, typed, sizeof typed);
    // Ten digits can exceed an int, so 9999999999 is held in 64 bits and cut to the balance before
    // the cast. Text without a leading number gives 0.
    long long amount = std::strtoll(typed, nullptr, 10);
    if (amount < 0)
        amount = 0;
    SetAmount(static_cast<int>(amount < m_nPrepaid ? amount : m_nPrepaid));
}

BOOL CDlgCoinExchange::OnCommand(UINT code, UINT id, HWND control)
{
    if (id == IDC_COIN_AMOUNT && code == EN_CHANGE) {
        OnAmountTyped();
        return TRUE;
    }
    return CSkinDialog::OnCommand(code, id, control);
}

LRESULT CDlgCoinExchange::OnNotify(NMHDR* header)
{
    // Sent when the user lets go of the slider, so the edit and balances are updated at the end of
    // a drag.
    if (header->idFrom == IDC_COIN_SLIDER && header->code == NM_RELEASEDCAPTURE)
        SetAmount(m_slider.GetPos());
    return CSkinDialog::OnNotify(header);
}

void CDlgCoinExchange::OnOK()
{
    const int amount = m_slider.GetPos();
    if (!m_bLoaded || amount <= 0)
        return;
    int prepaid = 0, coins = 0;
    if (!ChangeGCoin(g_CurrentUser.strAccount, amount, prepaid, coins)) {
        SkinMessageBoxId("无法兑换游戏币，请稍后重试", IDS_PRODUCT_TITLE, m_hWnd, MB_OK, 0);
        return;
    }
    ShowWindow(SW_HIDE);
    // The exchange has already been made at this point. A room whose window is gone only misses
    // the hand-over; the user is still told the result.
    if (m_pOwner && ::IsWindow(m_pOwner->GetCoinExchangeOwnerWindow())) {
        try {
            m_pOwner->SendCoinsToGame(coins, prepaid, m_bTellGame);
        } catch (...) {
            // The room's own trouble; the exchange itself has been made.
        }
    }
    char text[256];
    std::snprintf(text, sizeof text,
                  "兑换成功，您现在的L币为%d，游戏币为%d。\n如果您在游戏房间中，您需要重新进入房间才能看到效果。",
                  prepaid, coins);
    SkinMessageBoxId(text, IDS_PRODUCT_TITLE, nullptr, MB_OK, 0);
}

BOOL CDlgCoinExchange::OnEraseBkgnd(HDC)
{
    // TRUE tells Windows that the background is dealt with, so it is not erased before OnPaint
    // draws the skin.
    return TRUE;
}

void CDlgCoinExchange::OnPaint()
{
    CPaintDC dc(m_hWnd);
    PaintSkin(dc);
}
