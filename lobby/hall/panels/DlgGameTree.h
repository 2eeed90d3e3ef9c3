// The game tree panel of the main window's left pane (template 248). It
// shows the portal's games once the hall login fills it; until then it is
// an empty sheet in the pane.
#pragma once

#include "Dialog.h"

class CDlgGameTree : public CDialog
{
public:
    CDlgGameTree();

    // TRUE while a game list is being loaded; "换名登录" waits for it.
    BOOL IsLoadingGameList() const { return m_bLoadingGameList; }

protected:
    BOOL OnEraseBkgnd(HDC dc) override;

private:
    BOOL m_bLoadingGameList = FALSE;
};
