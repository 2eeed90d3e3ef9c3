/*
 * Keeps the current application pointer and pumps messages between start-up and exit.
 */
#include "Application.h"

#include "AfterQueuedInput.h"
#include "Window.h"

CApplication* CApplication::s_pApp = nullptr;

CApplication::CApplication()
{
    s_pApp = this;
}

CApplication::~CApplication()
{
    // A later object may have taken the pointer over.
    if (s_pApp == this)
        s_pApp = nullptr;
}

int CApplication::Run()
{
    if (InitInstance()) {
        MSG msg;
        // Zero is WM_QUIT; -1, an error, ends it too.
        while (NextMessage(msg) > 0) {
            CWindow::HandleLoopMessage(&msg, nullptr);
            EndHoldOnceInputHandled();
        }
    }
    return ExitInstance();
}
