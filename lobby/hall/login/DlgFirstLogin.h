// The first-login dialog (template 167): an account's first login in the
// lobby asks for its nickname, gender and head picture. Shown modal at the
// top left corner of the screen; after OK the caller reads the three values.
#pragma once

#include <string>

#include "ui/controls/ImageComboBox.h"
#include "ui/controls/SkinButton.h"
#include "ui/skin/SkinDialog.h"

class CDlgFirstLogin : public CSkinDialog
{
public:
    static constexpr size_t kMaxNickName = 16;  // bytes: 8 Chinese characters

    // The head pictures come from the image list (the lobby's 32-pixel
    // figures); the dialog does not own it.
    CDlgFirstLogin(HIMAGELIST heads, HWND parent);

    std::string m_strNickName;
    int m_nGender = 0;  // 0 male, 1 female
    int m_nAvatar = 0;  // the chosen entry + 2

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL OnEraseBkgnd(HDC dc) override;
    void OnPaint() override;

private:
    // Shows the refusal and sends the focus back to the nickname.
    void Refuse(const std::string& text);

    HIMAGELIST m_hHeads;
    CImageComboBox m_heads;
    CSkinButton m_btnOK;
    CSkinButton m_btnCancel;
};
