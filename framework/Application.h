// The program: its instance, its main window and its message loop.
#pragma once

#include <windows.h>

class CWindow;

class CApplication
{
public:
    CApplication();
    CApplication(const CApplication&) = delete;
    CApplication& operator=(const CApplication&) = delete;
    virtual ~CApplication();

    // The application object of the process, or null before it exists.
    static CApplication* Get() { return s_pApp; }
    static HINSTANCE GetInstance() { return ::GetModuleHandleA(nullptr); }
    // The application's main window, or null when there is none.
    static CWindow* GetMainWindow() { return s_pApp ? s_pApp->m_pMainWnd : nullptr; }

    // InitInstance; when it returns TRUE the message loop until WM_QUIT;
    // then ExitInstance, whose result is the program's exit code.
    int Run();

    CWindow* m_pMainWnd = nullptr;

protected:
    virtual BOOL InitInstance() { return TRUE; }
    virtual int ExitInstance() { return 0; }

private:
    static CApplication* s_pApp;
};
