// A window of the program: a handle plus typed handlers for its messages.
//
// The object lives in the window's GWLP_USERDATA, so finding it is one
// call. A window is either created by the object (its own class or a system
// class) or an existing window is subclassed onto it (a dialog item).
//
// Messages reach OnMessage, one switch that cracks the common messages into
// the typed virtual handlers below. A derived class overrides the handlers
// it needs; a handler that wants the system's behaviour calls Default().
// Messages of the program's own (WM_USER and up) are handled by overriding
// OnMessage itself and calling the base for the rest.
//
// Notifications that a control sends to its parent (WM_COMMAND, WM_NOTIFY,
// WM_CTLCOLOR*, WM_DRAWITEM) are first reflected back to the control as
// WM_REFLECT + message; a control that answers non-zero has handled it, so
// skinned controls draw and colour themselves.
//
// Lifetime: a window object never goes while one of its handlers is on the
// stack (a modal box inside a handler runs every other message of the
// thread, and one of those may be what lets the object go). Every message
// Dispatch hands to the object counts as one of its handlers, and so does a
// CHandlerScope for calls into it from elsewhere. Dispose is the one way to
// let a window object go: at once when nothing of it (nor of a window
// inside its window) is on the stack, otherwise it is marked disposed, its
// window hidden, its messages left to the system's processing
// (OnDisposedMessage), and it is deleted as soon as the last of those
// handlers has returned. WindowPtr owns a window object that way.
//
// On a thread with windows of the framework, a top-level window that takes
// the focus (or a window inside it does) or moves in the order puts the
// windows it owns above itself again (OwnedWindowOrder.h), so that they
// stay above it on the screen too.
//
// While a handler waits for the network (CHandlerWaitScope), a message
// another thread sends that would start a command or a modal loop is posted
// again for after the wait instead of being handled inside it.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <utility>

// Base of the reflected copies of a parent's notification messages.
constexpr UINT WM_REFLECT = 0x2000;

class CWindow
{
public:
    CWindow() = default;
    CWindow(const CWindow&) = delete;
    CWindow& operator=(const CWindow&) = delete;
    virtual ~CWindow();

    HWND m_hWnd = nullptr;

    operator HWND() const { return m_hWnd; }
    HWND GetSafeHwnd() const { return m_hWnd; }
    // The object of one of the program's windows, or null for any other.
    static CWindow* FromHandle(HWND window);

    // Creates a window of a system class ("BUTTON", "STATIC", ...) and
    // subclasses it, or, with a null class name, a window of the program's
    // own class whose every message reaches this object.
    BOOL CreateEx(DWORD exStyle, const char* className, const char* text, DWORD style, const RECT& rect,
                  HWND parent, UINT id);
    // Routes the messages of an existing window to this object.
    BOOL SubclassWindow(HWND window);
    BOOL SubclassDlgItem(UINT id, HWND parent);
    HWND UnsubclassWindow();
    BOOL DestroyWindow();

    // Lets the object go: deletes it now, or, while a handler of it or of a
    // window inside its window is on the stack, once the last has returned
    // (meanwhile it is disposed: hidden, and its messages go to
    // OnDisposedMessage). Null is ignored, so is a second call.
    static void Dispose(CWindow* window);
    // Disposed and waiting for its handlers to return.
    bool IsDisposed() const { return m_bDisposed; }

    // Counts a call into the object that does not come through one of its
    // own messages (a package another window hands over) as one of its
    // handlers.
    class CHandlerScope
    {
    public:
        explicit CHandlerScope(CWindow& window);
        ~CHandlerScope();
        CHandlerScope(const CHandlerScope&) = delete;
        CHandlerScope& operator=(const CHandlerScope&) = delete;

    private:
        CWindow& m_window;
    };

    // Called when a window object is destroyed while one of its handlers is
    // still on the stack, which would then run on freed memory: the fault
    // Dispose exists to prevent. Tests install a handler that fails them;
    // null (the default) reports nothing.
    using LifetimeFaultHandler = void (*)(const CWindow* window);
    static void SetLifetimeFaultHandler(LifetimeFaultHandler handler);

    // Called for each queued message before it is dispatched, for the target
    // window and each of its ancestors up to the running modal dialog; TRUE
    // when the message was consumed.
    virtual BOOL PreTranslateMessage(MSG* msg);
    // Offers msg to the PreTranslateMessage of the program's windows from its
    // target up to and including `top`.
    static BOOL PreTranslateChain(MSG* msg, HWND top);
    // Handles a message the program's loops took: the chain above, then
    // translated and dispatched, then the focus followed (OwnedWindowOrder.h).
    static void HandleLoopMessage(MSG* msg, HWND top);

    // Thin wrappers of the window functions; texts are GB2312 bytes.
    std::string GetWindowText() const;
    void SetWindowText(const std::string& text) { ::SetWindowTextA(m_hWnd, text.c_str()); }
    HWND GetDlgItem(int id) const { return ::GetDlgItem(m_hWnd, id); }
    int GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
    HWND GetParent() const { return ::GetParent(m_hWnd); }
    RECT GetClientRect() const;
    RECT GetWindowRect() const;
    BOOL MoveWindow(int x, int y, int width, int height, BOOL repaint = TRUE)
    {
        return ::MoveWindow(m_hWnd, x, y, width, height, repaint);
    }
    BOOL SetWindowPos(HWND after, int x, int y, int width, int height, UINT flags)
    {
        return ::SetWindowPos(m_hWnd, after, x, y, width, height, flags);
    }
    BOOL ShowWindow(int command) { return ::ShowWindow(m_hWnd, command); }
    BOOL IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
    BOOL Invalidate(BOOL erase = TRUE) { return ::InvalidateRect(m_hWnd, nullptr, erase); }
    BOOL InvalidateRect(const RECT* rect, BOOL erase = TRUE) { return ::InvalidateRect(m_hWnd, rect, erase); }
    BOOL UpdateWindow() { return ::UpdateWindow(m_hWnd); }
    UINT_PTR SetTimer(UINT_PTR id, UINT milliseconds) { return ::SetTimer(m_hWnd, id, milliseconds, nullptr); }
    BOOL KillTimer(UINT_PTR id) { return ::KillTimer(m_hWnd, id); }
    LRESULT SendMessage(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0) const
    {
        return ::SendMessageA(m_hWnd, msg, wParam, lParam);
    }
    BOOL PostMessage(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0) const
    {
        return ::PostMessageA(m_hWnd, msg, wParam, lParam);
    }
    HFONT GetFont() const { return reinterpret_cast<HFONT>(SendMessage(WM_GETFONT)); }
    void SetFont(HFONT font, BOOL redraw = TRUE) { SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font), redraw); }
    LONG_PTR GetStyle() const { return ::GetWindowLongPtrA(m_hWnd, GWL_STYLE); }
    // Adds and removes style bits; TRUE when the style changed.
    BOOL ModifyStyle(DWORD remove, DWORD add);

protected:
    // The message switch: cracks messages into the handlers below.
    virtual LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam);
    // The system's processing of the message being handled.
    LRESULT Default();
    // Called before a window is subclassed onto this object.
    virtual void PreSubclassWindow() {}
    // Called after the window's last message; the handle is already gone.
    // A window object that owns itself calls Dispose(this) here.
    virtual void OnFinalMessage() {}
    // The messages of a disposed object, but WM_DESTROY and WM_NCDESTROY,
    // which still reach OnMessage: the system's processing. A window whose
    // messages carry what the handler frees overrides it to free that.
    virtual LRESULT OnDisposedMessage(UINT msg, WPARAM wParam, LPARAM lParam);

    // Typed handlers; each base version is the system's processing.
    virtual BOOL OnCommand(UINT code, UINT id, HWND control);  // TRUE when handled
    virtual LRESULT OnNotify(NMHDR* header);
    virtual void OnDrawItem(UINT id, DRAWITEMSTRUCT* item);
    virtual HBRUSH OnCtlColor(HDC dc, HWND control, UINT type);  // type: CTLCOLOR_EDIT, CTLCOLOR_STATIC, ...
    virtual void OnPaint();
    virtual BOOL OnEraseBkgnd(HDC dc);
    virtual void OnSize(UINT type, int width, int height);
    virtual void OnTimer(UINT_PTR id);
    virtual void OnMouseMove(UINT flags, POINT point);
    virtual void OnLButtonDown(UINT flags, POINT point);
    virtual void OnLButtonUp(UINT flags, POINT point);
    virtual LRESULT OnNcHitTest(POINT screenPoint);
    virtual LRESULT OnNcCalcSize(BOOL calcValidRects, NCCALCSIZE_PARAMS* params);
    virtual BOOL OnSetCursor(HWND window, UINT hitTest, UINT message);
    virtual void OnKeyDown(UINT key, UINT repeat, UINT flags);
    virtual void OnKillFocus(HWND newFocus);
    virtual void OnHotKey(int id, UINT modifiers, UINT key);
    virtual void OnClose();
    virtual void OnDestroy();

    // Reflected notifications, answered by the control that sent them;
    // non-zero means handled.
    virtual BOOL OnReflectCommand(UINT code);
    virtual LRESULT OnReflectNotify(NMHDR* header);
    virtual BOOL OnReflectDrawItem(DRAWITEMSTRUCT* item);
    virtual HBRUSH OnReflectCtlColor(HDC dc, UINT type);

    // The procedure that handled the window before this object.
    WNDPROC m_superProc = nullptr;

private:
    struct CurrentMessage
    {
        HWND window;
        UINT msg;
        WPARAM wParam;
        LPARAM lParam;
        LRESULT result;
        bool defaulted;
    };

    static LRESULT CALLBACK StaticWindowProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam);
    LRESULT Dispatch(HWND window, UINT msg, WPARAM wParam, LPARAM lParam);
    LRESULT ReflectToChild(HWND child, UINT msg, WPARAM wParam, LPARAM lParam);
    void Attach(HWND window);
    void Detach();
    static const char* OwnClassName();
    // The handler bookkeeping of Dispatch and CHandlerScope (WindowLifetime.cpp).
    void EnterHandler();
    void LeaveHandler();
    // Whether a handler of the object or of a window inside its window is on the stack.
    bool IsBusy() const;
    static void DeleteIdleDisposed();
    // The destructor's part: reports a deletion under a handler, drops a
    // disposed object from the waiting list.
    void ForgetOnDelete();

    CurrentMessage* m_current = nullptr;
    int m_nHandlerDepth = 0;
    bool m_bDisposed = false;
    bool m_bDeleting = false;

    friend class CDialog;
};

// Disposes of a window object (see CWindow::Dispose) where a std::unique_ptr
// would delete it.
struct WindowDisposer
{
    void operator()(CWindow* window) const { CWindow::Dispose(window); }
};

template <class T>
using WindowPtr = std::unique_ptr<T, WindowDisposer>;

template <class T, class... Args>
WindowPtr<T> MakeWindow(Args&&... args)
{
    return WindowPtr<T>(new T(std::forward<Args>(args)...));
}
