// The main window's one-line waiting tip: it can count down and, at zero,
// post a command to a window of the caller's choice.
#pragma once

#include <string>

#include "Dialog.h"

class CDlgTimedHint : public CDialog
{
public:
    explicit CDlgTimedHint(HWND parent = nullptr);

    // Shows the text; with seconds, counts down and at zero posts
    // WM_COMMAND (command id, command parameter) to the target (nothing for
    // a null target), then hides.
    void ShowHint(const std::string& text, int seconds, HWND target, UINT commandId, LPARAM commandParameter);
    void HideHint();

    const std::string& GetHintText() const { return m_strHint; }
    int GetSeconds() const { return m_nSeconds; }

    static constexpr COLORREF kBackground = 0xFFD4BC;
    static constexpr COLORREF kFrame = 0x92491D;

protected:
    BOOL OnEraseBkgnd(HDC dc) override;
    void OnTimer(UINT_PTR id) override;

private:
    std::string m_strHint;
    bool m_bActive = true;
    HWND m_hTarget = nullptr;
    int m_nSeconds = 0;
    UINT m_nCommandId = 0;
    LPARAM m_nCommandParameter = 0;
};
