// A picture as an OLE object at a rich edit's selection: a bitmap that the
// object draws, with no server and no storage behind it.
#pragma once

#include <windows.h>
#include <richole.h>

// Inserts the bitmap (the object takes it) with the size in HIMETRIC;
// TRUE when the control took the object.
BOOL InsertStaticBitmap(IRichEditOle* ole, HBITMAP bitmap, SIZEL himetric);

// The metafile drawn once into a new bitmap of the size on the background.
HBITMAP DrawPictureBitmap(HENHMETAFILE metafile, SIZE size, COLORREF background);
