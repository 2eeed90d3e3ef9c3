// The README's run command shows a room of the local test portal before the
// game tree opens rooms itself: LUMO_WEB_ROOM names the room as
// "id|kind|host|port|name|page address", a table room also its game's key as
// a seventh field, and the lobby opens it once, after its login.
#include "hall/window/ViduDezoDlg.h"

#include <cstdlib>
#include <sstream>
#include <vector>

#include "room/session/RoomInfo.h"
#include "store/GameRegistry.h"

namespace {

constexpr char kRunRoomVariable[] = "LUMO_WEB_ROOM";

}  // namespace

void CViduDezoDlg::OpenRunRoom()
{
    const char* value = std::getenv(kRunRoomVariable);
    if (!value || !*value || m_pRunRoom)
        return;
    std::vector<std::string> fields;
    std::istringstream text(value);
    for (std::string field; std::getline(text, field, '|');)
        fields.push_back(field);
    if (fields.size() != 6 && fields.size() != 7)
        return;
    m_pRunRoom = std::make_unique<stRoomInfo>();
    stRoomInfo& room = *m_pRunRoom;
    room.nId = std::atoi(fields[0].c_str());
    room.nNodeType = NODE_ROOM;
    room.nKind = std::atoi(fields[1].c_str());
    SetRoomText(room.szHost, fields[2]);
    room.nPort = std::atoi(fields[3].c_str());
    SetRoomText(room.szName, fields[4]);
    SetRoomText(room.szUrl, fields[5]);
    if (fields.size() == 7) {
        SetRoomText(room.szGameKey, fields[6]);
        m_pRunGame = std::make_unique<CGameRegistry>(fields[6], 0);
    }
    OpenRoom(&room, m_pRunGame.get());
}
