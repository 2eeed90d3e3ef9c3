// One layer of the frame: the areas in the order they were added, drawn
// from the first to the last and hit-tested from the last to the first.
//
// Areas may leave the chain, or be destroyed, while the chain draws them
// (a fader ends inside its own Show; a list's click rebuilds its rows).
// During a walk a removed area's entry is only emptied; the entries are
// closed up when the outermost walk ends, so the walk never reads a freed
// area and the areas after it are still drawn that frame.
#pragma once

#include <cstddef>
#include <vector>

#include "Engine/EngineApi.h"
#include "Engine/Surface.h"

class QArea;

class ENGINE_API QAreaChain
{
public:
    QAreaChain();
    ~QAreaChain();
    QAreaChain(const QAreaChain&) = delete;
    QAreaChain& operator=(const QAreaChain&) = delete;

    // 1 when appended; 0 when the area is in the chain already.
    int Add(QArea* area);
    // Takes the area out, and out of the now, previous and focus records;
    // always 0.
    int Delete(QArea* area);
    // Takes every area out, each told state 4; the areas are not destroyed.
    void DeleteAll();
    // The last-added shown area that the point hits, or null.
    QArea* Search(int x, int y);
    // Shows every shown area, first-added first.
    void ShowAreas(SURFACE* dest);

    // The number of areas in the chain.
    int GetCount() const { return static_cast<int>(m_nCount); }

private:
    // Closes up the emptied entries; frees the storage of an empty chain.
    void CloseUp();

    std::vector<QArea*> m_areas;
    size_t m_nCount;
    int m_nWalks;
    bool m_bEmptied;
};
