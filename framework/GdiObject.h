// Owning wrappers of GDI object handles.
#pragma once

#include <windows.h>

// Owns one GDI object; deletes it when destroyed unless it was detached.
class CGdiObject
{
public:
    CGdiObject() = default;
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;
    virtual ~CGdiObject();

    // Takes ownership of the handle; the object must be empty.
    BOOL Attach(HGDIOBJ object);
    // Gives up ownership and leaves the object empty.
    HGDIOBJ Detach();
    // Deletes the held object; FALSE when there was none.
    virtual BOOL DeleteObject();

    HGDIOBJ GetSafeHandle() const { return m_hObject; }

protected:
    HGDIOBJ m_hObject = nullptr;
};

class CBitmap : public CGdiObject
{
public:
    operator HBITMAP() const { return static_cast<HBITMAP>(m_hObject); }
    BOOL GetBitmap(BITMAP* info) const;
};

class CBrush : public CGdiObject
{
public:
    operator HBRUSH() const { return static_cast<HBRUSH>(m_hObject); }
    BOOL CreateSolidBrush(COLORREF colour) { return Attach(::CreateSolidBrush(colour)); }
};

class CPen : public CGdiObject
{
public:
    operator HPEN() const { return static_cast<HPEN>(m_hObject); }
    BOOL CreatePen(int style, int width, COLORREF colour) { return Attach(::CreatePen(style, width, colour)); }
};

class CFont : public CGdiObject
{
public:
    operator HFONT() const { return static_cast<HFONT>(m_hObject); }
    BOOL CreateFontIndirect(const LOGFONTA* description) { return Attach(::CreateFontIndirectA(description)); }
    // A font of the face at the size in tenths of a point, for the screen.
    BOOL CreatePointFont(int tenthsOfPoint, const char* face);
    BOOL GetLogFont(LOGFONTA* description) const;
};

class CRgn : public CGdiObject
{
public:
    operator HRGN() const { return static_cast<HRGN>(m_hObject); }
    BOOL CreateRectRgn(int left, int top, int right, int bottom)
    {
        return Attach(::CreateRectRgn(left, top, right, bottom));
    }
};
