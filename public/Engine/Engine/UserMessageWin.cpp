/*
 * Shows the ANSI Win32 message box, with owner taken as an HWND.
 */
#include <windows.h>

#include "Engine/UserMessage.h"

namespace engine {

int SystemMessageBox(void* owner, const char* text, const char* caption, unsigned style)
{
    return MessageBoxA(static_cast<HWND>(owner), text, caption, style);
}

}  // namespace engine
