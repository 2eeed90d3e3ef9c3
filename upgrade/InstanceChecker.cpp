/*
 * Detects another running agent through a named file mapping, whose name lasts as long as a
 * process holds a handle to it. Check keeps the handle it opened or created until Close or the end
 * of the process.
 */
#include "InstanceChecker.h"

#include <cstring>

namespace {

constexpr char kMappingName[] = "LumoUpgrade_InstanceChecker_060201_";

} // namespace

CInstanceChecker::CInstanceChecker() : m_hViewLock(CreateMutexA(nullptr, FALSE, nullptr))
{
}

CInstanceChecker::~CInstanceChecker()
{
    if (m_hViewLock)
        CloseHandle(m_hViewLock);
}

BOOL CInstanceChecker::Check()
{
    m_hMapping = OpenFileMappingA(FILE_MAP_ALL_ACCESS, FALSE, kMappingName);
    if (m_hMapping)
        return TRUE;
    const DWORD size = sizeof(kMappingName);
    m_hMapping = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, size, kMappingName);
    if (!m_hMapping)
        return TRUE;
    // Creating a mapping under an existing name succeeds too, and only the last error tells the
    // difference, so no other call may come in between.
    if (GetLastError() == ERROR_ALREADY_EXISTS)
        return TRUE;  // another agent made it between the two calls
    if (void* view = MapViewOfFile(m_hMapping, FILE_MAP_WRITE, 0, 0, size)) {
        WaitForSingleObject(m_hViewLock, INFINITE);
        std::memset(view, 0, size);
        std::memcpy(view, kMappingName, size);
        UnmapViewOfFile(view);
        ReleaseMutex(m_hViewLock);
    }
    return FALSE;
}

void CInstanceChecker::Close()
{
    // Clearing the handle lets Close run twice harmlessly.
    if (m_hMapping) {
        CloseHandle(m_hMapping);
        m_hMapping = nullptr;
    }
}

CInstanceChecker& TheInstanceChecker()
{
    static CInstanceChecker checker;
    return checker;
}
