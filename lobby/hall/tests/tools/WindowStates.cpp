/*
 * Asks Win32 about windows and controls and packs each answer into a StateSeen: whether the state
 * is reached, and a text of what was there for a failure to quote. The control checks gather the
 * visible controls of an id, and the first one that passes decides. These checks contain no wait
 * loop of their own, so a caller waiting for a state asks again.
 */
#include "WindowStates.h"

#include <commctrl.h>

#include "ProcessWindow.h"
#include "RemoteTree.h"
#include "WindowPainted.h"

namespace {

std::string TextOf(HWND window)
{
    char text[1024] = {};
    ::GetWindowTextA(window, text, sizeof text);
    return text;
}

// A window as a failure names it: its text, or its class when it has none.
std::string Named(HWND window)
{
    const std::string text = TextOf(window);
    if (!text.empty())
        return "\"" + text + "\"";
    char name[64] = {};
    ::GetClassNameA(window, name, sizeof name);
    return std::string("a ") + name + " window";
}

}  // namespace

std::vector<HWND> VisibleControls(HWND window, int id)
{
    struct Search
    {
        int id;
        std::vector<HWND> found;
    } search{id, {}};
    ::EnumChildWindows(
        window,
        [](HWND child, LPARAM state) -> BOOL {
            // The callback receives only an LPARAM. EnumChildWindows finishes before it returns,
            // so the address of the local search stays valid for each call.
            auto* s = reinterpret_cast<Search*>(state);
            // IsWindowVisible also considers the parents, so a control on a hidden panel is left
            // out even if its own visible style is set.
            if (::GetDlgCtrlID(child) == s->id && ::IsWindowVisible(child))
                s->found.push_back(child);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

StateSeen ControlShowing(HWND window, int id)
{
    return {!VisibleControls(window, id).empty(), "no visible control"};
}

StateSeen ControlShowsValue(HWND window, int id, const std::string& caption)
{
    StateSeen now{false, "no visible control"};
    for (HWND control : VisibleControls(window, id)) {
        const std::string text = TextOf(control);
        now.seen = "\"" + text + "\"";
        // The text must be longer than the caption: for "Online:" the text "Online: 12" passes and
        // a bare "Online:" does not.
        if (text.size() > caption.size() && text.compare(0, caption.size(), caption) == 0)
            return {true, now.seen};
    }
    return now;
}

StateSeen TreeHoldsItem(HWND window, int id, const std::string& start)
{
    StateSeen now{false, "no visible tree"};
    for (HWND tree : VisibleControls(window, id)) {
        const std::vector<TreeRow> rows = ReadTree(tree);
        now.seen = std::to_string(rows.size()) + " items";
        for (const TreeRow& row : rows) {
            // Searching backwards from position 0 tests the beginning only, so a match further
            // into the text does not count.
            if (row.text.rfind(start, 0) == 0)
                return {true, now.seen};
        }
    }
    return now;
}

StateSeen ListHoldsRows(HWND window, int id, int count)
{
    StateSeen now{false, "no visible list"};
    for (HWND list : VisibleControls(window, id)) {
        // This message carries no pointer, so it works on a list in another process without shared
        // memory.
        const auto rows = static_cast<int>(::SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
        now.seen = std::to_string(rows) + " rows";
        if (rows >= count)
            return {true, now.seen};
    }
    return now;
}

StateSeen NothingOwnOver(HWND window)
{
    const DWORD process = ProcessOfWindow(window);
    RECT place;
    ::GetWindowRect(window, &place);
    std::string over;
    for (HWND other : VisibleTopLevelWindows()) {
        RECT otherPlace, common;
        // IntersectRect fails on an empty overlap, so windows that merely share an edge are
        // skipped.
        if (other == window || ProcessOfWindow(other) != process || !::GetWindowRect(other, &otherPlace) ||
            !::IntersectRect(&common, &otherPlace, &place))
            continue;
        over += (over.empty() ? "" : ", ") + Named(other);
    }
    return {over.empty(), over.empty() ? "nothing over it" : over + " over it"};
}

StateSeen ClearAndPainted(HWND window)
{
    const StateSeen over = NothingOwnOver(window);
    // Painting is looked at only once nothing overlaps; until then the answer names the
    // overlapping windows.
    return over.reached ? Painted(window) : over;
}
