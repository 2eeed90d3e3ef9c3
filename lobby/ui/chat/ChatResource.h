// Resource ids of the chat view's menu and the notice and hint windows
// (ChatResources.rc).
#pragma once

#define IDR_RICHEDIT_MENU 129
#define IDD_TIMED_HINT 149
#define IDD_NOTICE_POPUP 174

#define ID_RICHEDIT_COPY 32772
#define ID_RICHEDIT_CUT 32773
#define ID_RICHEDIT_PASTE 32774

#define IDC_NOTICE_CLOSE 1072
#define IDC_NOTICE_TEXT 1073
