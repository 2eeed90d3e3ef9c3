/*
 * Carries a room's close request through the hub's message queue, closes the room, then gives the
 * notice the request asks for. The heap copy passes to the queue when the post succeeds and to
 * RunRoomCloseRequest when it is handled.
 */
#include "room/session/RoomHub.h"

#include <memory>

#include "net/util/UserMessage.h"

namespace {

constexpr UINT kCaptionMainTitle = 102;

}  // namespace

BOOL PostRoomCloseRequest(HWND hub, const stRoomCloseRequest& request)
{
    if (!hub)
        return FALSE;
    auto* posted = new stRoomCloseRequest(request);
    if (::PostMessageA(hub, WM_ROOM_CLOSE_REQUEST, 0, reinterpret_cast<LPARAM>(posted)))
        return TRUE;
    delete posted;
    return FALSE;
}

void RunRoomCloseRequest(IRoomHub& hub, LPARAM posted)
{
    // Holds the request until the function ends, since the message text and the room record lent
    // to OpenRoom live in it.
    const std::unique_ptr<stRoomCloseRequest> request(reinterpret_cast<stRoomCloseRequest*>(posted));
    if (!request)
        return;
    hub.CloseRoom(request->nRoomId, request->bForce);
    switch (request->nNotice) {
    case CLOSE_SILENTLY:
        break;
    case CLOSE_WITH_MESSAGE:
        SkinMessageBoxId(request->strMessage, kCaptionMainTitle, nullptr, MB_OK, 0);
        break;
    case CLOSE_AND_ASK_UPGRADE:
        hub.PromptHallUpgrade(0);
        break;
    case CLOSE_AND_OFFER_REENTRY:
        if (hub.IsSchoolEdition()) {
            SkinMessageBox(request->strMessage, "提示", hub.GetOwnerWindow(), MB_OK, 0);
        } else if (SkinMessageBox(request->strMessage, "提示", hub.GetOwnerWindow(), MB_YESNO, 0) == IDYES) {
            hub.OpenRoom(request->pRoomInfo.get(), request->pGame);
        }
        break;
    }
}
