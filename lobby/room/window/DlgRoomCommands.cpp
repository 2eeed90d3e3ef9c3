// The commands that reach the room window: the phrase menu's (posted by
// the chat input bar).
#include "room/window/DlgRoom.h"

#include "room/dialogs/ChatBarActions.h"

BOOL CDlgRoom::OnCommand(UINT code, UINT id, HWND control)
{
    if (id >= kPhraseCommandBase && id <= kPhraseCommandLast) {
        CHandlerScope scope(*this);
        if (!m_bClosed)
            OnPhraseCommand(id);
        return TRUE;
    }
    return CDialog::OnCommand(code, id, control);
}
