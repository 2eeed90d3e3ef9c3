#include "ModalOwner.h"

namespace {

// Bounds the walk over pop-ups of pop-ups.
constexpr int kMaxNestedModals = 16;

bool CanBeActive(HWND window)
{
    return window && ::IsWindow(window) && ::IsWindowVisible(window) && ::IsWindowEnabled(window);
}

}  // namespace

HWND ModalOwnerOf(HWND window)
{
    HWND owner = window ? ::GetAncestor(window, GA_ROOT) : nullptr;
    for (int depth = 0; owner && !::IsWindowEnabled(owner) && depth < kMaxNestedModals; ++depth) {
        HWND popup = ::GetLastActivePopup(owner);
        if (!popup || popup == owner || !::IsWindowVisible(popup))
            break;
        owner = popup;
    }
    return owner;
}

void ActivateAfterModal(HWND modal, HWND activeBefore, HWND owner)
{
    if (::GetActiveWindow() != modal)
        return;  // the user or the program has moved on
    HWND next = activeBefore != modal && CanBeActive(activeBefore) ? activeBefore : owner;
    if (next)
        ::SetActiveWindow(next);
}

void ActivateAgainAfterBox(HWND activeBefore)
{
    HWND active = ::GetActiveWindow();
    if (active && active != activeBefore && CanBeActive(activeBefore))
        ::SetActiveWindow(activeBefore);
}
