// Resource ids of the small dialogs, the web prompt and the search bar
// (SmallDialogs.rc).
#pragma once

#define IDS_PROMPT_TITLE 135

#define IDD_WEB_PROMPT 148
#define IDD_INPUT 170
#define IDD_CHAT_FONT 297
#define IDD_PASSWORD 306
#define IDD_SEARCH_BAR 308

#define IDC_MINIMIZE 1120
#define IDC_PASSWORD_EDIT 1013
#define IDC_PASSWORD_PROMPT 1027
#define IDC_INPUT_PROMPT 1059
#define IDC_INPUT_EDIT 1060
#define IDC_FONT_SIZE 1335
#define IDC_FONT_COLOUR 1336
#define IDC_SEARCH_EDIT 1339
