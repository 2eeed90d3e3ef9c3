// One object for each thread that uses it, made at its first use and
// deleted when the thread ends, kept in the system's fiber storage.
//
// Not a thread_local object: this toolchain's thread_local objects with a
// destructor end through the threads library's keys, and under Wine a
// thread that used one crashes as it ends (std::thread's) or leaves the
// program's exit waiting on that library's lock now and then (the
// system's threads). The install's workers (FileWorkers.h) end many threads.
#pragma once

#include <windows.h>

template <class T>
class CThreadSlot
{
public:
    CThreadSlot() : m_slot(FlsAlloc(&Delete)) {}
    CThreadSlot(const CThreadSlot&) = delete;
    CThreadSlot& operator=(const CThreadSlot&) = delete;

    // This thread's object; with no slot to be had from the system, one
    // object that every thread shares.
    T& Get()
    {
        if (m_slot == FLS_OUT_OF_INDEXES)
            return m_shared;
        if (void* known = FlsGetValue(m_slot))
            return *static_cast<T*>(known);
        T* made = new T();
        FlsSetValue(m_slot, made);
        return *made;
    }

private:
    static void WINAPI Delete(void* object) { delete static_cast<T*>(object); }

    DWORD m_slot;
    T m_shared;
};
