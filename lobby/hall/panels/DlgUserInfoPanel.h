// The user information panel above the game tree (template 194): the
// logged-in user's figure, nickname, membership title, id, L币 and game
// coins, and the VIP state with its link. It folds between a strip of 50
// pixels and the whole panel of 220; two buttons open the profile and
// avatar-show pages in the hall page. It also repays a loan (RepayLoan),
// which the loan reminder after a login starts.
#pragma once

#include <array>
#include <ctime>
#include <string>

#include "Dialog.h"
#include "GdiObject.h"
#include "hall/panels/UserInfoPanelOwner.h"
#include "hall/web/AccountWebInterface.h"
#include "ui/controls/HyperLink.h"
#include "ui/controls/SkinButton.h"
#include "ui/skin/SkinDialog.h"

class CDlgWebBrowser;

class CDlgUserInfoPanel : public CSkinDialog
{
public:
    static constexpr int kCollapsedHeight = 50;
    static constexpr int kExpandedHeight = 220;
    // Under five days left, the VIP link asks for a renewal.
    static constexpr int kRenewalSeconds = 431999;

    CDlgUserInfoPanel();
    ~CDlgUserInfoPanel() override;

    void SetOwner(IUserInfoPanelOwner* owner) { m_pOwner = owner; }
    // Shows the current user's values again.
    void Refresh();
    // Repays the loan the query found; nothing without a loan.
    void RepayLoan(const stLoanInfo& info);
    void SetExpanded(BOOL expanded);
    BOOL IsExpanded() const { return m_bExpanded; }
    int GetPanelHeight() const { return m_bExpanded ? kExpandedHeight : kCollapsedHeight; }

    // The VIP link's text and whether it is active, for a level, expiry and
    // reference time.
    static std::string VipLinkText(int level, std::time_t expiry, std::time_t reference, BOOL& active);
    const CHyperLink& VipLink() const { return m_vipLink; }

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(UINT code, UINT id, HWND control) override;
    void OnSize(UINT type, int width, int height) override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(HDC) override { return TRUE; }
    // A child panel: nothing of it drags the main window.
    LRESULT OnNcHitTest(POINT) override { return HTCLIENT; }
    void OnOK() override {}
    void OnCancel() override {}

private:
    enum enFramePiece { LEFT, MIDDLE, RIGHT, PIECES };

    void LoadPictures();
    void LoadFigure();
    void ShowText(int id, const std::string& text);
    void PaintFrame(HDC dc, int width);

    IUserInfoPanelOwner* m_pOwner = nullptr;
    BOOL m_bExpanded = FALSE;
    RECT m_rcPanel = {};
    std::array<CBitmap, PIECES> m_collapsed, m_expanded;
    CBitmap m_figure;
    RECT m_rcFigureSource = {};
    CDlgWebBrowser* m_pFigureArea = nullptr;  // only its place is used
    CSkinButton m_btnExpand, m_btnCollapse, m_btnProfile, m_btnAvatar;
    CHyperLink m_vipLink;
};
