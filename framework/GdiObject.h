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
