/*
 * Manages the single handle a wrapper owns, from Attach to Detach or deletion, and reads bitmap
 * and font descriptions back from GDI.
 */
#include "GdiObject.h"

CGdiObject::~CGdiObject()
{
    if (m_hObject)
        ::DeleteObject(m_hObject);
}

// On FALSE the caller still owns the handle it passed.
BOOL CGdiObject::Attach(HGDIOBJ object)
{
    if (m_hObject || !object)
        return FALSE;
    m_hObject = object;
    return TRUE;
}

HGDIOBJ CGdiObject::Detach()
{
    HGDIOBJ object = m_hObject;
    m_hObject = nullptr;
    return object;
}

BOOL CGdiObject::DeleteObject()
{
    if (!m_hObject)
        return FALSE;
    // Emptied first, so the destructor cannot delete the same handle again.
    HGDIOBJ object = Detach();
    return ::DeleteObject(object);
}

BOOL CBitmap::GetBitmap(BITMAP* info) const
{
    return m_hObject && ::GetObject(m_hObject, sizeof(BITMAP), info) == sizeof(BITMAP);
}

BOOL CFont::CreatePointFont(int tenthsOfPoint, const char* face)
{
    HDC screen = ::GetDC(nullptr);
    LOGFONTA description = {};
    // 720 is 72 points an inch times 10: 90 tenths at 96 dpi give 90 * 96 / 720 = 12. The minus
    // asks for character height, not cell height.
    description.lfHeight = -MulDiv(tenthsOfPoint, ::GetDeviceCaps(screen, LOGPIXELSY), 720);
    description.lfCharSet = DEFAULT_CHARSET;
    ::lstrcpynA(description.lfFaceName, face, LF_FACESIZE);
    ::ReleaseDC(nullptr, screen);
    return CreateFontIndirect(&description);
}

BOOL CFont::GetLogFont(LOGFONTA* description) const
{
    return m_hObject && ::GetObjectA(m_hObject, sizeof(LOGFONTA), description) == sizeof(LOGFONTA);
}
