// Where a web prompt shows, judged as a user sees it: its size, and its
// window and OK button within the work area of the monitor it shows on.
#pragma once

#include <windows.h>

#include <string>

struct stPromptPlace
{
    RECT work, shown, ok;
};

// Read at one moment, while the prompt shows.
inline stPromptPlace ReadPromptPlace(HWND prompt, int okId = IDOK)
{
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof monitor;
    ::GetMonitorInfoA(::MonitorFromWindow(prompt, MONITOR_DEFAULTTONEAREST), &monitor);
    stPromptPlace place = {monitor.rcWork, {}, {}};
    ::GetWindowRect(prompt, &place.shown);
    ::GetWindowRect(::GetDlgItem(prompt, okId), &place.ok);
    return place;
}

// What is wrong with the place, "" when nothing: a width or height of 0
// stands for the work area's.
inline std::string PromptPlaceFault(const stPromptPlace& place, int width, int height)
{
    const auto within = [&](const RECT& part) {
        RECT inside = {};
        return ::IntersectRect(&inside, &part, &place.work) && ::EqualRect(&inside, &part);
    };
    const int wantWidth = width ? width : place.work.right - place.work.left;
    const int wantHeight = height ? height : place.work.bottom - place.work.top;
    const int shownWidth = place.shown.right - place.shown.left, shownHeight = place.shown.bottom - place.shown.top;
    if (shownWidth != wantWidth || shownHeight != wantHeight)
        return "shown at " + std::to_string(shownWidth) + " x " + std::to_string(shownHeight) + ", not " +
               std::to_string(wantWidth) + " x " + std::to_string(wantHeight);
    if (!within(place.shown))
        return "the prompt leaves the work area";
    if (!within(place.ok))
        return "its OK button is out of reach";
    return "";
}
