/*
 * Routes the widgets' time readings and host messages through two replaceable functions that start
 * as the platform's own. Each setter returns the function it replaces, so a caller can put it
 * back.
 */
#include "GUI/Frame/WidgetPlatform.h"

#include "Engine/ViewManagerSlot.h"

namespace engine {
namespace {

MillisecondClock g_clock = SystemMilliseconds;
HostMessageSender g_sender = SystemSendMessage;

}  // namespace

uint32_t WidgetTime()
{
    return g_clock();
}

MillisecondClock SetWidgetClock(MillisecondClock clock)
{
    MillisecondClock before = g_clock;
    // The pointer is never left null, so WidgetTime can call it unchecked.
    g_clock = clock ? clock : SystemMilliseconds;
    return before;
}

void SendToHost(unsigned message, const QArea* area)
{
    CVIEWMANAGE* view = AfxGetViewManager();
    if (view && view->GetMainWnd())
        g_sender(view->GetMainWnd(), message, 0, reinterpret_cast<intptr_t>(area));
}

HostMessageSender SetHostMessageSender(HostMessageSender sender)
{
    HostMessageSender before = g_sender;
    g_sender = sender ? sender : SystemSendMessage;
    return before;
}

}  // namespace engine
