// An event attached to a map object. Its information block belongs to the
// caller and begins with three 32-bit fields: kind, map id, event id.
#pragma once

#include <cstdint>

#include "Engine/EngineApi.h"

class CMapObject;

// The kinds belong to the game that uses the engine.
enum enMapEvent : int32_t
{
};

struct stMapEventHead
{
    int32_t nKind;  // enMapEvent
    int32_t nMapId;
    int32_t nEventId;
};

class ENGINE_API CMapEvent
{
public:
    CMapEvent() = default;
    virtual ~CMapEvent() = default;
    CMapEvent(const CMapEvent&) = delete;
    CMapEvent& operator=(const CMapEvent&) = delete;

    // The first object's BeEvent with the second and this event's kind;
    // false without a first object.
    virtual bool OnEvent(CMapObject* first, CMapObject* second);

    void SetEventInfo(void* info) { m_pInfo = static_cast<const stMapEventHead*>(info); }
    // The block's fields; 0 while no block is set.
    enMapEvent GetType() const { return static_cast<enMapEvent>(m_pInfo ? m_pInfo->nKind : 0); }
    long GetMapId() const { return m_pInfo ? m_pInfo->nMapId : 0; }
    long GetEventId() const { return m_pInfo ? m_pInfo->nEventId : 0; }

private:
    const stMapEventHead* m_pInfo = nullptr;
};
