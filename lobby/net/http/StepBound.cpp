/*
 * Keeps one deadline per thread in t_stepDeadline: a CStepBound tightens it while it lives and
 * puts the outer one back at its end, so nested bounds must end in reverse order, on the thread
 * that made them.
 */
#include "net/http/StepBound.h"

#include <windows.h>

#include <algorithm>

#include "net/http/HandlerWait.h"

namespace {

// The deadline of the step this thread's requests belong to; 0 for none.
thread_local ULONGLONG t_stepDeadline = 0;

} // namespace

CStepBound::CStepBound(unsigned long long totalMs)
    : m_outer(t_stepDeadline)
{
    const ULONGLONG deadline = ::GetTickCount64() + totalMs;
    // With an outer deadline of 5000, a step of 4000 ms begun at 3000 keeps 5000, not 7000.
    t_stepDeadline = m_outer ? std::min(m_outer, deadline) : deadline;
}

CStepBound::~CStepBound()
{
    t_stepDeadline = m_outer;
}

unsigned long long CStepBound::RemainingMs()
{
    if (!t_stepDeadline)
        return ~0ull;
    const ULONGLONG now = ::GetTickCount64();
    return now < t_stepDeadline ? t_stepDeadline - now : 0;
}

bool CStepBound::Pause(unsigned long milliseconds)
{
    const ULONGLONG wait = std::min<unsigned long long>(milliseconds, RemainingMs());
    // Nothing signals this event; it only gives the wait a handle.
    const HANDLE never = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
    if (never) {
        WaitHandlingMessages(never, ::GetTickCount64() + wait);
        ::CloseHandle(never);
    } else {
        ::Sleep(static_cast<DWORD>(wait));
    }
    return RemainingMs() > 0;
}
