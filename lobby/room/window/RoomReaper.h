// Deletes a room window once every message being handled has returned: a
// room released by the hub while one of its handlers ran cannot delete
// itself there.
#pragma once

class CDlgRoom;

void DeleteRoomLater(CDlgRoom* room);
