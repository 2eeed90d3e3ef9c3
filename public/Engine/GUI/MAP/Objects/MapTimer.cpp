/*
 * Keeps one entry per id in a list and measures each against the widget clock when Run is called.
 * SetTimer, KillTimer and Run share the same linear search by id.
 */
#include "GUI/MAP/Objects/MapTimer.h"

#include "GUI/Frame/WidgetPlatform.h"

CMapTimer::~CMapTimer()
{
    KillAllTimer();
}

void CMapTimer::OnTimer(long) {}

std::list<stMapTimer>::iterator CMapTimer::Find(long id)
{
    for (auto it = m_Timers.begin(); it != m_Timers.end(); ++it)
        if (it->lId == id)
            return it;
    return m_Timers.end();
}

bool CMapTimer::SetTimer(long id, long interval)
{
    const uint32_t now = engine::WidgetTime();
    auto timer = Find(id);
    if (timer != m_Timers.end())
    {
        timer->lInterval = interval;
        timer->dwStart = now;
    }
    else
        m_Timers.push_back({id, interval, now});
    return true;
}

bool CMapTimer::KillTimer(long id)
{
    auto timer = Find(id);
    if (timer == m_Timers.end())
        return false;
    m_Timers.erase(timer);
    return true;
}

void CMapTimer::KillAllTimer()
{
    m_Timers.clear();
}

void CMapTimer::Run()
{
    const uint32_t now = engine::WidgetTime();
    for (const stMapTimer& timer : m_Timers)
    {
        // Unsigned subtraction gives the right elapsed time even after the 32-bit clock has
        // wrapped past zero.
        if (now - timer.dwStart < static_cast<uint32_t>(timer.lInterval))
            continue;
        // OnTimer may set or kill timers: look the id up again afterwards.
        const long id = timer.lId;
        OnTimer(id);
        auto still = Find(id);
        if (still != m_Timers.end())
            still->dwStart = engine::WidgetTime();
        // The loop must end here: OnTimer may have erased the entry the iterator stands on.
        return;
    }
}
