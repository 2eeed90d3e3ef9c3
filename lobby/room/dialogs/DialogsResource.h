// Resource ids of the room's dialogs (Dialogs.rc).
#pragma once

#define IDD_CHAT_INPUT_BAR 133
#define IDR_PHRASE_MENU 139
#define IDD_TABLE_SETTING 146
#define IDD_PHRASE_SETTING 168
#define IDD_CREATE_CHAT_ROOM 176
#define IDD_VOICE_GROUP_LIST 177
#define IDI_VOICE_MARK 229
// The voice mark's picture: its own id, off the 1, 2, ... that the icon
// statements of the program's other scripts give their pictures.
#define IDI_VOICE_MARK_IMAGE 2290

// Table settings.
#define IDC_TS_BREAK_CHECK 1027
#define IDC_TS_BREAK 1028
#define IDC_TS_DIFFSCORE_CHECK 1029
#define IDC_TS_DIFFSCORE 1030
#define IDC_TS_SCORE_CHECK 1031
#define IDC_TS_SCORE 1032
#define IDC_TS_NETSPEED_CHECK 1033
#define IDC_TS_NETSPEED 1034
#define IDC_TS_IP_CHECK 1035
#define IDC_TS_IP 1036
#define IDC_TS_NO_WATCH 1038
#define IDC_TS_NO_INVITE 1039
#define IDC_TS_PASSWORD 1040
#define IDC_TS_GAMECOIN_CHECK 1044
#define IDC_TS_GAMECOIN 1045
#define IDC_TS_BOSS_KEY 1046
#define IDC_TS_DIFFCOIN_CHECK 1047
#define IDC_TS_DIFFCOIN 1048
#define IDC_TS_CTRL 1194
#define IDC_TS_ALT 1195
#define IDC_TS_SHIFT 1196

// Quick phrases: ten edits in a row of ids, and Reset.
#define IDC_PHRASE_FIRST 1074
#define IDC_PHRASE_LAST 1083
#define IDC_PHRASE_RESET 3

// Create a chat room.
#define IDC_CHAT_ROOM_NAME 1105
#define IDC_CHAT_ROOM_PASSWORD 1106
#define IDC_CHAT_ROOM_VOICE 1108

// The voice group list.
#define IDC_VOICE_GROUP_LIST 1099

// The chat input bar.
#define IDC_CHAT_INPUT 1014
#define IDC_CHAT_FACES 1265
#define IDC_CHAT_FONT 1266
#define IDC_CHAT_SEND 1267
#define IDC_CHAT_PHRASES 1268
#define IDC_CHAT_SERVICE 1269
#define IDC_CHAT_SEARCH 1338
