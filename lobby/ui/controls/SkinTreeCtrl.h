// The game tree's control: a colour tree with the two skinned scroll bars
// in place of the system ones, kept in step with the tree.
#pragma once

#include "ui/controls/SkinScrollBar.h"
#include "ui/controls/TreeCtrlEx.h"

class CSkinTreeCtrl : public CTreeCtrlEx
{
public:
    void SyncScrollBars();
    void SetScrollBarBkColor(COLORREF colour);

    CSkinScrollBar& VertBar() { return m_vertBar; }
    CSkinScrollBar& HorzBar() { return m_horzBar; }

protected:
    void PreSubclassWindow() override;
    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    LRESULT OnNcCalcSize(BOOL, NCCALCSIZE_PARAMS*) override { return 0; }
    LRESULT OnReflectNotify(NMHDR* header) override;

private:
    CSkinScrollBar m_vertBar;
    CSkinScrollBar m_horzBar;
};
