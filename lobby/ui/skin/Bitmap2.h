// A bitmap that keeps the picture it was decoded from (LoadPictureFileKeep).
// The picture owns the bitmap: freeing releases the picture, which deletes
// the bitmap; without a picture the bitmap is deleted directly.
#pragma once

#include <windows.h>
#include <ocidl.h>
#include <wrl/client.h>

#include <string>

#include "GdiObject.h"

class CBitmap2 : public CBitmap
{
public:
    CBitmap2() = default;
    ~CBitmap2() override;

    // Frees the bitmap and the picture; the object is empty and reusable.
    // FALSE when there was no bitmap.
    BOOL DeleteObject() override;

    // Frees what the object holds, then holds the picture and its bitmap.
    // FALSE, with the object empty, when the picture has no bitmap.
    BOOL AttachPicture(Microsoft::WRL::ComPtr<IPicture> picture);
    IPicture* GetPicture() const { return m_picture.Get(); }

private:
    Microsoft::WRL::ComPtr<IPicture> m_picture;
};

// Decodes the file with the system's picture decoder and puts the picture
// into the object, which keeps it. False, with the object unchanged, when the
// file cannot be read or decoded or is no bitmap picture.
bool LoadPictureFileKeep(const std::string& path, CBitmap2& bitmap);
