#include "Dialog.h"

#include "AfterQueuedInput.h"
#include "Application.h"
#include "ModalOwner.h"

CDialog::CDialog(UINT templateId, HWND parent) : m_hParent(parent), m_nTemplateId(templateId) {}

BOOL CDialog::Create(HWND parent)
{
    if (m_hWnd)
        return FALSE;
    if (parent)
        m_hParent = parent;
    // WM_INITDIALOG attaches the new window to this object.
    return ::CreateDialogParamA(CApplication::GetInstance(), MAKEINTRESOURCEA(m_nTemplateId), m_hParent,
                                StaticDialogProc, reinterpret_cast<LPARAM>(this)) != nullptr;
}

INT_PTR CALLBACK CDialog::StaticDialogProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // Until WM_INITDIALOG the dialog manager alone handles the window; from
    // then on the window procedure is ours and the dialog manager's default
    // processing is what Default() calls.
    if (msg != WM_INITDIALOG || CWindow::FromHandle(window))
        return FALSE;
    auto* self = reinterpret_cast<CDialog*>(lParam);
    self->Attach(window);
    self->m_superProc = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(StaticWindowProc)));
    return self->Dispatch(window, msg, wParam, lParam);
}

INT_PTR CDialog::DoModal()
{
    // What the user did while a handler waited goes where it was aimed
    // before this dialog disables its owner; a program that quits
    // meanwhile opens it no more.
    if (!LetHeldInputThrough())
        return -1;
    const CModalLoopScope modalLoop;
    HWND owner = m_hParent;
    if (!owner) {
        CWindow* main = CApplication::GetMainWindow();
        owner = main ? main->m_hWnd : nullptr;
    }
    owner = ModalOwnerOf(owner);
    const HWND activeBefore = ::GetActiveWindow();
    m_bModal = TRUE;
    m_bEnded = FALSE;
    m_bLeftHidden = FALSE;
    m_nResult = -1;
    const HWND parent = m_hParent;
    if (!Create(owner)) {
        m_bModal = FALSE;
        m_hParent = parent;
        return -1;
    }
    // As the system's dialog box does: a template without WS_VISIBLE does
    // not leave the user before an invisible dialog and a disabled owner.
    if (m_hWnd && !m_bEnded && !m_bLeftHidden && !::IsWindowVisible(m_hWnd))
        ::ShowWindow(m_hWnd, SW_SHOW);
    const CModalDialogScope runningOver(owner, m_hWnd);
    const BOOL disableOwner = owner && owner != m_hWnd && ::IsWindowEnabled(owner);
    if (disableOwner)
        ::EnableWindow(owner, FALSE);

    MSG msg;
    while (!m_bEnded && m_hWnd) {
        if (NextMessage(msg) <= 0) {
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        HandleLoopMessage(&msg, m_hWnd);
        EndHoldOnceInputHandled();
    }

    if (disableOwner)
        ::EnableWindow(owner, TRUE);
    if (m_hWnd) {
        ActivateAfterModal(m_hWnd, activeBefore, owner);
        ::DestroyWindow(m_hWnd);
    }
    m_bModal = FALSE;
    m_hParent = parent;
    return m_nResult;
}

int SystemMessageBox(HWND owner, const char* text, const char* caption, UINT type)
{
    if (!LetHeldInputThrough())
        return 0;
    const CModalLoopScope modalLoop;
    owner = ModalOwnerOf(owner);
    const HWND activeBefore = ::GetActiveWindow();
    const int button = ::MessageBoxA(owner, text, caption, type);
    ActivateAgainAfterBox(activeBefore);
    return button;
}

void CDialog::EndDialog(INT_PTR result)
{
    m_nResult = result;
    if (m_bModal) {
        m_bEnded = TRUE;
        PostMessage(WM_NULL);  // wakes the modal loop
    } else {
        DestroyWindow();
    }
}

BOOL CDialog::PreTranslateMessage(MSG* msg)
{
    // The dialog manager's keyboard interface: Tab, arrows, Enter, Escape.
    if (msg->message < WM_KEYFIRST || msg->message > WM_KEYLAST)
        return FALSE;
    return ::IsDialogMessageA(m_hWnd, msg);
}

LRESULT CDialog::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_INITDIALOG)
        return OnInitDialog();
    return CWindow::OnMessage(msg, wParam, lParam);
}

BOOL CDialog::OnCommand(UINT, UINT id, HWND)
{
    switch (id) {
    case IDOK:
        OnOK();
        return TRUE;
    case IDCANCEL:
        OnCancel();
        return TRUE;
    default:
        return FALSE;
    }
}
