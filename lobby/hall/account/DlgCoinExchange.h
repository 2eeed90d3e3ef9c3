// The coin exchange (template 192, "兑换游戏币"): turns L币 into game coins,
// 1000 a piece, while the user is in a room. The room opens it modeless and
// keeps it; OK and Cancel only hide it. The balances are read once, when
// the window is made; OK stays disabled until they have been read, so an
// exchange is never sent from a failed load, nor one of 0.
#pragma once

#include <cstdint>

#include "hall/account/CoinExchangeOwner.h"
#include "ui/controls/SkinButton.h"
#include "ui/controls/SkinSliderCtrl.h"
#include "ui/skin/SkinDialog.h"

class CDlgCoinExchange : public CSkinDialog
{
public:
    static constexpr int kCoinsPerPrepaid = 1000;

    explicit CDlgCoinExchange(ICoinExchangeOwner* owner);

    // Before each Create: the room and the tell-the-game flag it hands back.
    void SetOwner(ICoinExchangeOwner* owner) { m_pOwner = owner; }
    void SetTellGame(BOOL tellGame) { m_bTellGame = tellGame; }
    BOOL GetTellGame() const { return m_bTellGame; }

    // Moves the slider and the edit to the amount and shows the balances it
    // leaves; an amount below 0 or above the L币 balance does nothing.
    void SetAmount(int amount);
    BOOL IsLoaded() const { return m_bLoaded; }
    int GetPrepaid() const { return m_nPrepaid; }
    int GetGameCoins() const { return m_nGameCoins; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override { ShowWindow(SW_HIDE); }
    BOOL OnCommand(UINT code, UINT id, HWND control) override;
    LRESULT OnNotify(NMHDR* header) override;
    BOOL OnEraseBkgnd(HDC dc) override;
    void OnPaint() override;

private:
    void LoadBalances();
    void OnAmountTyped();
    // Hidden, given its text and shown again, so the skin behind repaints.
    void ShowNumber(int id, long long value);

    ICoinExchangeOwner* m_pOwner;
    BOOL m_bTellGame = FALSE;
    BOOL m_bLoaded = FALSE;
    int32_t m_nPrepaid = 0;
    int32_t m_nGameCoins = 0;
    CSkinButton m_btnOk, m_btnCancel;
    CSkinSliderCtrl m_slider;
};
