// A system notice that slides up out of the bottom right corner of the
// work area, shows its text (with faces) in a read-only rich edit for about
// ten seconds, waits while the pointer is over it and slides down again.
// The main window keeps five, stacked by slot.
#pragma once

#include <string>

#include "ui/chat/ChatTextFormat.h"
#include "ui/chat/RichEditCtrlEx.h"
#include "ui/controls/SkinButton.h"
#include "ui/skin/SkinDialog.h"

class CDlgNoticePopup : public CSkinDialog
{
public:
    static constexpr UINT_PTR kRiseTimer = 10;
    static constexpr UINT_PTR kWaitTimer = 11;
    static constexpr UINT_PTR kFallTimer = 12;

    CDlgNoticePopup(int slot, HWND parent);
    ~CDlgNoticePopup() override;

    // Shows the text; with stay non-zero the notice does not slide away by
    // itself.
    void ShowNotice(const std::string& text, int stay);

    BOOL IsShowing() const { return m_bShowing; }
    CRichEditCtrlEx& TextView() { return m_textView; }
    // The final place and size in screen coordinates.
    RECT FinalRect() const { return RECT{m_nLeft, m_nTop, m_nLeft + m_nWidth, m_nTop + m_nHeight}; }

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(UINT code, UINT id, HWND control) override;
    void OnSize(UINT type, int width, int height) override;
    void OnPaint() override;
    void OnTimer(UINT_PTR id) override;

private:
    void CloseNotice();
    void PlaceTopmost(int x, int y, int width, int height);

    CSkinButton m_closeButton;
    std::string m_strNotice;
    BOOL m_bShowing = FALSE;
    int m_nStay = 0;
    int m_nSlot;
    int m_nWidth = 250;
    int m_nHeight = 160;
    int m_nLeft = 0;
    int m_nTop = 0;
    int m_nStep = 16;
    int m_nExtra = 0;
    int m_nRise = 5;
    int m_nFall = 10;
    int m_nIdleTicks = 0;
    CRichEditCtrlEx m_textView;
    IRichEditOle* m_pTextViewOle = nullptr;
    CChatTextFormat m_format;
};
