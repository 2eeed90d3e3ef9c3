// The About box of the main window's system menu (template 100): the
// lobby's name and the installed version from the hall's record.
#pragma once

#include "ui/controls/SkinButton.h"
#include "ui/skin/SkinDialog.h"

class CDlgAbout : public CSkinDialog
{
public:
    explicit CDlgAbout(HWND parent);

    // "<title> <version / 100, two decimals> 版".
    static std::string VersionText(const std::string& title, int version);

protected:
    BOOL OnInitDialog() override;
    void OnPaint() override;

private:
    CSkinButton m_btnOk;
    CSkinButton m_btnClose;
};
