// One line of text under a prompt (the room's match dialog asks for a user
// name with it). The text holds the result only after OK.
#pragma once

#include <string>

#include "ui/controls/SkinButton.h"
#include "ui/skin/SkinDialog.h"

class CDlgInput : public CSkinDialog
{
public:
    CDlgInput(const std::string& prompt, const std::string& title, const std::string& text, HWND parent);

    std::string m_strText;
    std::string m_strPrompt;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnPaint() override;

private:
    CSkinButton m_btnCancel;
    CSkinButton m_btnOK;
};
