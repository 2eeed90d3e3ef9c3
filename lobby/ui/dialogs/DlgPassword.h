// A chat room's password of at most four characters under a prompt. The
// creator sets the two skin configurations before running it.
#pragma once

#include <string>

#include "ui/controls/SkinButton.h"
#include "ui/skin/SkinDialog.h"

class CDlgPassword : public CSkinDialog
{
public:
    static constexpr int kMaxLength = 4;

    CDlgPassword(const std::string& prompt, HWND parent);

    std::string m_strPassword;
    std::string m_strPrompt;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL OnEraseBkgnd(HDC dc) override;
    void OnPaint() override;

private:
    void SkinControls();

    CSkinButton m_btnClose;
    CSkinButton m_btnOK;
    CSkinButton m_btnCancel;
    HWND m_hAsking;  // the room that asks: the prompt opens on it
};
