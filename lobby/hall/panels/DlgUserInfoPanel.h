// The user information panel above the game tree (template 194): the
// logged-in user's name and balances once a login fills it; until then an
// empty band.
#pragma once

#include "Dialog.h"

class CDlgUserInfoPanel : public CDialog
{
public:
    CDlgUserInfoPanel();

protected:
    BOOL OnEraseBkgnd(HDC dc) override;
};
