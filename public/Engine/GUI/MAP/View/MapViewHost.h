// What the map view needs of the map manager that shows it: the tables it
// loads from, which map is current, and the manager's rectangle. The
// manager registers itself here; without one a map loads nothing and its
// chat line reaches no bubble.
#pragma once

#include "Engine/Surface.h"

class CGoodsDataBase;
class CMapDataBase;
class QMap;

class CMapViewHost
{
public:
    virtual ~CMapViewHost() = default;

    virtual CMapDataBase* GetMapDbb() const = 0;
    virtual CGoodsDataBase* GetGoodsDbb() const = 0;
    virtual QMap* GetCurMap() const = 0;
    // The manager's own rectangle follows the current map's.
    virtual void SetViewRect(const RECT& rect) = 0;
};

namespace engine {
// The registered host, or null.
CMapViewHost*& MapViewHostSlot();
}  // namespace engine
