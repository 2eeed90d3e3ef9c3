// The anti-addiction hint before a partner game starts (template 200): for
// a user the portal marks as a minor, with the profile page's link and a
// box not to be told again, kept per user in <program folder><user
// id>\ExtCfg.ini, [Flag] Enthralment=1.
#pragma once

#include <string>

#include "ui/controls/HyperLink.h"
#include "ui/controls/SkinButton.h"
#include "ui/skin/SkinDialog.h"

class CDlgMmoHint : public CSkinDialog
{
public:
    // The link opens the profile page given (the remote configuration's).
    CDlgMmoHint(HWND parent, const std::string& profilePage);

    // TRUE when the user asked not to be told again; FALSE without the
    // anti-addiction flag.
    static BOOL IsHintOff(int userId);
    static std::string HintFilePath(int userId);

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnPaint() override;

private:
    std::string m_strProfilePage;
    CSkinButton m_btnOk;
    CHyperLink m_profileLink;
};
