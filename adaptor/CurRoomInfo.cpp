#include "CurRoomInfo.h"

#include <windows.h>

#include <cstring>

namespace {

// One copy for all processes: the section is shared and initialised, so it
// starts from these values whenever the first process loads the library.
__attribute__((section(".sodata"), shared)) stCurRoomInfo g_curRoomInfo = {-1, -1, ""};

// Serialises readers and writers across processes so that nobody sees half a
// record. Should the mutex be unavailable the record is used unlocked.
class CRoomInfoLock
{
public:
    CRoomInfoLock() : m_mutex(CreateMutexW(nullptr, FALSE, L"LumogameAdaptor_CurRoomInfo"))
    {
        if (m_mutex && WaitForSingleObject(m_mutex, INFINITE) == WAIT_FAILED) {
            CloseHandle(m_mutex);
            m_mutex = nullptr;
        }
    }
    ~CRoomInfoLock()
    {
        if (m_mutex) {
            ReleaseMutex(m_mutex);
            CloseHandle(m_mutex);
        }
    }
    CRoomInfoLock(const CRoomInfoLock&) = delete;
    CRoomInfoLock& operator=(const CRoomInfoLock&) = delete;

private:
    HANDLE m_mutex;
};

} // namespace

extern "C" int32_t __stdcall SetCurRoomInfo(int32_t first, int32_t second, const char* name)
{
    if (!name || strnlen(name, sizeof g_curRoomInfo.name) >= sizeof g_curRoomInfo.name)
        return 1;
    CRoomInfoLock lock;
    g_curRoomInfo.first = first;
    g_curRoomInfo.second = second;
    std::strcpy(g_curRoomInfo.name, name);
    return 0;
}

extern "C" int32_t __stdcall GetCurRoomInfo(int32_t* first, int32_t* second, char* name)
{
    CRoomInfoLock lock;
    *first = g_curRoomInfo.first;
    *second = g_curRoomInfo.second;
    std::memcpy(name, g_curRoomInfo.name, std::strlen(g_curRoomInfo.name) + 1);
    return 0;
}
