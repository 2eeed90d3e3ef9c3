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
    // The thread's own windows come in the order of the desktop's list, in
    // one request: walking the whole desktop asks the system once a window.
    std::vector<HWND> shown;
    ::EnumThreadWindows(
        ::GetWindowThreadProcessId(owner, nullptr),
        [](HWND window, LPARAM list) -> BOOL {
            if (::IsWindowVisible(window))
                reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&shown));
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

// Moves each window after its owner where the owner is among them, the
// rest keeping their order.
void OwnersFirst(std::vector<HWND>& bottomUp)
{
    for (std::size_t i = 0; i < bottomUp.size();) {
        const auto owner = std::find(bottomUp.begin() + i + 1, bottomUp.end(), ::GetWindow(bottomUp[i], GW_OWNER));
        if (owner == bottomUp.end()) {
            ++i;
            continue;
        }
        const HWND window = bottomUp[i];
        bottomUp.insert(owner + 1, window);
        bottomUp.erase(bottomUp.begin() + i);
    }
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
        // would not see it; a window whose own windows lie above it never
        // becomes the first by a move.
        const bool ownsOneOfThem = std::any_of(bottomUp.begin(), bottomUp.end(),
                                               [&](HWND other) { return ::GetWindow(other, GW_OWNER) == window; });
        if (!shownAgain && window != active && (::GetWindow(window, GW_HWNDFIRST) == window || ownsOneOfThem)) {
            ::SetWindowPos(window, nullptr, 0, 0, 0, 0, kHide);
            shownAgain = true;
        }
        if (shownAgain)
            flags |= SWP_SHOWWINDOW;
        ::SetWindowPos(window, Topmost(window) ? HWND_TOPMOST : HWND_TOP, 0, 0, 0, 0, flags);
    }
}

// The window that last took the focus, as far as the restacking has seen.
thread_local HWND t_focusSeen = nullptr;

// The focus moved to the window: the display raised its top-level window.
void FocusMovedTo(HWND focus)
{
    t_focusSeen = focus;
    if (::IsWindow(focus))
        RestackOwnedWindows(::GetAncestor(focus, GA_ROOT), OwnerRaised::OnTheDisplayAlone);
}

}  // namespace

void RestackOwnedWindows(HWND owner, OwnerRaised raised)
{
    // The moves below send messages that would restack again.
    if (t_restacking)
        return;
    t_restacking = true;
    std::vector<HWND> owned = OwnedWindowsTopDown(owner);
    // From the lowest up, each to the top: they keep their own order and
    // all lie above the owner. A window goes after its own owner, or the
    // owner's move would put it back under it.
    std::reverse(owned.begin(), owned.end());
    OwnersFirst(owned);
    // A move the system made, the display follows; one the display made
    // alone, the system's list does not know of yet.
    if (raised == OwnerRaised::OnTheDisplayAlone && DisplayRaisesOnlyTheFirstWindow()) {
        RestackOnDisplay(owned);
    } else {
        for (HWND window : owned)
            ::SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
    }
    t_restacking = false;
}

void FollowOwnedWindows(HWND window, UINT msg, LPARAM lParam)
{
    if (msg == WM_SETFOCUS) {
        FocusMovedTo(window);
        return;
    }
    if (msg != WM_WINDOWPOSCHANGED || !::IsWindow(window) || (::GetWindowLongPtrA(window, GWL_STYLE) & WS_CHILD))
        return;
    const auto* place = reinterpret_cast<const WINDOWPOS*>(lParam);
    if (place && !(place->flags & SWP_NOZORDER))
        RestackOwnedWindows(window, OwnerRaised::ByTheSystem);
}

void FollowFocusAfterInput(UINT msg)
{
    switch (msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_NCLBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        break;
    default:
        return;
    }
    if (const HWND focus = ::GetFocus(); focus != t_focusSeen)
        FocusMovedTo(focus);
}
