// Resource ids of the embedded web page.
#pragma once

#define IDD_WEB_BROWSER 129
// The web browser control inside it (made at run time).
#define IDC_WEB_BROWSER 1008
