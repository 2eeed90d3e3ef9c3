// Resource ids of the administrator bar (AdminBar.rc).
#pragma once

#define IDD_ADMIN_BAR 169
#define IDR_ADMIN_MENU 171
// The resource menu's placeholder item of each pop-up.
#define ID_ADMIN_PLACEHOLDER 32782
