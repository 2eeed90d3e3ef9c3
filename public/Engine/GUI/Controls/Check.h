// A radio group of window items: exactly one item shows the check image,
// and clicking an item moves the check to it.
#pragma once

#include <cstdint>

#include "GUI/Controls/AreaGroup.h"
#include "GUI/Controls/Window.h"

class ENGINE_API QCheck : public QAreaGroup<QWindow>
{
public:
    QCheck(int itemWidth, int itemHeight, char* imageId);
    ~QCheck() override;

    void SetState(unsigned long state, QAreaChain* chain) override;

    // An item at (x, y) of the group's item size; the first one checked.
    void AddItem(int x, int y);
    // Moves the check to the item; nothing when it or the checked one is
    // missing.
    void SetActiveCheck(int index);

    int32_t m_nActive;
    char m_szImageID[12];
    int32_t m_nItemWidth;
    int32_t m_nItemHeight;

private:
    static void OnItemClick(void* item);
};
