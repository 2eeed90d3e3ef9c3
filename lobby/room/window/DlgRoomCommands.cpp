// The commands that reach the room window: the phrase menu's (posted by
// the chat input bar), the user menu's and the table view's seat menu's.
#include "room/window/DlgRoom.h"

#include "room/dialogs/ChatBarActions.h"

BOOL CDlgRoom::OnCommand(UINT code, UINT id, HWND control)
{
    if (id >= kPhraseCommandBase && id <= kPhraseCommandLast) {
        if (!m_bClosed)
            OnPhraseCommand(id);
        return TRUE;
    }
    if (!m_bClosed && OnUserMenuCommand(id))
        return TRUE;
    return CDialog::OnCommand(code, id, control);
}
