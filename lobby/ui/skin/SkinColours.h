// The skin colours: process-wide, written by every skin file that names
// them, so the file read last wins. 0 until a skin file names them; the menu
// colours (SkinGlobals.h) start from the system's.
#pragma once

#include <windows.h>

#include "ui/skin/SkinGlobals.h"

extern COLORREF g_clrEditText;          // text of edit controls in skinned dialogs
extern COLORREF g_clrEditBorder;        // frame round those edit controls
extern COLORREF g_clrStaticText;        // static texts in skinned dialogs
extern COLORREF g_clrRect;
extern COLORREF g_clrComboOuterBorder;  // flat combo boxes
extern COLORREF g_clrComboInnerBorder;
extern COLORREF g_clrComboDropDown;
extern COLORREF g_clrComboButton;
extern COLORREF g_clrFrameLine;
extern COLORREF g_clrFrameBack;
extern COLORREF g_clrFrameBottomLine;
extern COLORREF g_clrFrameBottomBack;
extern COLORREF g_clrCaptionFont;
