// Colours and screen metrics shared by the skinned controls. The menu
// colours start from the system's and the skin file may override them
// (section Menu); they are read from the system again only when the first
// CSkinGlobals comes to life after none was alive.
#pragma once

#include <windows.h>

extern COLORREF g_clrMenuBk;
extern COLORREF g_clrMenuSelBk;
extern COLORREF g_clrMenuSelText;
extern COLORREF g_clrMenuText;
extern COLORREF g_clrMenuFrameLine;

// The display's size in millimetres and in pixels; 1 until the first
// CSkinGlobals exists, refreshed by every construction.
extern int g_nScreenWidthMM;
extern int g_nScreenHeightMM;
extern int g_nScreenWidthPixels;
extern int g_nScreenHeightPixels;

// Held as a member by the controls that draw with the shared colours: it
// keeps them alive and the screen metrics fresh. User-interface thread only.
class CSkinGlobals
{
public:
    CSkinGlobals();
    ~CSkinGlobals();
    CSkinGlobals(const CSkinGlobals&) = delete;
    CSkinGlobals& operator=(const CSkinGlobals&) = delete;

    static int LiveCount() { return s_liveCount; }

private:
    static int s_liveCount;
};
