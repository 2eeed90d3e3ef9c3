#include "ModalOwner.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// Bounds the walk over pop-ups of pop-ups.
constexpr int kMaxNestedModals = 16;

// The framework's modal loops running on this thread, innermost last: owner, dialog.
thread_local std::vector<std::pair<HWND, HWND>> t_modalDialogs;

// The dialog a modal loop of the framework runs for over the owner, or null.
HWND RunningDialogOver(HWND owner)
{
    for (auto loop = t_modalDialogs.rbegin(); loop != t_modalDialogs.rend(); ++loop) {
        if (loop->first == owner && ::IsWindow(loop->second) && ::IsWindowVisible(loop->second))
            return loop->second;
    }
    return nullptr;
}

bool CanBeActive(HWND window)
{
    return window && ::IsWindow(window) && ::IsWindowVisible(window) && ::IsWindowEnabled(window);
}

}  // namespace

HWND ModalOwnerOf(HWND window)
{
    HWND owner = window ? ::GetAncestor(window, GA_ROOT) : nullptr;
    for (int depth = 0; owner && !::IsWindowEnabled(owner) && depth < kMaxNestedModals; ++depth) {
        HWND popup = RunningDialogOver(owner);
        if (!popup)
            popup = ::GetLastActivePopup(owner);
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

CModalDialogScope::CModalDialogScope(HWND owner, HWND dialog) : m_hDialog(dialog)
{
    t_modalDialogs.emplace_back(owner, dialog);
}

CModalDialogScope::~CModalDialogScope()
{
    const auto mine = std::find_if(t_modalDialogs.rbegin(), t_modalDialogs.rend(),
                                   [this](const std::pair<HWND, HWND>& loop) { return loop.second == m_hDialog; });
    if (mine != t_modalDialogs.rend())
        t_modalDialogs.erase(std::next(mine).base());
}
