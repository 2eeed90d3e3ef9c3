#include "net/http/HandlerWait.h"

namespace {

// Window messages that the wait hands on: what the system and other
// threads send or post, timers and painting. The user's keys and clicks
// stay queued until the request has ended, as they did while a request
// held the thread: a second click must not start a second call of the
// page the first still waits for.
constexpr UINT kAnsweredMessages = QS_SENDMESSAGE | QS_POSTMESSAGE | QS_TIMER | QS_PAINT | QS_HOTKEY;
constexpr UINT kAnsweredPeek = PM_QS_SENDMESSAGE | PM_QS_POSTMESSAGE | PM_QS_PAINT;

} // namespace

bool WaitHandlingMessages(HANDLE event, ULONGLONG deadline)
{
    for (;;) {
        const ULONGLONG now = ::GetTickCount64();
        if (now >= deadline)
            return ::WaitForSingleObject(event, 0) == WAIT_OBJECT_0;
        const DWORD wait = ::MsgWaitForMultipleObjects(1, &event, FALSE, static_cast<DWORD>(deadline - now),
                                                       kAnsweredMessages);
        if (wait == WAIT_OBJECT_0)
            return true;
        if (wait != WAIT_OBJECT_0 + 1)
            continue;
        MSG message;
        while (::PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE | kAnsweredPeek)) {
            if (message.message == WM_QUIT) {
                // The message loop that asked for it ends once we return.
                ::PostQuitMessage(static_cast<int>(message.wParam));
                return ::WaitForSingleObject(event, 0) == WAIT_OBJECT_0;
            }
            ::TranslateMessage(&message);
            ::DispatchMessageA(&message);
        }
    }
}
