// A dialog created from a dialog template of the program's resources,
// modal (DoModal, with the program's own message loop so that every window
// on the way can pre-translate messages) or modeless (Create).
#pragma once

#include "Window.h"

class CDialog : public CWindow
{
public:
    explicit CDialog(UINT templateId, HWND parent = nullptr);

    // Runs the dialog until EndDialog; its result, or -1 when the dialog
    // could not be created or the program quit before it opened. Input
    // that a handler's wait held is handled first (AfterQueuedInput.h).
    virtual INT_PTR DoModal();
    // Creates the dialog modeless, as a child or pop-up of the parent (the
    // constructor's when null).
    BOOL Create(HWND parent = nullptr);
    // Ends a modal dialog with the result; destroys a modeless one.
    void EndDialog(INT_PTR result);

    BOOL PreTranslateMessage(MSG* msg) override;

    UINT GetTemplateId() const { return m_nTemplateId; }
    BOOL IsModal() const { return m_bModal; }

protected:
    virtual BOOL OnInitDialog() { return TRUE; }
    // From OnInitDialog: DoModal leaves the dialog hidden (it shows itself
    // later); otherwise DoModal shows a dialog its template left hidden.
    void LeaveHidden() { m_bLeftHidden = TRUE; }
    virtual void OnOK() { EndDialog(IDOK); }
    virtual void OnCancel() { EndDialog(IDCANCEL); }

    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    BOOL OnCommand(UINT code, UINT id, HWND control) override;

    HWND m_hParent;

private:
    static INT_PTR CALLBACK StaticDialogProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam);

    UINT m_nTemplateId;
    BOOL m_bModal = FALSE;
    BOOL m_bEnded = FALSE;
    BOOL m_bLeftHidden = FALSE;
    INT_PTR m_nResult = -1;
};

// The system's message box (MessageBoxA), opened as DoModal opens a dialog:
// after the input a handler's wait held. Its button, or 0 when the program
// quit before it opened. The lobby opens no system box but through this.
int SystemMessageBox(HWND owner, const char* text, const char* caption, UINT type);
