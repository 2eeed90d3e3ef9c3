// The user information window (template 150, "用户信息"): the user's name,
// nickname, figure and game coins, the figure style's picture in a web
// page, three portal pages in the user's browser, and an edit mode for
// nickname, figure and style. Changing them is not open yet: OK in edit
// mode checks the nickname and then says so, staying in edit mode.
//
// Modeless and self-deleting: made with new, it deletes itself when its
// window is destroyed (Close, Cancel), after telling its opener.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <functional>
#include <string>

#include "ui/controls/ImageComboBox.h"
#include "ui/controls/SkinButton.h"
#include "ui/skin/SkinDialog.h"

class CDlgWebBrowser;

// What the window shows besides the current user.
struct stUserInfoPages
{
    std::string webBase;             // the remote configuration's, with its trailing "/"
    std::string sculptPage, propPage, richPage;
    std::string modifyUserInfoPage;  // empty: OK in edit mode does nothing
    HIMAGELIST figures = nullptr;    // 32 x 32, by figure number
};

class CDlgUserInfo : public CSkinDialog
{
public:
    static constexpr int kMaxNicknameBytes = 14;
    static constexpr const char* kShowPageFile = "lumogameshow.htm";

    CDlgUserInfo(const stUserInfoPages& pages, BOOL webButtons);
    ~CDlgUserInfo() override;

    // Runs when the window goes, before the object deletes itself.
    void SetClosedHandler(std::function<void()> closed) { m_onClosed = std::move(closed); }
    // The current values again, out of edit mode.
    void Refresh();

    BOOL IsEditing() const { return m_bEditing; }
    int GetFigureStyle() const { return m_nStyle; }
    CDlgWebBrowser* FigurePage() const { return m_pFigurePage; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override { DestroyWindow(); }
    BOOL OnCommand(UINT code, UINT id, HWND control) override;
    void OnPaint() override;
    void OnDestroy() override;
    void OnFinalMessage() override { Dispose(this); }
    // The portal page in the user's browser; only web addresses go.
    virtual void OpenInBrowser(const std::string& url);

private:
    void ShowFigurePage();
    void SkinControls();
    void EnterEditMode();
    // The nickname's refusal, or null when it passes.
    static const char* NicknameRefusal(const std::string& nickname);

    stUserInfoPages m_pages;
    BOOL m_bWebButtons;
    BOOL m_bEditing = FALSE;
    int m_nStyle = 0;
    std::function<void()> m_onClosed;
    CDlgWebBrowser* m_pFigurePage = nullptr;
    CImageComboBox m_figureCombo;
    CSkinButton m_btnOk, m_btnCancel, m_btnClose, m_btnStyle, m_btnSculpt, m_btnProp, m_btnRich;
};
