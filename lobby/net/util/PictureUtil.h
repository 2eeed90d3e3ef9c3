// Loading pictures into bitmaps and drawing bitmaps with a transparent
// colour. The lobby's skins key transparency with magenta.
#pragma once

#include <windows.h>
#include <ocidl.h>
#include <wrl/client.h>

#include <cstddef>
#include <string>

#include "GdiObject.h"
#include "net/util/PictureHead.h"

// The largest picture file read whole into memory.
constexpr size_t kMaxPictureFileBytes = 64u << 20;

// A picture file read whole, and what its bytes hold (PictureHead.h).
struct stPictureFile
{
    std::string bytes;
    stPictureHead head;
};

// Reads the file, of at most maxBytes, and judges its bytes before anything
// decodes them. False when it cannot be read, is larger, or is no whole
// picture of a form the system's picture decoder makes a bitmap of (BMP,
// GIF, JPEG, PNG) with kBmpLayoutMaxSide pixels a side at most.
bool ReadPictureFile(const std::string& path, size_t maxBytes, stPictureFile& picture);
// The picture decoded from the very bytes ReadPictureFile judged, which owns
// its bitmap; null when the system's decoder refuses them.
Microsoft::WRL::ComPtr<IPicture> DecodePicture(const stPictureFile& picture);

// Reads (ReadPictureFile, kMaxPictureFileBytes) and decodes the file and
// puts the bitmap into the object, deleting the one it held. False, with the
// object unchanged, when the file cannot be read, is refused or does not
// decode.
bool LoadPictureFile(const std::string& path, CBitmap& bitmap);
// The decoded picture itself, read and judged the same way, which owns its
// bitmap; null when the file cannot be read, is refused or does not decode.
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
