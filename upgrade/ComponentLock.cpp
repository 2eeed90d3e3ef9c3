#include "ComponentLock.h"

#include <cstdint>
#include <cstdio>

namespace {

// The component's name as it came on the command line is no object name:
// the name carries a hash of it instead (FNV-1a, letters folded as the
// registry folds its key names). Two components sharing a hash only make
// one agent wait for the other.
std::string LockName(const std::string& component)
{
    std::uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : component) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<unsigned char>(c - 'A' + 'a');
        hash = (hash ^ c) * 1099511628211ull;
    }
    char name[64];
    std::snprintf(name, sizeof(name), "LumoUpgrade_Component_%016llx", static_cast<unsigned long long>(hash));
    return name;
}

} // namespace

CComponentLock::CComponentLock(const std::string& component)
    : m_hMutex(CreateMutexA(nullptr, FALSE, LockName(component).c_str()))
{
}

CComponentLock::~CComponentLock()
{
    if (m_bHeld)
        ReleaseMutex(m_hMutex);
    if (m_hMutex)
        CloseHandle(m_hMutex);
}

bool CComponentLock::Take(DWORD milliseconds)
{
    if (!m_hMutex)
        return false;
    const DWORD result = WaitForSingleObject(m_hMutex, milliseconds);
    m_bHeld = result == WAIT_OBJECT_0 || result == WAIT_ABANDONED;
    return m_bHeld;
}
