// When window objects may go: the handlers on the stack, and the disposed
// objects that wait for theirs to return (see Window.h).
#include "Window.h"

#include <algorithm>
#include <vector>

namespace {

// What this thread's windows are doing: the window objects whose handlers
// are on its stack (innermost last, an object once per handler), the
// disposed objects waiting for theirs to return, and whether
// DeleteIdleDisposed is deleting (the deletions' own messages leave the
// waiting list to the running pass).
struct stThreadWindows
{
    std::vector<CWindow*> handlers;
    std::vector<CWindow*> disposed;
    bool deleting = false;
};

// Every message of every window comes here several times: the object is
// found through a slot of the system's thread storage, a read of the
// thread's own block, where the compiler's thread_local would take a lock
// and several calls on each access.
DWORD ThreadSlot()
{
    static const DWORD slot = ::TlsAlloc();
    return slot;
}

stThreadWindows& ThisThread()
{
    if (void* known = ::TlsGetValue(ThreadSlot()))
        return *static_cast<stThreadWindows*>(known);
    thread_local struct Owner
    {
        stThreadWindows state;
        ~Owner() { ::TlsSetValue(ThreadSlot(), nullptr); }
    } owner;
    ::TlsSetValue(ThreadSlot(), &owner.state);
    return owner.state;
}

CWindow::LifetimeFaultHandler g_faultHandler = nullptr;

}  // namespace

void CWindow::SetLifetimeFaultHandler(LifetimeFaultHandler handler)
{
    g_faultHandler = handler;
}

CWindow::CHandlerScope::CHandlerScope(CWindow& window) : m_window(window)
{
    m_window.EnterHandler();
}

CWindow::CHandlerScope::~CHandlerScope()
{
    m_window.LeaveHandler();
    DeleteIdleDisposed();
}

void CWindow::EnterHandler()
{
    ++m_nHandlerDepth;
    ThisThread().handlers.push_back(this);
}

void CWindow::LeaveHandler()
{
    --m_nHandlerDepth;
    std::vector<CWindow*>& handlers = ThisThread().handlers;
    const auto last = std::find(handlers.rbegin(), handlers.rend(), this);
    if (last != handlers.rend())
        handlers.erase(std::next(last).base());
}

bool CWindow::IsBusy() const
{
    if (m_nHandlerDepth > 0)
        return true;
    // A control or panel inside the window may be a member of the object.
    // One whose window is already gone (destroyed with this one, under its
    // own handler) can no longer be placed: it holds every disposed object.
    const std::vector<CWindow*>& handlers = ThisThread().handlers;
    return std::any_of(handlers.begin(), handlers.end(), [this](const CWindow* handler) {
        return !handler->m_hWnd || (m_hWnd && ::IsChild(m_hWnd, handler->m_hWnd));
    });
}

void CWindow::Dispose(CWindow* window)
{
    if (!window || window->m_bDisposed || window->m_bDeleting)
        return;
    if (!window->IsBusy()) {
        window->m_bDeleting = true;
        delete window;
        return;
    }
    window->m_bDisposed = true;
    ThisThread().disposed.push_back(window);
    if (window->m_hWnd)
        ::ShowWindow(window->m_hWnd, SW_HIDE);
}

void CWindow::DeleteIdleDisposed()
{
    stThreadWindows& thread = ThisThread();
    if (thread.deleting || thread.disposed.empty())
        return;
    thread.deleting = true;
    for (;;) {
        std::vector<CWindow*>& disposed = thread.disposed;
        const auto idle =
            std::find_if(disposed.begin(), disposed.end(), [](const CWindow* window) { return !window->IsBusy(); });
        if (idle == disposed.end())
            break;
        CWindow* window = *idle;
        disposed.erase(idle);
        window->m_bDeleting = true;
        delete window;  // may dispose of more, or delete some that wait
    }
    thread.deleting = false;
}

void CWindow::ForgetOnDelete()
{
    if (m_nHandlerDepth > 0) {
        if (g_faultHandler)
            g_faultHandler(this);
        std::vector<CWindow*>& handlers = ThisThread().handlers;
        handlers.erase(std::remove(handlers.begin(), handlers.end(), this), handlers.end());
    }
    if (m_bDisposed) {
        std::vector<CWindow*>& disposed = ThisThread().disposed;
        disposed.erase(std::remove(disposed.begin(), disposed.end(), this), disposed.end());
    }
}
