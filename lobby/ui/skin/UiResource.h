// Resource ids of the toolkit's dialog templates and texts (UiResources.rc);
// a program that shows the toolkit's dialogs links that script.
#pragma once

#define IDS_PRODUCT_TITLE 102   // also: "take the main window's title" as a caption id
#define IDS_PRODUCT_NAME 133

#define IDD_MSGBOX 147
#define IDD_HOTKEY 151

#define IDC_SKIN_CLOSE 1010
#define IDC_MSGBOX_TEXT 1013  // the message box's text, hidden, for tools that read it
