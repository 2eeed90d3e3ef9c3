/*
 * Shows a prompt with an edit field and, on OK, leaves the typed text in m_strText, which also
 * supplies the starting text. Without a main window the buttons stay unskinned.
 */
#include "ui/dialogs/DlgInput.h"

#include "DeviceContext.h"
#include "ui/skin/HallMainWindow.h"
#include "ui/dialogs/SmallDialogResource.h"

CDlgInput::CDlgInput(const std::string& prompt, const std::string& title, const std::string& text, HWND parent)
    : CSkinDialog(IDD_INPUT, parent), m_strText(text), m_strPrompt(prompt)
{
    m_strTitle = title;
}

BOOL CDlgInput::OnInitDialog()
{
    CSkinDialog::OnInitDialog();
    m_btnOK.SubclassDlgItem(IDOK, m_hWnd);
    m_btnCancel.SubclassDlgItem(IDCANCEL, m_hWnd);
    if (CApplication::GetMainWindow()) {
        TakeSkinsFromMainWindow();
        ApplyButtonSkin(m_btnOK);
        ApplyButtonSkin(m_btnCancel);
    }
    SetWindowText(m_strTitle);
    ::SetDlgItemTextA(m_hWnd, IDC_INPUT_PROMPT, m_strPrompt.c_str());
    ::SetDlgItemTextA(m_hWnd, IDC_INPUT_EDIT, m_strText.c_str());
    ::SetForegroundWindow(m_hWnd);
    return TRUE;
}

void CDlgInput::OnOK()
{
    // Cleared first, so a missing edit control gives an empty result, not the starting text.
    m_strText.clear();
    if (HWND item = GetDlgItem(IDC_INPUT_EDIT)) {
        const int length = ::GetWindowTextLengthA(item);
        // The length leaves out the terminating null: "abc" gives 3, needs a buffer of 4 and is
        // cut back to 3.
        std::string text(static_cast<size_t>(length) + 1, '\0');
        ::GetWindowTextA(item, &text[0], length + 1);
        text.resize(static_cast<size_t>(length));
        m_strText = text;
    }
    CSkinDialog::OnOK();
}

void CDlgInput::OnPaint()
{
    CPaintDC dc(m_hWnd);
    PaintSkin(dc);
}
