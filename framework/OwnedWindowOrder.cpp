#include "OwnedWindowOrder.h"

#include <algorithm>
#include <vector>

namespace {

// The visible windows of the thread the owner owns, from the top down.
std::vector<HWND> OwnedWindowsTopDown(HWND owner)
{
    struct Search
    {
        HWND owner;
        std::vector<HWND> owned;
    } search{owner, {}};
    ::EnumThreadWindows(
        ::GetWindowThreadProcessId(owner, nullptr),
        [](HWND window, LPARAM state) -> BOOL {
            auto* s = reinterpret_cast<Search*>(state);
            if (::GetWindow(window, GW_OWNER) == s->owner && ::IsWindowVisible(window))
                s->owned.push_back(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.owned;
}

}  // namespace

bool RaisesInOrder(HWND window, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (!::IsWindow(window) || (::GetWindowLongPtrA(window, GWL_STYLE) & WS_CHILD))
        return false;
    switch (msg) {
    case WM_ACTIVATE:
        return LOWORD(wParam) != WA_INACTIVE;
    case WM_WINDOWPOSCHANGED: {
        const auto* place = reinterpret_cast<const WINDOWPOS*>(lParam);
        return place && !(place->flags & SWP_NOZORDER);
    }
    default:
        return false;
    }
}

void RestackOwnedWindows(HWND owner)
{
    std::vector<HWND> owned = OwnedWindowsTopDown(owner);
    // From the lowest up, each to the top: they keep their own order and
    // all lie above the owner. A window put on top moves its own windows
    // above itself in turn (its WM_WINDOWPOSCHANGED).
    std::reverse(owned.begin(), owned.end());
    for (HWND window : owned) {
        if (::IsWindow(window))
            ::SetWindowPos(window, HWND_TOP, 0, 0, 0, 0,
                           SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
    }
}
