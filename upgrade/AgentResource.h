// Resource ids of the upgrade agent (LumoUpgrade.rc).
#pragma once

#define IDS_AGENT_CAPTION 1  // caption of the agent's message boxes

#define IDD_UPGRADE 102
#define IDI_AGENT 128
#define IDB_TOTAL_BAR_FULL 130
#define IDB_TOTAL_BAR_EMPTY 131

#define IDC_TOTAL_PROGRESS 1000
#define IDC_VERSION_LINE 1001
#define IDC_MESSAGE_LINE 1002
#define IDC_UPGRADE 1003
#define IDC_STEP_LIST 1004
#define IDC_STEP_CHECK 1005
#define IDC_STEP_DOWNLOAD 1006
#define IDC_STEP_APPLY 1007
#define IDC_STEP_START 1008
#define IDC_AUTORUN 1009
#define IDC_FILE_PROGRESS_TEXT 1011
#define IDC_FILE_PROGRESS 1012
#define IDC_TOTAL_BAR_PLACE 1013
