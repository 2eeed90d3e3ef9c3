// Only one upgrade agent runs at a time: the first one creates a named file
// mapping and holds it; a later one finds it and ends.
#pragma once

#include <windows.h>

class CInstanceChecker
{
public:
    CInstanceChecker();
    // The mapping is left to the end of the process.
    ~CInstanceChecker();
    CInstanceChecker(const CInstanceChecker&) = delete;
    CInstanceChecker& operator=(const CInstanceChecker&) = delete;

    // FALSE when this process is now the one agent; TRUE when another agent
    // holds the mapping or it could not be created.
    BOOL Check();
    // Lets a later agent start.
    void Close();

private:
    HANDLE m_hMapping = nullptr;
    HANDLE m_hViewLock;  // in-process, held while the view is written
};

// The process's one checker.
CInstanceChecker& TheInstanceChecker();
