// One agent at a time changes a component's folder. The one-agent lock
// (InstanceChecker.h) does not say which component its holder works on: an
// agent of an older version left running by a start test cut short holds it
// while it works on none. So the agent also holds its component's lock while
// it may change the component's folder (its worker, from putting right what
// an earlier install left to the start of the component), and an agent that
// finds the one-agent lock taken still puts right its component's cut-short
// install when it can take this lock. Agents of versions before this lock
// never take it; one of them installing the same component at that moment
// would have its open install undone.
#pragma once

#include <windows.h>

#include <string>

class CComponentLock
{
public:
    explicit CComponentLock(const std::string& component);
    ~CComponentLock();
    CComponentLock(const CComponentLock&) = delete;
    CComponentLock& operator=(const CComponentLock&) = delete;

    // True once this thread holds it, also when its last holder ended
    // without letting it go (what that one left is put right next).
    bool Take(DWORD milliseconds);

private:
    HANDLE m_hMutex;
    bool m_bHeld = false;
};
