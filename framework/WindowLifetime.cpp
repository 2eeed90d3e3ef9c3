// When window objects may go: the handlers on the stack, and the disposed
// objects that wait for theirs to return (see Window.h).
#include "Window.h"

#include <algorithm>
#include <vector>

namespace {

// The window objects whose handlers are on this thread's stack, innermost
// last; an object appears once per handler.
thread_local std::vector<CWindow*> t_handlers;
// Disposed objects waiting for their handlers to return.
thread_local std::vector<CWindow*> t_disposed;
// Set while DeleteIdleDisposed deletes: the deletions' own messages leave
// the waiting list to the running pass.
thread_local bool t_deleting = false;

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
    t_handlers.push_back(this);
}

void CWindow::LeaveHandler()
{
    --m_nHandlerDepth;
    const auto last = std::find(t_handlers.rbegin(), t_handlers.rend(), this);
    if (last != t_handlers.rend())
        t_handlers.erase(std::next(last).base());
}

bool CWindow::IsBusy() const
{
    if (m_nHandlerDepth > 0)
        return true;
    // A control or panel inside the window may be a member of the object.
    // One whose window is already gone (destroyed with this one, under its
    // own handler) can no longer be placed: it holds every disposed object.
    return std::any_of(t_handlers.begin(), t_handlers.end(), [this](const CWindow* handler) {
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
    t_disposed.push_back(window);
    if (window->m_hWnd)
        ::ShowWindow(window->m_hWnd, SW_HIDE);
}

void CWindow::DeleteIdleDisposed()
{
    if (t_deleting || t_disposed.empty())
        return;
    t_deleting = true;
    for (;;) {
        const auto idle =
            std::find_if(t_disposed.begin(), t_disposed.end(), [](const CWindow* window) { return !window->IsBusy(); });
        if (idle == t_disposed.end())
            break;
        CWindow* window = *idle;
        t_disposed.erase(idle);
        window->m_bDeleting = true;
        delete window;  // may dispose of more, or delete some that wait
    }
    t_deleting = false;
}

void CWindow::ForgetOnDelete()
{
    if (m_nHandlerDepth > 0) {
        if (g_faultHandler)
            g_faultHandler(this);
        t_handlers.erase(std::remove(t_handlers.begin(), t_handlers.end(), this), t_handlers.end());
    }
    if (m_bDisposed)
        t_disposed.erase(std::remove(t_disposed.begin(), t_disposed.end(), this), t_disposed.end());
}
