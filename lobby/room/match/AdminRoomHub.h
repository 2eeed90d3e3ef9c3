// What the administrators' tools ask of the lobby's main window: their
// administrator signals (type 500) go to the room of the current tab. The
// room server decides whether the sender may give them; the lobby only
// offers the tools to administrators.
#pragma once

#include <cstdint>

class CPackage;

class IAdminRoomHub
{
public:
    virtual ~IAdminRoomHub() = default;
    // The package to the current tab's room; 0 when the hall tab is current
    // or the room could not take it.
    virtual int SendToCurrentRoom(CPackage& package) = 0;
    // A type-500 package of the four numbers and, when given, the text, to
    // the current tab's room; 0 as above.
    virtual int SendNoticeToCurrentRoom(int32_t noticeClass, int32_t a, int32_t b, int32_t c,
                                        const char* text) = 0;
};
