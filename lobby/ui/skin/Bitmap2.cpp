/*
 * Ties a GDI bitmap's lifetime to the OLE picture that produced it, so that only one of the two
 * deletes the handle.
 */
#include "ui/skin/Bitmap2.h"

#include <utility>

#include "net/util/PictureUtil.h"

CBitmap2::~CBitmap2()
{
    DeleteObject();
}

BOOL CBitmap2::DeleteObject()
{
    if (!m_picture)
        return CBitmap::DeleteObject();
    // Releasing the picture deletes the bitmap it produced.
    bool held = Detach() != nullptr;
    // The handle was detached first, so the base class no longer holds it when the picture deletes
    // it.
    m_picture.Reset();
    return held;
}

BOOL CBitmap2::AttachPicture(Microsoft::WRL::ComPtr<IPicture> picture)
{
    DeleteObject();
    OLE_HANDLE handle = 0;
    if (!picture || FAILED(picture->get_Handle(&handle)) || !handle)
        return FALSE;
    m_picture = std::move(picture);
    return Attach(reinterpret_cast<HGDIOBJ>(static_cast<UINT_PTR>(handle)));
}

bool LoadPictureFileKeep(const std::string& path, CBitmap2& bitmap)
{
    // Decoding comes before AttachPicture, which frees the old bitmap at once.
    Microsoft::WRL::ComPtr<IPicture> picture = LoadPictureObject(path);
    return picture && bitmap.AttachPicture(std::move(picture));
}
