/*
 * Holds the process-wide skin colours that CSkinConfig::ReadColours fills; CSkinDialog::OnCtlColor
 * reads the edit and static ones.
 */
#include "ui/skin/SkinColours.h"

COLORREF g_clrEditText;
COLORREF g_clrEditBorder;
COLORREF g_clrStaticText;
COLORREF g_clrRect;
COLORREF g_clrComboOuterBorder;
COLORREF g_clrComboInnerBorder;
COLORREF g_clrComboDropDown;
COLORREF g_clrComboButton;
COLORREF g_clrFrameLine;
COLORREF g_clrFrameBack;
COLORREF g_clrFrameBottomLine;
COLORREF g_clrFrameBottomBack;
COLORREF g_clrCaptionFont;
