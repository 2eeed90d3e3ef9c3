// The lobby's message box: a skinned modal dialog with the button set of a
// system message-box style, sized to its text, optionally counting down and
// closing itself with 1001.
#pragma once

#include <string>

#include "ui/controls/SkinButton.h"
#include "ui/skin/SkinDialog.h"

constexpr INT_PTR kMsgBoxTimedOut = 1001;

class CDlgMsgBox : public CSkinDialog
{
public:
    // A null caption takes the product title. `type` is an MB_ style (its
    // low four bits choose the buttons) or -1 for no buttons; seconds of 0
    // or -1 mean no countdown. The first argument plays no part.
    CDlgMsgBox(const char* unused, const std::string& text, const char* caption, HWND parent, int type,
               int seconds);
    // The caption by string id; 102 takes the main window's current title.
    CDlgMsgBox(const char* unused, const std::string& text, UINT captionId, HWND parent, int type, int seconds);

    // Replaces the labels of the Yes and No buttons; before DoModal.
    void SetYesNoLabels(const std::string& yes, const std::string& no)
    {
        m_strYesLabel = yes;
        m_strNoLabel = no;
    }
    const std::string& GetText() const { return m_strText; }
    const RECT& GetTextRect() const { return m_rcText; }
    BOOL IsSingleLine() const { return m_bSingleLine; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL OnCommand(UINT code, UINT id, HWND control) override;
    void OnPaint() override;
    void OnTimer(UINT_PTR id) override;

private:
    void CreateButtons();
    void Layout();
    int ButtonCount() const;

    CSkinButton m_btnClose;
    std::string m_strText;
    int m_nType;
    std::string m_strYesLabel, m_strNoLabel;  // empty: the box's own
    CSkinButton m_btnFirst, m_btnSecond, m_btnThird;
    RECT m_rcText = {};
    BOOL m_bSingleLine = TRUE;
    int m_nTextHeight = 0;  // of the text block, for centring it
    int m_nSeconds;
    bool m_bCounting = false;
    RECT m_rcCountdown = {};
};
