// The search field of the main window: a framed edit and a search button;
// Enter or the button opens a web search for the typed text in the user's
// browser.
#pragma once

#include <string>

#include "GdiObject.h"
#include "ui/controls/SkinButton.h"
#include "ui/skin/SkinDialog.h"

class CDlgSearchBar : public CSkinDialog
{
public:
    // The search page: "%s" takes the encoded text as the value of p, fr
    // names the lobby as the partner.
    static constexpr const char* kDefaultSearchPattern = "http://so.lumogame.com/search?fr=lumohall&p=%s";

    explicit CDlgSearchBar(HWND parent);

    void SetSearchPattern(const std::string& pattern) { m_strSearchPattern = pattern; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override {}
    void OnSize(UINT type, int width, int height) override;
    void OnPaint() override;
    LRESULT OnNcHitTest(POINT) override { return HTCLIENT; }
    // Hands the address to the shell; tests record it instead.
    virtual void OpenInShell(const std::string& address);

private:
    CSkinButton m_btnSearch;
    CBitmap m_bmpNormal, m_bmpHover, m_bmpPressed;
    CBitmap m_bmpLeft, m_bmpMiddle, m_bmpRight;
    BITMAP m_infoLeft = {}, m_infoMiddle = {}, m_infoRight = {};
    RECT m_rcClient = {0, 0, 0, 0};
    std::string m_strSearchPattern = kDefaultSearchPattern;
};
