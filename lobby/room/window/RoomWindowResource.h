// Resource ids of the room window's dialog template (RoomWindow.rc).
#pragma once

#define IDD_ROOM 131

#define IDC_ROOM_CHAT_TABS 1000
#define IDC_ROOM_SPLITTER_V 1012
#define IDC_ROOM_SPLITTER_H 1013

// The stake settings dialog.
#define IDD_CHIP_SET 199
#define IDC_CHIP_HINT 1171
#define IDC_CHIP_RADIO_FIRST 1060   // .. 1065, one group
#define IDC_CHIP_CAPTION_FIRST 1175 // .. 1180, one beside each radio button

// The find-seat dialog.
#define IDD_FIND_SEAT 145
#define IDC_FIND_SEAT_SEARCH 3
#define IDC_FIND_SEAT_SIT 4
#define IDC_FIND_SEAT_STAND 5
#define IDC_FIND_SEAT_QUIT 6
#define IDC_FIND_SEAT_KIND_FIRST 1060  // .. 1063, one group

// The chat-group bar over a table room's tables.
#define IDD_CHAT_GROUP_BAR 135
#define IDC_BAR_CLOSE 1017
#define IDC_BAR_GAME 1018
#define IDC_BAR_SETTINGS 1019
#define IDC_BAR_FIND_SEAT 1020
#define IDC_BAR_COIN_EXCHANGE 1097
#define IDC_BAR_VOICE_GROUP 1098
