/*
 * Sends each message to a replaceable handler, or to the system's box while none is set.
 */
#include "Engine/UserMessage.h"

namespace engine {
namespace {

MessageBoxHandler s_handler = nullptr;

}  // namespace

int ShowMessageBox(void* owner, const char* text, const char* caption, unsigned style)
{
    // Null strings become empty, so the handler called here never gets a null one.
    return (s_handler ? s_handler : SystemMessageBox)(owner, text ? text : "", caption ? caption : "", style);
}

MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler)
{
    MessageBoxHandler previous = s_handler;
    s_handler = handler;
    return previous;
}

}  // namespace engine
