// Resource ids of the room panels' dialog templates (Panels.rc).
#pragma once

#define IDD_CHAT_GROUP 164
#define IDD_USER_TIP 173

#define IDC_GROUP_MEMBERS 1009
#define IDC_GROUP_SPLITTER 1013
#define IDC_GROUP_CHAT 1058

#define IDC_TIP_FACE 1059
