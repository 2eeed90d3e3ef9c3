// The upgrade dialog's job: the engine and what the worker thread shares
// with the dialog, the cancel and done flags.
#pragma once

#include <windows.h>

#include <atomic>

#include "UpgradeManager.h"

class CUpgradeJob
{
public:
    CUpgradeManager m_manager;
    HWND m_hOwner = nullptr;           // the dialog the worker reports to
    std::atomic<int> m_nCancel{0};     // set by the dialog
    std::atomic<int> m_nDone{1};       // 1 while no worker runs
};

// The worker thread: list, check, download, running test, apply, start;
// every step and result is posted to the owner. Returns 0.
DWORD WINAPI UpgradeWorkerProc(LPVOID job);
