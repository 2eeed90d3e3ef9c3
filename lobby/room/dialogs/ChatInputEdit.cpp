/*
 * Reports Up and Down through the callback, if one is set, then lets the rich edit handle the key.
 */
#include "room/dialogs/ChatInputEdit.h"

void CChatInputEdit::OnKeyDown(UINT key, UINT repeat, UINT flags)
{
    if ((key == VK_UP || key == VK_DOWN) && onArrowKey)
        onArrowKey(key == VK_UP ? -1 : 1);
    CRichEditCtrl::OnKeyDown(key, repeat, flags);
}
