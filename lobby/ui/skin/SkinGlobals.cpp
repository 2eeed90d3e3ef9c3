/*
 * Fills the shared menu colours and screen metrics whenever a CSkinGlobals is built, with a count
 * of live objects deciding whether the colours are read again.
 */
#include "ui/skin/SkinGlobals.h"

COLORREF g_clrMenuBk;
COLORREF g_clrMenuSelBk;
COLORREF g_clrMenuSelText;
COLORREF g_clrMenuText;
COLORREF g_clrMenuFrameLine;

int g_nScreenWidthMM = 1;
int g_nScreenHeightMM = 1;
int g_nScreenWidthPixels = 1;
int g_nScreenHeightPixels = 1;

int CSkinGlobals::s_liveCount = 0;

CSkinGlobals::CSkinGlobals()
{
    // Objects built while another lives skip this block, so colours overridden in the meantime
    // survive.
    if (s_liveCount == 0) {
        g_clrMenuBk = GetSysColor(COLOR_MENU);
        g_clrMenuSelBk = GetSysColor(COLOR_HIGHLIGHT);
        g_clrMenuSelText = GetSysColor(COLOR_HIGHLIGHTTEXT);
        g_clrMenuText = GetSysColor(COLOR_MENUTEXT);
        g_clrMenuFrameLine = 0xffff00;  // red 0, green and blue 0xff
    }
    ++s_liveCount;

    // The null window gives the whole screen's DC, which must be released here.
    HDC desktop = GetDC(nullptr);
    g_nScreenWidthMM = GetDeviceCaps(desktop, HORZSIZE);
    g_nScreenHeightMM = GetDeviceCaps(desktop, VERTSIZE);
    g_nScreenWidthPixels = GetDeviceCaps(desktop, HORZRES);
    g_nScreenHeightPixels = GetDeviceCaps(desktop, VERTRES);
    ReleaseDC(nullptr, desktop);
}

CSkinGlobals::~CSkinGlobals()
{
    --s_liveCount;
}
