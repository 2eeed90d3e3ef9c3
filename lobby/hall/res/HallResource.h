// Resource ids of the lobby program (LumoGame.rc). The toolkit's own ids
// (UiResource.h, ChatResource.h, SmallDialogResource.h) are linked beside.
#pragma once

#define IDR_MAINFRAME 128          // window icon, maximised start
#define IDI_RESTORED_START 129     // window icon when the lobby starts restored
#define IDC_LINK_HAND 159          // cursor of links
#define IDR_ROOM_TAB_MENU 141      // the menu of a room tab
#define ID_CLOSE_ROOM_TAB 32771

// The game tree's menu: popup 0 for an item, popup 1 for the top item.
#define IDR_GAME_TREE_MENU 156
#define ID_TREE_ENTER_GAME 32773
#define ID_TREE_COLLAPSE 32774
#define ID_TREE_DOWNLOAD_LATEST 32775
#define ID_TREE_HALL_UPGRADE 32777
#define ID_TREE_ADD_FAVOURITE 32784
#define ID_TREE_REMOVE_GAME 32785
#define ID_TREE_ENTER_LAST_ROOM 32786

#define IDD_ABOUTBOX 100
#define IDD_VIDUDEZO_DIALOG 102
#define IDD_WEB_PAGE 129
#define IDD_USER_INFO_PANEL 194
#define IDD_MMO_HINT 200
#define IDD_GAME_TREE 248
#define IDD_HALL_OPTION 307

// Main window (template 102).
#define IDC_ROOM_TAB 1000
#define IDC_USER_INFO 1001
#define IDC_STORE 1002
#define IDC_RICH_PAGE 1003
#define IDC_LSHOW 1004
#define IDC_HALL_HOME 1005
#define IDC_PANE_TOGGLE 1006
#define IDC_PANE_AREA 1007
#define IDC_COMMUNITY 1008
#define IDC_CATEGORY_TAB 1009
#define IDC_CLOSE 1010
#define IDC_ROW_PREVIOUS 1011
#define IDC_SPLITTER 1012
#define IDC_ROW_NEXT 1013
#define IDC_SERVICE 1014
#define IDC_VIP 1015
#define IDC_MAIN_MINIMIZE 1120
#define IDC_MAXIMIZE 1121
#define IDC_RESTORE 1122
#define IDC_HALL_OPTIONS 1144
#define IDC_SCROLL_LINK 1152
#define IDC_AD_PAGE 1337
#define IDC_RECHARGE 1338

// About box (template 100).
#define IDC_ABOUT_VERSION 1111

// Anti-addiction hint (template 200).
#define IDC_MMO_TEXT 1171
#define IDC_MMO_NEVER_AGAIN 1178
#define IDC_MMO_PROFILE_LINK 1179

// Hall options (template 307).
#define IDC_OPTION_DBLCLK_ENTER 1145
#define IDC_OPTION_NO_FULL 1147
#define IDC_OPTION_ALL_SERVERS 1066
#define IDC_OPTION_NORTH_SERVERS 1067
#define IDC_OPTION_SOUTH_SERVERS 1069

// User information panel (template 194).
#define IDC_PANEL_EXPAND 1140
#define IDC_PANEL_COLLAPSE 1141
#define IDC_PANEL_NICKNAME 1050
#define IDC_PANEL_TITLE 1154
#define IDC_PANEL_USER_ID 1150
#define IDC_PANEL_PREPAID 1142
#define IDC_PANEL_GAME_COINS 1084
#define IDC_PANEL_PROFILE 1151
#define IDC_PANEL_AVATAR 1152
#define IDC_PANEL_VIP_LINK 1155
#define IDC_PANEL_HIDDEN_1 1143
#define IDC_PANEL_HIDDEN_2 1144
#define IDC_PANEL_HIDDEN_3 1145

// System menu item of the About box.
#define IDM_ABOUTBOX 0x0010
