/*
 * Joins native windows to their objects and carries messages from the window procedure to the
 * virtual handlers. StaticWindowProc finds the object, Dispatch records the message in m_current,
 * and OnMessage unpacks its parameters. Default() works from that same record, so a handler
 * reaches the previous procedure without passing the message on. Attach makes the link, during
 * WM_NCCREATE for the program's own class and in SubclassWindow for other windows; Detach undoes
 * it, and must run before the object's memory goes.
 */
#include "Window.h"

#include "Application.h"
#include "HandlerWaitScope.h"
#include "OwnedWindowOrder.h"

CWindow::~CWindow()
{
    ForgetOnDelete();
    if (m_hWnd) {
        // Detach clears m_hWnd, so the handle is kept for the destroy call. Detaching first keeps
        // WM_DESTROY and WM_NCDESTROY from an object whose derived part is already gone.
        HWND window = m_hWnd;
        Detach();
        ::DestroyWindow(window);
    }
}

namespace {

// Marks a window this framework subclassed: a later subclass on top (a tool
// tip's, say) replaces the window procedure but not the object behind it.
const char kSubclassedMark[] = "LumoSubclassed";

WNDPROC ProcedureOf(HWND window)
{
    return reinterpret_cast<WNDPROC>(::GetWindowLongPtrA(window, GWLP_WNDPROC));
}

}  // namespace

CWindow* CWindow::FromHandle(HWND window)
{
    // Another window's user data may hold anything, so it is read as an object only when the
    // procedure or the mark shows the window is ours.
    if (!window || (ProcedureOf(window) != StaticWindowProc && !::GetPropA(window, kSubclassedMark)))
        return nullptr;
    return reinterpret_cast<CWindow*>(::GetWindowLongPtrA(window, GWLP_USERDATA));
}

const char* CWindow::OwnClassName()
{
    static const char name[] = "LumoWindow";
    // Registered once, on first use. A failure is remembered too: later calls return null and
    // CreateEx returns FALSE.
    static const ATOM atom = [] {
        WNDCLASSA wc = {};
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = StaticWindowProc;
        wc.hInstance = CApplication::GetInstance();
        wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
        wc.lpszClassName = name;
        return ::RegisterClassA(&wc);
    }();
    return atom ? name : nullptr;
}

BOOL CWindow::CreateEx(DWORD exStyle, const char* className, const char* text, DWORD style, const RECT& rect,
                       HWND parent, UINT id)
{
    if (m_hWnd)
        return FALSE;
    // For a child window this parameter carries the control id; for other windows it would be a
    // menu handle, so the id is dropped.
    HMENU menu = (style & WS_CHILD) ? reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)) : nullptr;
    if (!className) {
        const char* own = OwnClassName();
        // WM_NCCREATE attaches the new window to this object.
        return own && ::CreateWindowExA(exStyle, own, text, style, rect.left, rect.top, rect.right - rect.left,
                                        rect.bottom - rect.top, parent, menu, CApplication::GetInstance(), this);
    }
    // Messages sent during this call, WM_CREATE among them, go to the system class alone, as the
    // object takes over only afterwards.
    HWND window = ::CreateWindowExA(exStyle, className, text, style, rect.left, rect.top, rect.right - rect.left,
                                    rect.bottom - rect.top, parent, menu, CApplication::GetInstance(), nullptr);
    if (!window)
        return FALSE;
    if (!SubclassWindow(window)) {
        ::DestroyWindow(window);
        return FALSE;
    }
    return TRUE;
}

void CWindow::Attach(HWND window)
{
    m_hWnd = window;
    ::SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

// The old procedure is put back before the user data is cleared, because the test for it finds the
// object through that data.
void CWindow::Detach()
{
    // A procedure set on top of ours stays, and keeps calling ours.
    if (m_superProc && ProcedureOf(m_hWnd) == StaticWindowProc && FromHandle(m_hWnd) == this)
        ::SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_superProc));
    ::RemovePropA(m_hWnd, kSubclassedMark);
    ::SetWindowLongPtrA(m_hWnd, GWLP_USERDATA, 0);
    m_superProc = nullptr;
    m_hWnd = nullptr;
}

BOOL CWindow::SubclassWindow(HWND window)
{
    // An object holds one window and a window one object. The null test also covers
    // SubclassDlgItem with an id the parent lacks.
    if (m_hWnd || !window || FromHandle(window))
        return FALSE;
    // Set early so that an override of PreSubclassWindow can use the window, whose messages still
    // go to its old procedure.
    m_hWnd = window;
    PreSubclassWindow();
    // The object must be in place before the procedure is switched: without it StaticWindowProc
    // would send messages to DefWindowProcA instead of the control's own procedure.
    Attach(window);
    ::SetPropA(window, kSubclassedMark, reinterpret_cast<HANDLE>(1));
    m_superProc = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(StaticWindowProc)));
    return TRUE;
}

BOOL CWindow::SubclassDlgItem(UINT id, HWND parent)
{
    return SubclassWindow(::GetDlgItem(parent, id));
}

HWND CWindow::UnsubclassWindow()
{
    // The window lives on and its handle goes to the caller; null means there was none.
    HWND window = m_hWnd;
    if (window)
        Detach();
    return window;
}

BOOL CWindow::DestroyWindow()
{
    return m_hWnd && ::DestroyWindow(m_hWnd);
}

BOOL CWindow::PreTranslateMessage(MSG*)
{
    return FALSE;
}

BOOL CWindow::PreTranslateChain(MSG* msg, HWND top)
{
    // A thread message has a null window, so the loop is skipped and the message is dispatched as
    // usual.
    for (HWND window = msg->hwnd; window;) {
        if (CWindow* object = FromHandle(window); object && object->PreTranslateMessage(msg))
            return TRUE;
        // Stops at a window that is not a child, because GetParent would return a popup's owner
        // and offer the message to an unrelated window.
        if (window == top || !(::GetWindowLongPtrA(window, GWL_STYLE) & WS_CHILD))
            break;
        window = ::GetParent(window);
    }
    return FALSE;
}

void CWindow::HandleLoopMessage(MSG* msg, HWND top)
{
    // Kept before the chain runs, as its handlers get a writable MSG.
    const UINT handled = msg->message;
    if (!PreTranslateChain(msg, top)) {
        ::TranslateMessage(msg);
        ::DispatchMessageA(msg);
    }
    FollowFocusAfterInput(handled);
}

std::string CWindow::GetWindowText() const
{
    // One byte more for the terminator, which the resize drops: "abc" needs 4 bytes and ends as 3.
    std::string text(::GetWindowTextLengthA(m_hWnd) + 1, '\0');
    text.resize(::GetWindowTextA(m_hWnd, text.data(), static_cast<int>(text.size())));
    return text;
}

RECT CWindow::GetClientRect() const
{
    RECT rect = {};
    ::GetClientRect(m_hWnd, &rect);
    return rect;
}

RECT CWindow::GetWindowRect() const
{
    RECT rect = {};
    ::GetWindowRect(m_hWnd, &rect);
    return rect;
}

BOOL CWindow::ModifyStyle(DWORD remove, DWORD add)
{
    const LONG_PTR style = GetStyle();
    // Removal comes first, so a bit in both arguments ends up set. Style 0x50 with 0x10 removed
    // and 0x01 added gives 0x41.
    const LONG_PTR changed = (style & ~static_cast<LONG_PTR>(remove)) | add;
    if (changed == style)
        return FALSE;
    ::SetWindowLongPtrA(m_hWnd, GWL_STYLE, changed);
    return TRUE;
}

LRESULT CALLBACK CWindow::StaticWindowProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam)
{
    auto* self = reinterpret_cast<CWindow*>(::GetWindowLongPtrA(window, GWLP_USERDATA));
    if (!self && msg == WM_NCCREATE) {
        // The creation parameter is the object CreateEx passed. DefWindowProcA becomes its
        // previous procedure, as a window of the own class has no other.
        self = static_cast<CWindow*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
        if (self) {
            self->Attach(window);
            self->m_superProc = ::DefWindowProcA;
        }
    }
    // Met by messages that come before WM_NCCREATE, and by those after Detach when a procedure set
    // on top still calls this one.
    if (!self)
        return ::DefWindowProcA(window, msg, wParam, lParam);
    if (PostedForAfterTheWait(window, msg, wParam, lParam))
        return 0;
    return self->Dispatch(window, msg, wParam, lParam);
}

LRESULT CWindow::Dispatch(HWND window, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // The record lives on the stack and outer keeps the one before it. If a handler for WM_SIZE
    // causes a WM_PAINT, the inner record serves the paint, and restoring outer lets Default() act
    // on WM_SIZE again.
    CurrentMessage current = {window, msg, wParam, lParam, 0, false};
    CurrentMessage* outer = m_current;
    m_current = &current;
    EnterHandler();
    // A disposed object still sees its window go.
    const bool lifecycle = msg == WM_DESTROY || msg == WM_NCDESTROY;
    const LRESULT result =
        m_bDisposed && !lifecycle ? OnDisposedMessage(msg, wParam, lParam) : OnMessage(msg, wParam, lParam);
    m_current = outer;
    // Worked out before Detach clears m_hWnd. It is false if a handler has already unsubclassed
    // the window, so OnFinalMessage is not called then.
    const bool final = msg == WM_NCDESTROY && m_hWnd == window;
    if (final)
        Detach();
    LeaveHandler();
    // Nothing below touches the object: OnFinalMessage may let it go, and
    // so may the deletion of what waited for this handler.
    if (final)
        OnFinalMessage();
    DeleteIdleDisposed();
    FollowOwnedWindows(window, msg, lParam);
    return result;
}

LRESULT CWindow::OnDisposedMessage(UINT, WPARAM, LPARAM)
{
    return Default();
}

LRESULT CWindow::Default()
{
    CurrentMessage* current = m_current;
    // Outside a message there is nothing to process.
    if (!current)
        return 0;
    // The previous procedure runs at most once per message; a second call returns the stored
    // result. It gets the recorded parameters, so changing a handler's arguments has no effect on
    // it.
    if (!current->defaulted) {
        current->defaulted = true;
        current->result = ::CallWindowProcA(m_superProc ? m_superProc : ::DefWindowProcA, current->window,
                                            current->msg, current->wParam, current->lParam);
    }
    return current->result;
}

LRESULT CWindow::ReflectToChild(HWND child, UINT msg, WPARAM wParam, LPARAM lParam)
{
    CWindow* control = FromHandle(child);
    // Zero means not handled, so the parent goes on with its own handler. Plain controls are not
    // sent the reflected number, which they might take for a message of their own.
    if (!control || control == this)
        return 0;
    // WM_COMMAND, 0x0111, arrives at the control as 0x2111.
    return ::SendMessageA(child, WM_REFLECT + msg, wParam, lParam);
}

namespace {
POINT PointOf(LPARAM lParam)
{
    // The cast to short keeps the sign: 0xFFF6 is -10, a point left of the origin, not 65526.
    return POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
}
}  // namespace

LRESULT CWindow::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    // Result of a handler that returns nothing: whatever Default() gave, if
    // the handler called it.
    auto voidResult = [this] { return m_current->defaulted ? m_current->result : 0; };

    switch (msg) {
    case WM_COMMAND: {
        auto control = reinterpret_cast<HWND>(lParam);
        // Menu and accelerator commands have no control handle and go straight to OnCommand.
        if (control && ReflectToChild(control, msg, wParam, lParam))
            return 0;
        if (OnCommand(HIWORD(wParam), LOWORD(wParam), control))
            return 0;
        return Default();
    }
    case WM_NOTIFY: {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        if (LRESULT reflected = ReflectToChild(header->hwndFrom, msg, wParam, lParam))
            return reflected;
        return OnNotify(header);
    }
    case WM_DRAWITEM: {
        auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
        // For a menu, hwndItem is a menu handle, not a window to reflect to.
        if (item->CtlType != ODT_MENU && ReflectToChild(item->hwndItem, msg, wParam, lParam))
            return TRUE;
        OnDrawItem(static_cast<UINT>(wParam), item);
        return voidResult();
    }
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC: {
        auto control = reinterpret_cast<HWND>(lParam);
        if (LRESULT reflected = ReflectToChild(control, msg, wParam, lParam))
            return reflected;
        // The message numbers run in the order of the CTLCOLOR_ types: WM_CTLCOLORSTATIC, 0x0138 -
        // 0x0132, gives 6.
        return reinterpret_cast<LRESULT>(OnCtlColor(reinterpret_cast<HDC>(wParam), control, msg - WM_CTLCOLORMSGBOX));
    }
    case WM_PAINT:
        // An override that does not call Default() must validate the window, as BeginPaint does,
        // or WM_PAINT keeps coming.
        OnPaint();
        return voidResult();
    case WM_ERASEBKGND:
        return OnEraseBkgnd(reinterpret_cast<HDC>(wParam));
    case WM_SIZE:
        OnSize(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));
        return voidResult();
    case WM_TIMER:
        OnTimer(wParam);
        return voidResult();
    case WM_MOUSEMOVE:
        OnMouseMove(static_cast<UINT>(wParam), PointOf(lParam));
        return voidResult();
    case WM_LBUTTONDOWN:
        OnLButtonDown(static_cast<UINT>(wParam), PointOf(lParam));
        return voidResult();
    case WM_LBUTTONUP:
        OnLButtonUp(static_cast<UINT>(wParam), PointOf(lParam));
        return voidResult();
    case WM_NCHITTEST:
        return OnNcHitTest(PointOf(lParam));
    case WM_NCCALCSIZE:
        return OnNcCalcSize(static_cast<BOOL>(wParam), reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam));
    case WM_SETCURSOR:
        return OnSetCursor(reinterpret_cast<HWND>(wParam), LOWORD(lParam), HIWORD(lParam));
    case WM_KEYDOWN:
        OnKeyDown(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));
        return voidResult();
    case WM_KILLFOCUS:
        OnKillFocus(reinterpret_cast<HWND>(wParam));
        return voidResult();
    case WM_HOTKEY:
        OnHotKey(static_cast<int>(wParam), LOWORD(lParam), HIWORD(lParam));
        return 0;
    case WM_CLOSE:
        // The system's processing destroys the window, so an override keeps it open by not calling
        // Default().
        OnClose();
        return voidResult();
    case WM_DESTROY:
        OnDestroy();
        return voidResult();

    // From here on the object is the control itself, answering what its parent reflected.
    case WM_REFLECT + WM_COMMAND:
        return OnReflectCommand(HIWORD(wParam));
    case WM_REFLECT + WM_NOTIFY:
        return OnReflectNotify(reinterpret_cast<NMHDR*>(lParam));
    case WM_REFLECT + WM_DRAWITEM:
        return OnReflectDrawItem(reinterpret_cast<DRAWITEMSTRUCT*>(lParam));
    case WM_REFLECT + WM_CTLCOLORMSGBOX:
    case WM_REFLECT + WM_CTLCOLOREDIT:
    case WM_REFLECT + WM_CTLCOLORLISTBOX:
    case WM_REFLECT + WM_CTLCOLORBTN:
    case WM_REFLECT + WM_CTLCOLORDLG:
    case WM_REFLECT + WM_CTLCOLORSCROLLBAR:
    case WM_REFLECT + WM_CTLCOLORSTATIC:
        return reinterpret_cast<LRESULT>(
            OnReflectCtlColor(reinterpret_cast<HDC>(wParam), msg - WM_REFLECT - WM_CTLCOLORMSGBOX));
    default:
        return Default();
    }
}

// FALSE makes the switch call Default() itself.
BOOL CWindow::OnCommand(UINT, UINT, HWND) { return FALSE; }
LRESULT CWindow::OnNotify(NMHDR*) { return Default(); }
void CWindow::OnDrawItem(UINT, DRAWITEMSTRUCT*) { Default(); }
HBRUSH CWindow::OnCtlColor(HDC, HWND, UINT) { return reinterpret_cast<HBRUSH>(Default()); }
void CWindow::OnPaint() { Default(); }
BOOL CWindow::OnEraseBkgnd(HDC) { return static_cast<BOOL>(Default()); }
void CWindow::OnSize(UINT, int, int) { Default(); }
void CWindow::OnTimer(UINT_PTR) { Default(); }
void CWindow::OnMouseMove(UINT, POINT) { Default(); }
void CWindow::OnLButtonDown(UINT, POINT) { Default(); }
void CWindow::OnLButtonUp(UINT, POINT) { Default(); }
LRESULT CWindow::OnNcHitTest(POINT) { return Default(); }
LRESULT CWindow::OnNcCalcSize(BOOL, NCCALCSIZE_PARAMS*) { return Default(); }
BOOL CWindow::OnSetCursor(HWND, UINT, UINT) { return static_cast<BOOL>(Default()); }
void CWindow::OnKeyDown(UINT, UINT, UINT) { Default(); }
void CWindow::OnKillFocus(HWND) { Default(); }
void CWindow::OnHotKey(int, UINT, UINT) { Default(); }
void CWindow::OnClose() { Default(); }
void CWindow::OnDestroy() { Default(); }

// These zero answers mean not handled and return the notification to the parent's own handler.
BOOL CWindow::OnReflectCommand(UINT) { return FALSE; }
LRESULT CWindow::OnReflectNotify(NMHDR*) { return 0; }
BOOL CWindow::OnReflectDrawItem(DRAWITEMSTRUCT*) { return FALSE; }
HBRUSH CWindow::OnReflectCtlColor(HDC, UINT) { return nullptr; }
