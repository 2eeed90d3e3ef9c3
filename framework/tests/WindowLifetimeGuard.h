// While one lives, a window object destroyed with one of its handlers still
// on the stack (which then runs on freed memory) fails the running test.
#pragma once

#include <gtest/gtest.h>

#include "Window.h"

class WindowLifetimeGuard
{
public:
    WindowLifetimeGuard()
    {
        if (s_nGuards++ == 0)
            CWindow::SetLifetimeFaultHandler(&Report);
    }
    ~WindowLifetimeGuard()
    {
        if (--s_nGuards == 0)
            CWindow::SetLifetimeFaultHandler(nullptr);
    }
    WindowLifetimeGuard(const WindowLifetimeGuard&) = delete;
    WindowLifetimeGuard& operator=(const WindowLifetimeGuard&) = delete;

private:
    static void Report(const CWindow*) { ADD_FAILURE() << "a window object was deleted under its own handler"; }

    static inline int s_nGuards = 0;  // guards nest: a fixture's and a test's own
};
