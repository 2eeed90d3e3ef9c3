// The timers of maps and map objects: an ordered list of (id, interval,
// start tick). The host calls Run; at most one due timer fires per call.
#pragma once

#include <cstdint>
#include <list>

#include "Engine/EngineApi.h"

struct stMapTimer
{
    long lId;
    long lInterval;   // milliseconds
    uint32_t dwStart; // clock value when the timer was set or last fired
};

class ENGINE_API CMapTimer
{
public:
    CMapTimer() = default;
    virtual ~CMapTimer();
    CMapTimer(const CMapTimer&) = delete;
    CMapTimer& operator=(const CMapTimer&) = delete;

    // Called for the timer that fired; nothing here.
    virtual void OnTimer(long id);
    // Fires the first timer, in list order, whose interval has passed, and
    // restarts it when OnTimer left it in place.
    virtual void Run();

    // An existing id takes the new interval and starts again; otherwise the
    // timer is appended. Always true.
    bool SetTimer(long id, long interval);
    // Removes the first timer of the id; false when there is none.
    bool KillTimer(long id);
    void KillAllTimer();

    const std::list<stMapTimer>& GetTimerList() const { return m_Timers; }

private:
    std::list<stMapTimer>::iterator Find(long id);

    std::list<stMapTimer> m_Timers;
};
