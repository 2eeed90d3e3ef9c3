/*
 * Shows three stored settings as two check boxes and three radio buttons, and writes them back
 * through the caller's references. The constructor binds the references, OnInitDialog sets the
 * controls, and OnOK alone stores the choice. The caller's three integers must therefore outlive
 * the dialog.
 */
#include "hall/dialogs/DlgHallOption.h"

#include "hall/res/HallResource.h"

CDlgHallOption::CDlgHallOption(int32_t& dbclkEnter, int32_t& noShowFull, int32_t& showServer, HWND parent)
    : CSkinDialog(IDD_HALL_OPTION, parent),
      m_nDbclkEnter(dbclkEnter),
      m_nNoShowFull(noShowFull),
      m_nShowServer(showServer),
      m_bDoubleClickEnter(dbclkEnter != 0),
      m_bHideFull(noShowFull != 0)
{
}

// A stored value other than 1 or 2 falls to the radio for all servers, so an unexpected setting
// still selects one.
UINT CDlgHallOption::RadioOf(int32_t showServer)
{
    switch (showServer) {
    case 2: return IDC_OPTION_NORTH_SERVERS;
    case 1: return IDC_OPTION_SOUTH_SERVERS;
    default: return IDC_OPTION_ALL_SERVERS;
    }
}

BOOL CDlgHallOption::OnInitDialog()
{
    CSkinDialog::OnInitDialog();
    m_strTitle = "大厅设置";
    SetWindowText(m_strTitle);
    ::CheckDlgButton(m_hWnd, IDC_OPTION_DBLCLK_ENTER, m_bDoubleClickEnter ? BST_CHECKED : BST_UNCHECKED);
    ::CheckDlgButton(m_hWnd, IDC_OPTION_NO_FULL, m_bHideFull ? BST_CHECKED : BST_UNCHECKED);
    ::CheckRadioButton(m_hWnd, IDC_OPTION_ALL_SERVERS, IDC_OPTION_SOUTH_SERVERS, RadioOf(m_nShowServer));
    m_btnOk.SubclassDlgItem(IDOK, m_hWnd);
    m_btnCancel.SubclassDlgItem(IDCANCEL, m_hWnd);
    m_btnClose.SubclassDlgItem(1010, m_hWnd);
    TakeSkinsFromMainWindow();
    if (m_pControlSkin) {
        SkinCloseButton(m_btnClose);
        ApplyButtonSkin(m_btnOk);
        ApplyButtonSkin(m_btnCancel);
    }
    return TRUE;
}

void CDlgHallOption::OnOK()
{
    // The comparison stores exactly 1 or 0, even where the setting held another nonzero value.
    // Until these lines run, the caller's settings are unchanged.
    m_nDbclkEnter = ::IsDlgButtonChecked(m_hWnd, IDC_OPTION_DBLCLK_ENTER) == BST_CHECKED;
    m_nNoShowFull = ::IsDlgButtonChecked(m_hWnd, IDC_OPTION_NO_FULL) == BST_CHECKED;
    // These numbers are the reverse of RadioOf; change both together, or the dialog reopens with a
    // different radio on.
    if (::IsDlgButtonChecked(m_hWnd, IDC_OPTION_NORTH_SERVERS) == BST_CHECKED)
        m_nShowServer = 2;
    else if (::IsDlgButtonChecked(m_hWnd, IDC_OPTION_SOUTH_SERVERS) == BST_CHECKED)
        m_nShowServer = 1;
    else
        m_nShowServer = 0;
    EndDialog(IDOK);
}

void CDlgHallOption::OnPaint()
{
    PAINTSTRUCT paint;
    HDC dc = ::BeginPaint(m_hWnd, &paint);
    PaintSkin(dc);
    ::EndPaint(m_hWnd, &paint);
}
