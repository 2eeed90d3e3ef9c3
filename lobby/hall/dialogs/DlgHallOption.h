// The hall options (template 307): the game tree's three settings of the
// user's personal settings, edited in place on OK.
#pragma once

#include <cstdint>

#include "ui/controls/SkinButton.h"
#include "ui/skin/SkinDialog.h"

class CDlgHallOption : public CSkinDialog
{
public:
    // The three tree settings of the personal settings, written on OK.
    CDlgHallOption(int32_t& dbclkEnter, int32_t& noShowFull, int32_t& showServer, HWND parent);

    // The radio of a stored ShowServer value, and the value of the radio on.
    static UINT RadioOf(int32_t showServer);

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnPaint() override;

private:
    int32_t& m_nDbclkEnter;
    int32_t& m_nNoShowFull;
    int32_t& m_nShowServer;
    BOOL m_bDoubleClickEnter;
    BOOL m_bHideFull;
    CSkinButton m_btnOk, m_btnCancel, m_btnClose;
};
