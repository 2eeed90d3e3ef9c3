// The entries of a skin file as windows copy them out of the skin tables.
// The bitmaps belong to the CSkinConfig that read the entry: a copied record
// shares them and never deletes them.
#pragma once

#include <windows.h>

#include <string>

#include "GdiObject.h"

constexpr int kSkinBitmapSlots = 9;

// One Unit or ControlUnit: a control's images (slots 1 to 9 are
// pBitmap[0] to pBitmap[8]), rectangle and layout code.
struct stSkinUnit
{
    int nID = 0;
    std::string strHelp;  // tool-tip text of a Unit, caption of a ControlUnit
    RECT rc = {0, 0, 0, 0};
    CBitmap* pBitmap[kSkinBitmapSlots] = {};
    int nSpare = 0;
    int nState = -1;  // state last applied by the skinned dialog; -1 none
    int nImage = 3;   // how many slots the entry uses
    int nMove = 0;    // layout code -6 .. 6
    int bSpare = 1;

    // Slot n (1-based) when it holds a bitmap handle, else null.
    HBITMAP Slot(int n) const;
};

// One DlgBKUnit or DlgCenterUnit: a piece of a dialog's painted frame.
struct stSkinBkUnit
{
    int nID = 0;
    RECT rc = {0, 0, 0, 0};
    CBitmap* pBitmap = nullptr;
    BYTE bTrans = 1;
    int nMove = 0;
    int bShow = 1;  // painted only while non-zero
};

// One Control element.
struct stSkinControl
{
    int nID = 0;
    std::string strName;
    int nImage = 0;
    CBitmap* pBitmap[kSkinBitmapSlots] = {};
};
