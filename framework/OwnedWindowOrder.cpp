#include "OwnedWindowOrder.h"

#include <algorithm>
#include <vector>

namespace {

thread_local bool t_restacking = false;

bool Topmost(HWND window)
{
    return (::GetWindowLongPtrA(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
}

// The shown windows of the thread the owner owns, and the ones those own
// in turn, from the top down.
std::vector<HWND> OwnedWindowsTopDown(HWND owner)
{
    std::vector<HWND> shown;
    const DWORD thread = ::GetWindowThreadProcessId(owner, nullptr);
    for (HWND window = ::GetTopWindow(nullptr); window; window = ::GetWindow(window, GW_HWNDNEXT)) {
        if (::IsWindowVisible(window) && ::GetWindowThreadProcessId(window, nullptr) == thread)
            shown.push_back(window);
    }
    std::vector<HWND> owners = {owner}, owned;
    // Owned windows may lie anywhere in the list: look until no new one.
    for (bool found = true; found;) {
        found = false;
        for (HWND window : shown) {
            const HWND itsOwner = ::GetWindow(window, GW_OWNER);
            if (itsOwner && std::count(owners.begin(), owners.end(), itsOwner) &&
                !std::count(owners.begin(), owners.end(), window)) {
                owners.push_back(window);
                found = true;
            }
        }
    }
    for (HWND window : shown) {
        if (window != owner && std::count(owners.begin(), owners.end(), window))
            owned.push_back(window);
    }
    return owned;
}

// The desktop's windows are laid out by Wine, whose display raises a
// window only when it becomes the first shown window of all. On Windows
// the system keeps owned windows above their owner on the screen itself.
bool DisplayRaisesOnlyTheFirstWindow()
{
    static const bool wine = ::GetProcAddress(::GetModuleHandleA("ntdll.dll"), "wine_get_version") != nullptr;
    return wine;
}

void RestackOnDisplay(const std::vector<HWND>& bottomUp)
{
    const HWND active = ::GetActiveWindow();
    // Those that would lie above one below them when its turn comes: a
    // topmost window over one that is not, a window owned by another of
    // them (the system puts a window's own windows above it). Hidden, they
    // no longer count as shown; the active one stays (hiding it would move
    // the activation).
    std::vector<HWND> aside;
    bool lowerNotTopmost = false;
    for (HWND window : bottomUp) {
        const bool blocks = (Topmost(window) && lowerNotTopmost) ||
                            std::count(bottomUp.begin(), bottomUp.end(), ::GetWindow(window, GW_OWNER));
        lowerNotTopmost = lowerNotTopmost || !Topmost(window);
        if (blocks && window != active)
            aside.push_back(window);
    }
    constexpr UINT kHide = SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER | SWP_HIDEWINDOW;
    for (HWND window : aside)
        ::SetWindowPos(window, nullptr, 0, 0, 0, 0, kHide);
    for (HWND window : bottomUp) {
        if (!::IsWindow(window))
            continue;
        UINT flags = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER;
        bool shownAgain = std::count(aside.begin(), aside.end(), window) != 0;
        // A move to the top it already holds is no move, and the display
        // would not see it.
        if (!shownAgain && window != active && ::GetWindow(window, GW_HWNDFIRST) == window) {
            ::SetWindowPos(window, nullptr, 0, 0, 0, 0, kHide);
            shownAgain = true;
        }
        if (shownAgain)
            flags |= SWP_SHOWWINDOW;
        ::SetWindowPos(window, Topmost(window) ? HWND_TOPMOST : HWND_TOP, 0, 0, 0, 0, flags);
    }
}

// Whether the message may have raised a top-level window over the windows
// it owns: the focus moved into it or inside it (which is also how a click
// that activates it ends), or it moved in the order. That window, or null.
HWND RaisedBy(const CWPRETSTRUCT& message)
{
    switch (message.message) {
    case WM_SETFOCUS:
        return ::IsWindow(message.hwnd) ? ::GetAncestor(message.hwnd, GA_ROOT) : nullptr;
    case WM_WINDOWPOSCHANGED: {
        const auto* place = reinterpret_cast<const WINDOWPOS*>(message.lParam);
        const bool child = (::GetWindowLongPtrA(message.hwnd, GWL_STYLE) & WS_CHILD) != 0;
        return !child && place && !(place->flags & SWP_NOZORDER) ? message.hwnd : nullptr;
    }
    default:
        return nullptr;
    }
}

LRESULT CALLBACK AfterEachSentMessage(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HC_ACTION) {
        if (HWND raised = RaisedBy(*reinterpret_cast<const CWPRETSTRUCT*>(lParam)))
            RestackOwnedWindows(raised);
    }
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

struct ThreadHook
{
    HHOOK hook = ::SetWindowsHookExA(WH_CALLWNDPROCRET, AfterEachSentMessage, nullptr, ::GetCurrentThreadId());
    ~ThreadHook()
    {
        if (hook)
            ::UnhookWindowsHookEx(hook);
    }
};

}  // namespace

void RestackOwnedWindows(HWND owner)
{
    // The moves below send messages that would restack again.
    if (t_restacking)
        return;
    t_restacking = true;
    std::vector<HWND> owned = OwnedWindowsTopDown(owner);
    // From the lowest up, each to the top: they keep their own order and
    // all lie above the owner.
    std::reverse(owned.begin(), owned.end());
    if (DisplayRaisesOnlyTheFirstWindow()) {
        RestackOnDisplay(owned);
    } else {
        for (HWND window : owned)
            ::SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
    }
    t_restacking = false;
}

void KeepOwnedWindowsAboveOnThisThread()
{
    thread_local ThreadHook hook;
}
