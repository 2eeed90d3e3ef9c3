// The frame: three layers of areas, the one under the mouse with its enter
// and leave callbacks, drawing once a frame, and when the tip is due.
// The host calls RefreshAll whenever the mouse has moved and ShowAll on
// the render surface every frame, then the mouse's Show.
#pragma once

#include <cstdint>

#include "Engine/EngineApi.h"
#include "Engine/Surface.h"

class QArea;
class QAreaChain;

// Layer 2 is drawn last and hit-tested first.
enum enChainLayer : int32_t
{
    CHAIN_LAYER_BOTTOM = 0,
    CHAIN_LAYER_MIDDLE = 1,
    CHAIN_LAYER_TOP = 2,
};

class ENGINE_API CChainManager
{
public:
    CChainManager();
    virtual ~CChainManager();
    CChainManager(const CChainManager&) = delete;
    CChainManager& operator=(const CChainManager&) = delete;

    // Shows the area in the layer; false for a layer other than 0 to 2.
    bool Add(QArea* area, enChainLayer layer);
    // Takes the area out of the layer; true, also for other layers, where
    // it does nothing.
    bool Delete(QArea* area, enChainLayer layer);
    void DeleteAll();
    // Draws the layers bottom up and sets the mouse's tip flag.
    void ShowAll(SURFACE* dest);
    // Finds the area under the mouse, top layer first, and runs the leave
    // and enter callbacks of a change; restarts the tip timer.
    void RefreshAll();
    // The mouse has rested more than 400 ms since the last refresh.
    bool NeedTip();

    // The layer's chain; null for other layers.
    QAreaChain* GetChain(enChainLayer layer) const;

private:
    // Whether the layer's chain decided the area under the mouse.
    bool RefreshChain(QAreaChain* chain);

    QAreaChain* m_pChains[3];
    uint32_t m_dwTipClock;
};

extern "C" {
// The frame, made on first use; it lives until the library is unloaded.
ENGINE_API CChainManager* AfxGetChainManager();
// The area under the mouse at the last refresh, and the one before it.
ENGINE_API QArea* AfxGetNowArea();
ENGINE_API QArea* AfxGetPreArea();
}
