// Loading pictures into bitmaps and drawing bitmaps with a transparent
// colour. The lobby's skins key transparency with magenta.
#pragma once

#include <windows.h>
#include <ocidl.h>
#include <wrl/client.h>

#include <string>

#include "GdiObject.h"

// Decodes the file with the system's picture decoder (BMP, GIF, JPEG, PNG
// and whatever else it knows) and puts the bitmap into the object, deleting
// the one it held. False, with the object unchanged, when the file cannot be
// read or decoded or is no bitmap picture.
bool LoadPictureFile(const std::string& path, CBitmap& bitmap);
// The decoded picture itself, which owns its bitmap; null when the file
// cannot be read or decoded or is no bitmap picture.
Microsoft::WRL::ComPtr<IPicture> LoadPictureObject(const std::string& path);
// A file whose name ends in "bmp" (any case) is loaded as a DIB section at
// its natural size, and fails when its header, colour table or pixels reach
// past its end; any other file goes through LoadPictureFile.
bool LoadBitmapFile(const std::string& path, CBitmap& bitmap);

// A copy of the bitmap at its own size, as a DIB section; the caller owns it.
HBITMAP CopyBitmap(HBITMAP bitmap);
// The bitmap's width and height; 0 x 0 for none.
SIZE PictureSize(HBITMAP bitmap);

// Draws the source rectangle stretched into the target rectangle, leaving
// the target as it was where the source has the transparent colour. False
// for an empty size or when a work bitmap cannot be created.
bool DrawTransparentBitmap(HDC target, int x, int y, int width, int height, HDC source,
                           int sourceX, int sourceY, int sourceWidth, int sourceHeight,
                           COLORREF transparent);
