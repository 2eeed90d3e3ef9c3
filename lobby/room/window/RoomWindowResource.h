// Resource ids of the room window's dialog template (RoomWindow.rc).
#pragma once

#define IDD_ROOM 131

#define IDC_ROOM_CHAT_TABS 1000
#define IDC_ROOM_SPLITTER_V 1012
#define IDC_ROOM_SPLITTER_H 1013
